#pragma once
// Translation of one text (module modTRADUCAO).

#include <QString>

/// The text to show for the Portuguese `texto` in the chosen language:
/// - one leading space is removed, in every language;
/// - in Portuguese, that is all;
/// - placeholders and symbols ("", "#", "-", "+", "@", "<", ">", "...", "X", "x"), control names
///   standing as captions (starting with MNU, LBL or LABEL in any case) and texts that read as a
///   number come back unchanged;
/// - otherwise the translation of the first catalogue entry equal to the text ignoring letter
///   case, exactly as the catalogue stores it;
/// - a text the catalogue lacks comes back as it is and is recorded with `janela` (the name of
///   the window being translated, empty elsewhere) in the missing-text list.
/// Never fails: when the list cannot be read or written, the text is still returned and nothing
/// is shown.
QString Traduz(const QString& texto, const QString& janela = {});

/// The number of the catalogue entry a report shown to the operator begins with (its title), in
/// the chosen language: the longest entry that the report starts with and that ends there at a
/// word's end ("%1" and what follows it in an entry are left out of the comparison); 0 when none
/// does (a report whose first piece the catalogue lacks).
int EntradaNoInicioDe(const QString& relato);
