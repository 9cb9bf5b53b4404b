#include "program/relogio.h"

namespace {
std::function<QDateTime()>& Relogio() {
    static std::function<QDateTime()> relogio;
    return relogio;
}
}  // namespace

QDateTime AgoraNoRelogio() { return Relogio() ? Relogio()() : QDateTime::currentDateTime(); }

void DefineRelogio(std::function<QDateTime()> relogio) { Relogio() = std::move(relogio); }
