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

/// The user's decimal and grouping marks: on Windows from the regional settings
/// (GetLocaleInfoEx), elsewhere from the numeric locale the environment names (LC_ALL, LC_NUMERIC,
/// LANG); "," and "." under Brazilian Portuguese. Never fails: marks the system cannot give fall
/// back to "." and no grouping mark, the form the main application writes.
MarcasNumericas MarcasNumericasDoSistema();
