#pragma once
// The byte stream under a link, one file per platform (canal_posix.cpp, canal_windows.cpp): a TCP
// connection or a serial port, every wait bounded by a deadline. What rides on it (frames, their
// buffering, when a link counts as failed) is ligacao.cpp's, the same on every platform.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tc400 {

using Prazo = std::chrono::steady_clock::time_point;

class Canal {
public:
    /// Connects to the numeric IPv4 or IPv6 address `endereco`; nothing when it cannot be reached
    /// before `prazo`.
    static std::unique_ptr<Canal> AbreTcp(const char* endereco, std::uint16_t porta, Prazo prazo);
    /// Opens the serial device `dispositivo` raw at 115200 bauds, dropping whatever stale bytes it
    /// held; nothing when it cannot be opened or is no serial device.
    static std::unique_ptr<Canal> AbreSerial(const std::string& dispositivo);
    /// The device of COM port `porta` when nothing else is said: /dev/ttyS<porta-1>, or COM<porta>.
    static std::string DispositivoPadrao(std::int32_t porta);

    virtual ~Canal() = default;

    /// Reads what has arrived, up to `maximo` bytes, waiting until `prazo` for a first byte. The
    /// bytes read; 0 when none came in time; -1 when the link ended or failed.
    virtual long Le(std::uint8_t* destino, std::size_t maximo, Prazo prazo) = 0;
    /// Writes all of `bytes` before `prazo`; false otherwise.
    virtual bool Escreve(std::span<const std::uint8_t> bytes, Prazo prazo) = 0;
};

}  // namespace tc400
