#pragma once
// One line of the export file registros.txt. The main application imports it by position, so a
// line always has exactly its 46 characters; a value that would not fit is refused, never cut.

#include <QtGlobal>
#include <array>
#include <cstddef>
#include <optional>

#include "collection/momentodabatida.h"

/// Characters of a line, before its CR LF.
inline constexpr std::size_t kCaracteresDaLinha = 46;
/// Bytes of a line as it goes to the file, CR LF included.
inline constexpr std::size_t kBytesDaLinha = kCaracteresDaLinha + 2;

using LinhaDeExportacao = std::array<char, kBytesDaLinha>;

/// The line of one clocking, CR LF included: the person number in 20 characters, zeros on the
/// left and a negative number's minus sign inside the 20 (-5: "000000000000000000-5"); the date
/// "dd/mm/yyyy"; the time "hh:mm", seconds dropped; the marker; the terminal number in 10 digits.
/// Nothing when a field would not keep its width or the moment is no real one: a date outside
/// the years 1 to 9999 or that the calendar lacks, an hour or minute out of range, a marker that
/// is not an ASCII letter, a negative terminal number.
std::optional<LinhaDeExportacao> FormataLinha(qint32 pessoa, const MomentoDaBatida& momento,
                                              char marcador, qint32 terminal);
