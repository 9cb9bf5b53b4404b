#pragma once
// Text files in the ANSI code page (codigoansi.h), lines ended by CR LF, read and written byte for
// byte so that the files stay interchangeable with the main application.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

/// The text in the ANSI code page's bytes. A character the code page cannot hold becomes "?", as
/// the Windows conversion to the ANSI code page does.
QByteArray CodificaAnsi(QStringView texto);

/// The ANSI code page's bytes as text.
QString DecodificaAnsi(QByteArrayView bytes);

/// The lines of the file. CR LF, a lone CR and a lone LF each end a line; the end of the last line
/// needs none, and an empty file has no line. With `limiteDeBytes` at 0 or more, only that many
/// bytes from the start are read (the line the limit cuts ends there): for files of which only the
/// first lines count, so that a huge one cannot exhaust the program's memory. No value when the
/// file cannot be opened or read, or the name leads to no regular file (never waited on:
/// arquivocomum.h); `erro`, when given, then tells why.
std::optional<QStringList> LeLinhasAnsi(const QString& caminho, QString* erro = nullptr,
                                        qint64 limiteDeBytes = -1);

/// Appends `linha` and CR LF to the end of the file, creating the file when it is missing, in one
/// write at the end of the file as it is then (ArquivoDeAcrescimo), so that programs appending at
/// the same time keep each other's lines whole. The line is on its way to the disk when this
/// returns (no buffer of ours), so nothing is lost when the program ends right after.
/// False when the file cannot be opened or written; `erro`, when given, then tells why.
bool AcrescentaLinhaAnsi(const QString& caminho, const QString& linha, QString* erro = nullptr);

/// Replaces the file's content with `linhas`, each followed by CR LF. The new content takes the
/// old one's place only once it is wholly written, so a failure leaves the old file untouched.
/// False when the file cannot be written, or the name leads to something other than a regular
/// file (a folder, a device, a named pipe: left as it is); `erro`, when given, then tells why.
bool GravaLinhasAnsi(const QString& caminho, const QStringList& linhas, QString* erro = nullptr);
