#pragma once
// The argument text of the command line: what follows the program's own name, with the blanks
// between the arguments as the main application wrote them.

#include <QString>
#include <QStringList>
#include <QStringView>

/// Windows: the raw command line of the process (GetCommandLineW) after the program's name
/// (ArgumentosDaLinhaDeComando). Elsewhere, where a process gets no raw command line:
/// argv[1] onwards joined with single blanks. Call before QApplication takes out its options.
QString TextoDosArgumentos(int argc, char* argv[]);

/// What follows the program's name in a raw Windows command line. When the line begins, without
/// regard to letter case, with one of `nomesDoPrograma` (the program's own full paths) followed
/// by a blank, a tab or the end, that is the name, blanks in it and all. Otherwise the name is the
/// text up to the closing quote when it starts with one, else up to the first blank or tab. The
/// blanks and tabs after the name are skipped; the rest comes back exactly as written.
QString ArgumentosDaLinhaDeComando(QStringView linha, const QStringList& nomesDoPrograma = {});
