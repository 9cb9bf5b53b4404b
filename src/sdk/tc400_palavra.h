#pragma once
// Whether a terminal library that would not load is there but built for the other word size, one
// file per platform (tc400_palavra_posix.cpp, tc400_palavra_windows.cpp): the case the bridge
// exists for.

#include <QString>

/// True when `candidato` (a path, or a bare name: the first such file where the bridge's system
/// would look for it, never the current folder), which QLibrary could not load, is a library
/// built for the other word size than the program's (a 32-bit library for this 64-bit program),
/// as the file's own header says. False when it cannot be read or is no library of the other
/// word size.
bool EDeOutraPalavra(const QString& candidato);
