#pragma once
// Starting a process that must be under a job object's guard before its first instruction of its
// own (Windows): the bridge, which would otherwise outlive a program killed in between, holding
// the serial port or the link.

#include <windows.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

/// Puts the process `processo` (a handle with PROCESS_SET_QUOTA and PROCESS_TERMINATE) under a
/// job's guard. False, with `*erro` saying why, when it could not.
using PoeNoTrabalho = std::function<bool(HANDLE processo, QString* erro)>;

/// Starts `programa` with `argumentos` in `processo` (its channels set by the caller) suspended,
/// hands it to `poeNoTrabalho`, and lets it run only once that has taken it: true. When the start,
/// the hand-over or letting it run fails, the process is ended before it ran an instruction of
/// its own, and false, with `*erro` saying why.
bool IniciaSuspenso(QProcess& processo, const QString& programa, const QStringList& argumentos,
                    const PoeNoTrabalho& poeNoTrabalho, QString* erro);
