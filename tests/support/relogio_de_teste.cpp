/*
 * Replaces the program's clock for the lifetime of one object and moves time only when told to;
 * clocks that overlap must be destroyed in reverse order, since each puts back the one it found.
 */
#include "relogio_de_teste.h"

namespace teste {

RelogioDeTeste::RelogioDeTeste(QDateTime inicio)
    : anterior_(RelogioDefinido()), inicio_(std::move(inicio)) {
    DefineRelogio(this);
}

RelogioDeTeste::~RelogioDeTeste() { DefineRelogio(anterior_); }

void RelogioDeTeste::Acerta(QDateTime momento) {
    inicio_ = std::move(momento);
    decorrido_ = {};
    leituras.clear();
    pausas.clear();
}

QDateTime RelogioDeTeste::Agora() {
    leituras.push_back(inicio_.addMSecs(
        std::chrono::duration_cast<std::chrono::milliseconds>(decorrido_).count()));
    return leituras.back();
}

void RelogioDeTeste::Passa(std::chrono::nanoseconds duracao) {
    decorrido_ += duracao;
    pausas.push_back(duracao);
    // Called last, so a reading taken inside it already includes this pause.
    if (aoPassar) aoPassar(duracao);
}

}  // namespace teste
