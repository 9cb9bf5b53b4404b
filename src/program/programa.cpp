/*
 * Both endings meet in EncerraPrograma, which records the end, then calls the replacement if one
 * is set or leaves through _Exit.
 */
#include "program/programa.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "journal/diario.h"
#include "program/mensagem.h"

QString CaminhoApp;
qint32 NumEquipamento = 0;

namespace {
std::function<void(int)>& fimDoPrograma() {
    static std::function<void(int)> fim;
    return fim;
}
}  // namespace

void DefineFimDoPrograma(std::function<void(int)> fim) { fimDoPrograma() = std::move(fim); }

void EncerraPrograma(int status) {
    DiarioRegistraFim(status);
    if (fimDoPrograma()) {
        // A replacement leaves by throwing; if it returned, the real exit below would still run.
        fimDoPrograma()(status);
    }
    // _Exit may drop buffered stdio output, so all open output streams are flushed first.
    std::fflush(nullptr);
    // _Exit, not exit: no destructor or handler of ours may run once the program has ended.
    std::_Exit(status);
}

void RelataErro(const QString& texto, Desfecho desfecho, const QString& paraODiario) {
    DiarioAnotaDesfecho(desfecho);
    DiarioRegistraFim(1, paraODiario.isEmpty() ? texto : paraODiario);
    std::fprintf(stderr, "comunicador: %s\n", texto.toLocal8Bit().constData());
    MostraMensagem(texto, Icone::Erro);
    EncerraPrograma(1);
}
