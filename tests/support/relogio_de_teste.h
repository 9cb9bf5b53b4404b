#pragma once
// A clock the test sets (program/relogio.h), as KeePassXC's tests set theirs: it stands in for
// the computer's from its construction to its destruction, reads what the test set, and moves only
// by the pauses the program takes, so that a test neither waits them out nor depends on the moment
// it runs.
//
//   teste::RelogioDeTeste relogio(Momento("2026-12-16 23:59:59.700"));
//   ...  the push pauses half a second: relogio.Agora() is 2026-12-17 00:00:00.200

#include <QDateTime>
#include <chrono>
#include <functional>
#include <vector>

#include "program/relogio.h"

namespace teste {

class RelogioDeTeste : public Relogio {
public:
    /// Stands in at `inicio` (the computer's time now when not given).
    explicit RelogioDeTeste(QDateTime inicio = QDateTime::currentDateTime());
    /// Puts back the clock it replaced.
    ~RelogioDeTeste() override;
    RelogioDeTeste(const RelogioDeTeste&) = delete;
    RelogioDeTeste& operator=(const RelogioDeTeste&) = delete;

    /// Sets the clock to `momento`; the pauses and readings noted so far are forgotten.
    void Acerta(QDateTime momento);

    /// The moment set plus the pauses since; noted in `leituras`.
    QDateTime Agora() override;
    /// Moves the clock on by `duracao`, notes it in `pausas`, then calls `aoPassar` (when set).
    void Passa(std::chrono::nanoseconds duracao) override;

    /// What each reading of the program gave, in order.
    std::vector<QDateTime> leituras;
    /// Each pause the program took, in order.
    std::vector<std::chrono::nanoseconds> pausas;
    /// Runs inside each pause once its time has passed: the operator acting during the pause (an
    /// event it posts is handled before the pause ends).
    std::function<void(std::chrono::nanoseconds)> aoPassar;

private:
    Relogio* anterior_;
    QDateTime inicio_;
    std::chrono::nanoseconds decorrido_{0};
};

}  // namespace teste
