#pragma once
// The date and time of a clocking, read from the text field of the terminal's record.

#include <QDate>
#include <QTime>
#include <cstddef>
#include <optional>
#include <span>

/// Bytes of the date-and-time field of a record.
inline constexpr std::size_t kBytesDoTextoDaBatida = 20;

struct MomentoDaBatida {
    QDate data;
    QTime hora;
};

/// The moment written in a record's date-and-time field: the bytes before the first NUL, all 20
/// when there is none, blanks before and after ignored. Accepted forms: "yyyy-mm-dd hh:mm:ss",
/// "dd/mm/yyyy hh:mm:ss", and both without ":ss". Nothing for any other text, or one naming no
/// real date or time (30 February, 24:00, "0000-00-00 00:00:00").
std::optional<MomentoDaBatida> LeMomentoDaBatida(
    std::span<const char, kBytesDoTextoDaBatida> texto);
