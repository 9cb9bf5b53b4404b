/*
 * Repeats a step until it settles or the time runs out.
 */
#include "platform/tentativas.h"

#include <QElapsedTimer>
#include <thread>

Tentativa TentaAte(int esperaMs, std::chrono::milliseconds intervalo,
                   const std::function<Tentativa()>& tenta,
                   const std::function<void()>& entreTentativas) {
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        const Tentativa resultado = tenta();
        // Tested after the try, so an `esperaMs` of 0 still gives one try.
        if (resultado != Tentativa::Ocupado || espera.elapsed() >= esperaMs) return resultado;
        if (entreTentativas) entreTentativas();
        std::this_thread::sleep_for(intervalo);
    }
}
