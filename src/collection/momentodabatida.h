#pragma once
// The date and time of a clocking, read from the text field of the terminal's record.

#include <cstddef>
#include <optional>
#include <span>

/// Bytes of the date-and-time field of a record.
inline constexpr std::size_t kBytesDoTextoDaBatida = 20;

/// A real calendar date and time of day, as read from a record: year 1 to 9999, month 1 to 12,
/// a day the month has, hour 0 to 23, minute and second 0 to 59. Plain numbers rather than
/// QDate and QTime: a run reads up to a million of them only to write them out again.
struct MomentoDaBatida {
    int ano;
    int mes;
    int dia;
    int hora;
    int minuto;
    int segundo;

    bool operator==(const MomentoDaBatida&) const = default;
};

/// The moment written in a record's date-and-time field: the bytes before the first NUL, all 20
/// when there is none, blanks before and after ignored. The date comes year first ("2017-01-23",
/// "2017/1/23") or day first ("23/01/2017", "23-1-2017"), one separator, "-" or "/", used twice;
/// day, month and hour take one or two digits, the year four, minute and second two; one blank or
/// "T" between date and time; seconds optional (0 when missing). Nothing for any other text, or
/// one naming no real date or time (30 February, 24:00, "0000-00-00 00:00:00").
std::optional<MomentoDaBatida> LeMomentoDaBatida(
    std::span<const char, kBytesDoTextoDaBatida> texto);
