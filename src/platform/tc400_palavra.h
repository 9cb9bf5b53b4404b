#pragma once
// Whether a terminal library that would not load is there but built for the other word size, one
// file per platform (tc400_palavra_posix.cpp, tc400_palavra_windows.cpp): the case the bridge
// exists for.

#include <QString>

/// True when `candidato` (a path, or the bare name for the system's path), which QLibrary could
/// not load with `erroDaCarga`, failed because it was built for another word size than the
/// program's.
bool EDeOutraPalavra(const QString& candidato, const QString& erroDaCarga);
