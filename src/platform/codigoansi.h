#pragma once
// The ANSI code page the program's text files are in, as the main application writes them: on
// Windows the system's own (what GetACP() names), elsewhere Windows-1252, the code page of the
// main application's computers. One implementation per platform (codigoansi_posix.cpp, _windows).

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

/// The code page's name for the operator, e.g. "windows-1252" or "1252".
QString NomeDoCodigoAnsi();

/// A new converter of text to the code page's bytes, and of bytes to text. Either may be invalid
/// where the platform's Qt lacks the code page; CodigoAnsiDisponivel tells.
QStringEncoder CodificadorAnsi();
QStringDecoder DecodificadorAnsi();

/// Whether both converters work. Checked once at start: an invalid converter would silently turn
/// every character into "?" and every file into empty text.
bool CodigoAnsiDisponivel();
