#pragma once
// The startup module (Modulo): the program's entry, the command line and the dispatch to the one
// window of the requested operation.

#include <QString>
#include <QStringList>

/// Runs the program: builds the application (given the program's name alone: the arguments are
/// never Qt's options), runs Main with the executable's folder and the command line's argument
/// text (TextoDosArgumentos), then runs the event loop for as long as the opened window lives.
/// Returns the exit status: 0 when no window opened. Ends the program itself on a missing argument
/// or a bad terminal number.
int ProgramaPrincipal(int argc, char* argv[]);

/// The program folder for the executable's folder: in native separators, ending with one.
QString PastaDoPrograma(const QString& pastaDoExecutavel);

/// The startup's first steps, which nothing can make fail and which need no application: sets
/// CaminhoApp, cuts the argument text at single blanks, writes the journal's start line (the first
/// two pieces as given). The pieces.
QStringList ComecaAExecucao(const QString& pastaDoExecutavel, const QString& argumentos);

/// The startup, in the order the main application relies on: ComecaAExecucao, then checks
/// the ANSI code page's converter (the error report names the code page when the platform lacks
/// it), reads the language (so every message below is already translated), then:
/// - fewer than two pieces: the error report with Traduz("Faltou parâmetros") (critical box, one
///   line on standard error, status 1);
/// - a first piece that is not a whole decimal number (see NumeroDoTexto; a fraction is rounded
///   half to even), lies outside 32 bits or is negative: the error report, before any window;
/// - otherwise sets NumEquipamento and passes the second piece, in lower case, to AbreTela; when
///   that opens nothing, the journal's end line (operacao-desconhecida, status 0).
/// Further pieces are ignored.
void Main(const QString& pastaDoExecutavel, const QString& argumentos);

/// Main after ComecaAExecucao, from the code page's check on, with the pieces it gave.
void Despacha(const QStringList& pecas);

/// Opens the window of an operation code, matched without regard to letter case: "CONF" the
/// settings window, "ENV" the clock push window, "COL" the collection window. Any other code
/// opens nothing, without a message, and gives false.
bool AbreTela(QString operacao);

/// Whether a window of the program is showing; the program lives exactly as long as one is.
bool HaJanelaAberta();
