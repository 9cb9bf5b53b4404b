#pragma once
// The files the program reads and writes are regular files. A named pipe, a device or a folder put
// in the place of one must neither hold the program up (opening a named pipe to read waits for a
// writer, a device may never end) nor take what the program writes: such a name is refused
// without waiting on it. One implementation per platform (arquivocomum_posix.cpp, _windows.cpp).

#include <QByteArray>
#include <QString>
#include <optional>

/// The reason given for a name that leads to something other than a regular file, in the
/// program's language.
QString NaoEhArquivoComum();

/// The bytes of the regular file `caminho` (or of the regular file a link there leads to); with
/// `limiteDeBytes` at 0 or more, at most that many from the start. No value, with the reason in
/// `*erro`, when the name leads to no regular file, or the file cannot be opened or read.
std::optional<QByteArray> LeArquivoComum(const QString& caminho, qint64 limiteDeBytes,
                                         QString* erro);

/// Gives the file `de` the name `para`, replacing any file of that name; false when the system
/// refuses.
bool RenomeiaSubstituindo(const QString& de, const QString& para);
