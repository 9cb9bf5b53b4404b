#pragma once
// A bounded wait for something another program holds (a file's lock): tried again and again, for
// no longer than the bound the caller states, measured by the clock rather than by counting the
// pauses, which a busy machine stretches.

#include <chrono>
#include <functional>

enum class Tentativa {
    Feita,
    Ocupado,     // someone else holds it now; worth trying again
    Impossivel,  // it will not be had however long one waits
};

/// Calls `tenta` until it answers Feita or Impossivel, or until `esperaMs` have passed since the
/// first try, pausing `intervalo` between tries and calling `entreTentativas` (when given) before
/// each pause. The last answer.
Tentativa TentaAte(int esperaMs, std::chrono::milliseconds intervalo,
                   const std::function<Tentativa()>& tenta,
                   const std::function<void()>& entreTentativas = {});
