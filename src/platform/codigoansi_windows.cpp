#include <windows.h>

#include "platform/codigoansi.h"

// Qt's System converter is the ANSI code page on Windows (it goes through the system's own
// conversion, with no ICU needed): the same bytes the main application reads and writes.
QString NomeDoCodigoAnsi() { return QString::number(GetACP()); }

QStringEncoder CodificadorAnsi() { return QStringEncoder(QStringConverter::System); }

QStringDecoder DecodificadorAnsi() { return QStringDecoder(QStringConverter::System); }
