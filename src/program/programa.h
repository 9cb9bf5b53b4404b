#pragma once
// Program-wide state and the two ways the program ends. They live at the bottom of the library
// stack so that every window can reach them; startup is the only writer of the globals.

#include <QString>
#include <QtGlobal>
#include <functional>

#include "journal/desfecho.h"

/// The folder of the program's executable, always ending with the native separator.
extern QString CaminhoApp;

/// The terminal number given on the command line.
extern qint32 NumEquipamento;

/// Thrown by the test seam instead of ending the process, so a test sees that the program ended
/// and with which status. Never thrown in the real program.
struct ProgramaEncerrado {
    int status;
};

/// Ends the program: nothing of the program's code runs after it. Files the program wrote must
/// already be closed by their owners. Status 0 is a normal end. The journal's end line is written
/// first, with the outcome the run noted (DiarioAnotaDesfecho), unless it was written already.
[[noreturn]] void EncerraPrograma(int status = 0);

/// Replaces what EncerraPrograma does; for tests. The replacement must not return (throw
/// ProgramaEncerrado). An empty function restores the real end.
void DefineFimDoPrograma(std::function<void(int)> fim);

/// An unhandled failure: the journal's end line with `desfecho` and `texto` (or `paraODiario`,
/// when given: the text without the data of a person's records that the box shows), a critical
/// message box with `texto` (already in the program's language), one line on standard error, then
/// the end of the program with a non-zero status. The end line comes first: a box nobody closes
/// must not hold it back.
[[noreturn]] void RelataErro(const QString& texto, Desfecho desfecho = Desfecho::Erro,
                             const QString& paraODiario = {});
