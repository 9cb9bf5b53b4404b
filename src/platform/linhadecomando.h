#pragma once
// The argument text of the command line: what follows the program's own name, with the blanks
// between the arguments as the main application wrote them.

#include <QString>
#include <QStringView>

/// Windows: the raw command line of the process (GetCommandLineW) after the program's name
/// (ArgumentosDaLinhaDeComando). Elsewhere, where a process gets no raw command line:
/// argv[1] onwards joined with single blanks. Call before QApplication takes out its options.
QString TextoDosArgumentos(int argc, char* argv[]);

/// What follows the program's name in a raw Windows command line: the name is the text up to
/// the closing quote when it starts with one, else up to the first blank or tab; the blanks and
/// tabs after it are skipped. The rest comes back exactly as written.
QString ArgumentosDaLinhaDeComando(QStringView linha);
