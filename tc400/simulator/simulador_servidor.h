#pragma once
// The simulated terminal at work: one poll loop over the listening socket, its TCP links and the
// serial pseudo-terminal, answering every request in order.

#include <csignal>
#include <string>

#include "simulador_armazem.h"
#include "simulador_opcoes.h"

namespace tc400 {

/// Opens what `opcoes` asks for, prints "listening HOST:PORT" / "serial PATH", then serves until
/// `*parar` is set; once `*semAtraso` is set, requests are answered without delay-ms. False with
/// `*erro` when it cannot open what was asked for.
bool ServeTerminal(const Opcoes& opcoes, Armazem& armazem, const volatile std::sig_atomic_t* parar,
                   const volatile std::sig_atomic_t* semAtraso, std::string* erro);

}  // namespace tc400
