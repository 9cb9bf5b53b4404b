#pragma once
// The terminal library through the bridge tc400-ponte: a process of its own, started from the
// program folder, that loads the library and serves its nine functions over its standard input
// and output, one call at a time (tc400/shared/ponte_fio.h). Used when the library was built for
// the other word size, or when TC400_PONTE=1.
//
// A call waits for the library as long as the library takes, as it would in process. A bridge that
// dies (its output closes) or answers nonsense makes that call fail (0) and is ended, and so does
// one whose call has not returned within TC400_PONTE_LIMITE_MS (default five minutes: a guard
// against a library that never answers, not a wait of ours); every later call then fails at once,
// and Falha says what happened, so that the caller reports it instead of taking it for a terminal
// that answered 0.
//
// TC400_PONTE_LANCADOR names a command put before the bridge (e.g. "qemu-i386 -L /", to run a
// 32-bit Linux bridge from this 64-bit program in the tests).

#include <QDeadlineTimer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "journal/desfecho.h"
#include "ponte_fio.h"
#include "sdk/processo_da_ponte.h"
#include "sdk/tc400.h"

class PonteTc400 {
public:
    /// Starts the bridge `executavel` and reads its first words. Nothing when it cannot be
    /// started, does not answer or loaded no library; `*erro` then says why, for the operator, and
    /// `*desfecho` (when given) whose fault it was: the bridge's or the library's.
    static std::unique_ptr<PonteTc400> Inicia(const QString& executavel, QString* erro,
                                              Desfecho* desfecho = nullptr);

    /// The answer to `pedido`; nothing when the bridge failed now or before. Requests put off by
    /// Adia travel first, in the same write, and their answers are read and dropped.
    std::optional<tc400::ponte::Resposta> Chama(const tc400::ponte::Pedido& pedido);

    /// Grants the BuscaAdiante that Chama sent `lotes` more answers, without waiting (there is no
    /// answer to it). False when the bridge failed now or before.
    bool Concede(std::int32_t lotes);
    /// The next answer of a BuscaAdiante that Chama sent: a poll's; nothing when the bridge
    /// failed now or before.
    std::optional<tc400::ponte::Resposta> ProximaDaBusca();
    /// Stops a BuscaAdiante, reading and dropping the polls' answers it still sent (their batches
    /// the bridge already handed back). False when the bridge failed now or before.
    bool ParaDeBuscar();

    /// Puts off `pedido`, whose answer nobody reads, until the next call: the two then cost one
    /// round trip. The library still sees every call in the program's order. False when the
    /// bridge failed before.
    bool Adia(const tc400::ponte::Pedido& pedido);

    /// The library file the bridge loaded.
    const QString& Biblioteca() const { return biblioteca_; }

    /// Once the bridge has failed, the report for the operator, in the chosen language, of what
    /// happened: the library ended unexpectedly, answered nonsense, or did not answer within the
    /// guard. Nothing while it serves.
    const std::optional<QString>& Falha() const { return falha_; }

private:
    /// Sends `pedido` alone, whatever was put off staying put off, for a request whose answer
    /// does not come next or at all. False, and nothing sent, when the bridge failed before.
    bool EnviaSo(const tc400::ponte::Pedido& pedido);

    /// How a bridge fails a call.
    enum class Defeito { Terminou, Disparate, SemResposta };

    explicit PonteTc400(std::chrono::milliseconds limite) : limite_(limite) {}
    /// The answer to a request of `esperada`, or of `tambem` when given; nothing, with `*defeito`
    /// saying why, when none came.
    std::optional<tc400::ponte::Resposta> LeResposta(
        tc400::ponte::Chamada esperada, std::size_t cargaMaxima, const QDeadlineTimer& prazo,
        Defeito* defeito, std::optional<tc400::ponte::Chamada> tambem = std::nullopt);
    /// Ends the bridge that failed with `defeito`, and notes the report.
    void Abandona(Defeito defeito);

    std::unique_ptr<ProcessoDaPonte> processo_;
    std::chrono::milliseconds limite_;
    QString biblioteca_;
    bool falhou_ = false;
    std::optional<QString> falha_;
    std::vector<std::uint8_t> saida_;  // the requests put off, then the call's own
    std::vector<tc400::ponte::Chamada> adiadas_;
    std::vector<std::uint8_t> entrada_;
};

/// The nine functions through a bridge started from the program folder. `biblioteca` is the
/// library file that called for it (empty when TC400_PONTE=1 did). Nothing when the bridge is
/// missing, cannot start or cannot load the library; `*erro` then says what is missing and
/// `*desfecho` (when given) whose fault it was.
std::optional<FuncoesTc400> CarregaPelaPonte(const QString& biblioteca, QString* erro,
                                             Desfecho* desfecho = nullptr);
