#include "platform/arquivodeacrescimo.h"

#include <QElapsedTimer>
#include <thread>

bool ArquivoDeAcrescimo::TravaEmAte(int esperaMs, std::chrono::milliseconds intervalo,
                                    const std::function<void()>& entreTentativas, bool* ocupada,
                                    QString* erro) {
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        if (TentaTravar(ocupada, erro)) return true;
        if (!*ocupada || espera.elapsed() >= esperaMs) return false;
        if (entreTentativas) entreTentativas();
        std::this_thread::sleep_for(intervalo);
    }
}
