#pragma once
// One link of the library to a terminal, over a TCP connection or a serial port (canal.h). Every
// wait is bounded by the caller's deadline; a link that failed once (timeout, end of the link,
// a frame that is not ours) stays failed, because after that nobody knows where the next frame
// starts.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "canal.h"
#include "protocolo.h"

namespace tc400 {

class Ligacao {
public:
    /// Connects to the numeric IPv4 or IPv6 address `endereco`; nothing when it cannot be reached
    /// before `prazo`.
    static std::unique_ptr<Ligacao> AbreTcp(const char* endereco, std::uint16_t porta, Prazo prazo);
    /// Opens the serial device `dispositivo` raw, dropping whatever stale bytes it held; nothing
    /// when it cannot be opened or is no serial device.
    static std::unique_ptr<Ligacao> AbreSerial(const std::string& dispositivo);

    Ligacao(const Ligacao&) = delete;
    Ligacao& operator=(const Ligacao&) = delete;

    /// Writes all of `bytes` before `prazo`; false (and the link failed) otherwise.
    bool Envia(std::span<const std::uint8_t> bytes, Prazo prazo);
    /// The next whole frame from the terminal, read before `prazo`; its payload stays valid until
    /// the next call. Nothing (and the link failed) on timeout, end of link or a bad frame; with
    /// `ressincroniza`, bytes that are no frame are skipped instead, up to the next frame.
    std::optional<Quadro> Recebe(Prazo prazo, bool ressincroniza = false);

    /// Reads and drops whatever arrives until the line has been quiet for `silencio`; false (and
    /// the link failed) when it is not quiet before `prazo`.
    bool DescartaAteSilencio(std::chrono::milliseconds silencio, Prazo prazo);

    bool Falhou() const { return falhou_; }

private:
    explicit Ligacao(std::unique_ptr<Canal> canal);
    bool Falha();

    std::unique_ptr<Canal> canal_;
    bool falhou_ = false;
    std::vector<std::uint8_t> entrada_;
    std::size_t inicio_ = 0;
    std::size_t fim_ = 0;
};

}  // namespace tc400
