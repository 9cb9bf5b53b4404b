/*
 * Builds the bounded wait for the lock from single TentaTravar attempts, the same on both
 * platforms.
 */
#include "platform/arquivodeacrescimo.h"

#include "platform/tentativas.h"

bool ArquivoDeAcrescimo::TravaEmAte(int esperaMs, std::chrono::milliseconds intervalo,
                                    const std::function<void()>& entreTentativas, bool* ocupada,
                                    QString* erro) {
    const auto tenta = [&] {
        if (TentaTravar(ocupada, erro)) return Tentativa::Feita;
        // A failed attempt has just set `*ocupada`: only a busy lock is worth retrying.
        return *ocupada ? Tentativa::Ocupado : Tentativa::Impossivel;
    };
    return TentaAte(esperaMs, intervalo, tenta, entreTentativas) == Tentativa::Feita;
}
