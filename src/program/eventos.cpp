#include "program/eventos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "program/relogio.h"

void ProcessaEventos() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Aguarda(float segundos) {
    if (!(segundos > 0.0f)) {
        return;
    }
    QElapsedTimer relogio;
    relogio.start();
    const double pedidoNs = static_cast<double>(segundos) * 1e9;
    const qint64 duracaoNs = pedidoNs >= 9e18 ? Q_INT64_C(9000000000000000000)
                                              : static_cast<qint64>(std::ceil(pedidoNs));

    // A test's clock takes the time instead of the computer's: what the window has pending still
    // runs inside the pause, first what came before it, then what the time passing brought.
    if (Relogio* relogioDoTeste = RelogioDefinido()) {
        ProcessaEventos();
        relogioDoTeste->Passa(std::chrono::nanoseconds(duracaoNs));
        ProcessaEventos();
        return;
    }

    // Without an application there is no event loop to wait on: just sleep the time away.
    if (QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(duracaoNs));
        return;
    }

    // The alarm only wakes the wait when no other event comes first; its own event is harmless.
    QTimer despertador;
    despertador.setSingleShot(true);
    despertador.setTimerType(Qt::PreciseTimer);
    for (qint64 decorrido = relogio.nsecsElapsed(); decorrido < duracaoNs;
         decorrido = relogio.nsecsElapsed()) {
        const qint64 faltaMs = (duracaoNs - decorrido + 999999) / 1000000;
        despertador.start(static_cast<int>(std::min<qint64>(faltaMs, 24 * 3600 * 1000)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}
