#pragma once
// The ANSI code page the program's text files are in, as the main application writes them: on
// Windows the system's own (what GetACP() names), elsewhere Windows-1252, the code page of the
// main application's computers. One implementation per platform (codigoansi_posix.cpp, _windows).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// The code page's name for the operator, e.g. "windows-1252" or "1252".
QString NomeDoCodigoAnsi();

/// `texto` in the code page's bytes, each character the page has no place for as one "?".
QByteArray CodificaNoCodigoAnsi(QStringView texto);

/// The text the code page's `bytes` stand for.
QString DecodificaDoCodigoAnsi(QByteArrayView bytes);

/// Whether the platform converts to and from the code page at all. Checked once at start: without
/// it every character would turn into "?" and every file into empty text.
bool CodigoAnsiDisponivel();
