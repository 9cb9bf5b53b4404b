#pragma once
// The clock push, apart from its window: the steps that set the terminal's date and time to the
// computer's clock, and the one message box that tells the operator how it went.

#include <QDateTime>
#include <QtGlobal>

class LigacaoAoTerminal;

/// One push to terminal `terminal`: connect through `ligacao`, send today's date, half a second
/// later the time read at that moment, half a second more (taken or not), then disconnect. When
/// the clock has passed midnight during the pause, the new day's date goes again, half a second
/// before the time, so that the date and time the terminal keeps name one moment (the clock is
/// AgoraNoRelogio). A refused date sends no time. Exactly one message box: "Houve um erro na
/// comunicação" as soon as a date or the time is refused (also what a link that did not open looks
/// like), or the success message once both were taken. Window events keep being handled during
/// the pauses. True when the terminal took both; `*enviado`, when given, is the date and time
/// sent once a time went (left as it is when none did), for the journal. A terminal library that
/// failed rather than answered (FalhaDaBibliotecaTc400) ends the program with the error report
/// after that box.
bool EnviaDataEHora(LigacaoAoTerminal& ligacao, qint32 terminal, QDateTime* enviado = nullptr);
