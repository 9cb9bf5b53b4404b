#pragma once
// The registration of a terminal with the terminal library, from the values of its settings: what
// the settings window's Conectar and Desconectar do, apart from the window.

#include <QtGlobal>

#include "terminal/configs.h"

/// Registers terminal `terminal` with the terminal library by IP address or COM port, as
/// `configuracoes` say, then pauses half a second (window events keep being handled). The
/// address goes as written, in the ANSI code page; the port is NumeroDaPorta of its text. The
/// library's answer is ignored: a failed link shows in the next call that talks to the terminal.
/// A COM port number beyond 32 bits, a missing library, or a library that failed instead of
/// answering (FalhaDaBibliotecaTc400: through the bridge, it ended, answered nonsense or did not
/// answer in time) ends the program with the error report, before the pause.
void Conecta(qint32 terminal, const Configuracoes& configuracoes);

/// Releases the registration of terminal `terminal`; the library's answer is ignored.
void Desconecta(qint32 terminal);
