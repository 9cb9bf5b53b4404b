#pragma once
// The program's own executable file, as the system knows it, with no application object needed:
// the program folder is found from it before anything else starts. One implementation per
// platform (executavel_posix.cpp, _windows.cpp).

#include <QString>

/// The executable's full path in native separators, links resolved; empty when the system does
/// not tell.
QString ArquivoDoExecutavel();

/// The executable's folder in native separators, ending with the separator; empty when the
/// system does not tell.
QString PastaDoExecutavel();
