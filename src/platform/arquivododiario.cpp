/*
 * Turns the platform's single lock attempt into a bounded wait; busy and impossible both give
 * false.
 */
#include "platform/arquivododiario.h"

#include "platform/tentativas.h"

namespace {
constexpr auto kIntervaloDaTrava = std::chrono::milliseconds(5);
}  // namespace

bool ArquivoDoDiario::Trava(int esperaMs) {
    return TentaAte(esperaMs, kIntervaloDaTrava, [this] { return TentaTravar(); }) ==
           Tentativa::Feita;
}
