#include "program/relogio.h"

namespace {
Relogio* relogioDefinido = nullptr;
}  // namespace

QDateTime AgoraNoRelogio() {
    return relogioDefinido != nullptr ? relogioDefinido->Agora() : QDateTime::currentDateTime();
}

void DefineRelogio(Relogio* relogio) { relogioDefinido = relogio; }

Relogio* RelogioDefinido() { return relogioDefinido; }
