#pragma once
// The argument text of the command line: what follows the program's own name, with the blanks
// between the arguments as the main application wrote them.

#include <QString>
#include <QStringView>
#include <functional>

/// Windows: the raw command line of the process (GetCommandLineW) after the program's name
/// (ArgumentosDaLinhaDeComando, with the current folder and the program's own file). Elsewhere,
/// where a process gets no raw command line: argv[1] onwards joined with single blanks. Call
/// before anything changes the current folder.
QString TextoDosArgumentos(int argc, char* argv[]);

/// Whether a full Windows path (drive or share, backslashes, no "." or ".." left) names the
/// program's own file.
using NomeiaOPrograma = std::function<bool(const QString& caminhoCompleto)>;

/// What follows the program's name in a raw Windows command line, found as Windows found the
/// program when it started it:
/// - a line that starts with a quote: the name runs to the closing quote;
/// - otherwise each text up to a blank, a tab or the end of the line, the shortest first, with
///   ".exe" added when its last part has no extension, read as a path from `pastaAtual` ("/" or
///   "\", "." and "..", a drive, a share or neither), until one that `ehOPrograma` takes;
/// - none: the name runs to the first blank or tab.
/// The blanks and tabs after the name are skipped; the rest comes back exactly as written.
QString ArgumentosDaLinhaDeComando(QStringView linha, const QString& pastaAtual = {},
                                   const NomeiaOPrograma& ehOPrograma = {});

/// `caminho` as a full Windows path read from the folder `pastaAtual` (itself a full path), as
/// the system completes a path: "/" read as "\", "." and empty parts dropped, ".." taking off the
/// part before it but never the drive or the share. Empty when `caminho` is relative and
/// `pastaAtual` is not a full path.
QString CaminhoCompletoNoWindows(QStringView caminho, const QString& pastaAtual);
