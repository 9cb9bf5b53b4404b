/*
 * Shared by both platforms: waits for the lock by repeating TentaTravar, and compares the open
 * handle's identity with that of the remembered name.
 */
#include "platform/arquivodeacrescimo.h"

#include "platform/identidadedoarquivo.h"
#include "platform/tentativas.h"

bool ArquivoDeAcrescimo::TravaEmAte(int esperaMs, std::chrono::milliseconds intervalo,
                                    const std::function<void()>& entreTentativas, bool* ocupada,
                                    QString* erro) {
    const auto tenta = [&] {
        if (TentaTravar(ocupada, erro)) return Tentativa::Feita;
        // TentaTravar has just set `*ocupada`, which therefore cannot be null: it separates a held
        // lock from a failure.
        return *ocupada ? Tentativa::Ocupado : Tentativa::Impossivel;
    };
    return TentaAte(esperaMs, intervalo, tenta, entreTentativas) == Tentativa::Feita;
}

bool ArquivoDeAcrescimo::AindaNoNome(QString* erro) {
    const auto aberto = IdentidadeDaAlca(alca_, erro);
    if (!aberto) return false;
    // Equal paths prove nothing: a replacement file has the same name but another identity.
    const auto noNome = IdentidadeDoNome(caminho_, erro);
    // A file deleted while open lives on without a name until it is closed: no link left.
    return noNome && aberto->ligacoes > 0 && *aberto == *noNome;
}
