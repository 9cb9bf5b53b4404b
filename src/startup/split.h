#pragma once
// How the startup cuts the command line's text into its words.

#include <QString>
#include <QStringList>

/// The pieces of `texto` cut at each occurrence of `delimitador`, compared exactly (letter case
/// counts). Each occurrence ends a piece, which may be empty (two delimiters in a row, or one at
/// the very start); occurrences do not overlap. What follows the last occurrence is the last piece
/// only when it is not empty, so a text ending with the delimiter gives no empty last piece and an
/// empty text gives no piece at all. An empty delimiter cuts nothing: the text is the one piece.
QStringList Split(const QString& texto, const QString& delimitador);
