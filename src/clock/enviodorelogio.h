#pragma once
// The clock push, apart from its window: the steps that set the terminal's date and time to the
// computer's clock, and the one message box that tells the operator how it went.

#include <QDate>
#include <QTime>
#include <QtGlobal>
#include <functional>
#include <optional>

class LigacaoAoTerminal;

/// One push to terminal `terminal`: connect through `ligacao`, send today's date, half a second
/// later the time read at that moment, half a second more (taken or not), then disconnect. When
/// the clock has passed midnight during the pause, the new day's date goes again, half a second
/// before the time, so that the date and time the terminal keeps name one moment (the clock is
/// AgoraNoRelogio). A refused date sends no time. Exactly one message box: "Houve um erro na
/// comunicação" as soon as a date or the time is refused (also what a link that did not open looks
/// like), or the success message once both were taken. Window events keep being handled during
/// the pauses. True when the terminal took both. A terminal library that failed rather than
/// answered (FalhaDaBibliotecaTc400) ends the program with the error report after that box.
///
/// `aoAceitar`, when given, hears what the terminal took as soon as it took it: each date alone
/// (no time), then the date with the time. The window may end the program in a pause, with the
/// date set and its time not yet: the journal must know that before the pause.
using AoAceitarDoTerminal =
    std::function<void(const QDate& data, const std::optional<QTime>& hora)>;
bool EnviaDataEHora(LigacaoAoTerminal& ligacao, qint32 terminal,
                    const AoAceitarDoTerminal& aoAceitar = {});
