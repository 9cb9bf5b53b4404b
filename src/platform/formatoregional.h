#pragma once
// The marks of the computer's regional number format, with which the main application's user may
// write the terminal number. One implementation per platform (formatoregional_posix.cpp,
// _windows.cpp).

#include <QString>

/// The marks of a regional number format: the decimal mark, and the mark between groups of three
/// digits (empty when the format groups no digits).
struct MarcasNumericas {
    QString decimal;
    QString agrupamento;
};

/// Windows: the user's decimal and grouping marks from the regional settings (GetLocaleInfoEx),
/// "," and "." under Brazilian Portuguese. Elsewhere "." and no grouping mark, the form the main
/// application writes. Never fails: marks the system cannot give fall back to that form.
MarcasNumericas MarcasNumericasDoSistema();
