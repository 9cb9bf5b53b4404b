#pragma once
// The longest wait on a link, from $TC400_TIMEOUT_MS: read by the stand-in library at each
// registration. The program does not read it: the vendor's library has waits of its own.

#include <chrono>
#include <cstdlib>

namespace tc400 {

inline constexpr long kTempoLimitePadraoMs = 3000;
inline constexpr long kTempoLimiteMaximoMs = 600'000;

/// The value of $TC400_TIMEOUT_MS when it is a whole number of 1 to 600000; the default (3000)
/// when it is unset or anything else.
inline std::chrono::milliseconds TempoLimiteDoAmbiente() {
    const char* valor = std::getenv("TC400_TIMEOUT_MS");
    if (valor == nullptr || *valor == '\0') return std::chrono::milliseconds(kTempoLimitePadraoMs);
    char* fim = nullptr;
    const long ms = std::strtol(valor, &fim, 10);
    if (*fim != '\0' || ms < 1 || ms > kTempoLimiteMaximoMs) {
        return std::chrono::milliseconds(kTempoLimitePadraoMs);
    }
    return std::chrono::milliseconds(ms);
}

}  // namespace tc400
