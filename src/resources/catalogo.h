#pragma once
// The text catalogue carried in the program: numbered strings in three ranges of equal length,
// like a string-table resource. Entry i (1 to 6815) is Portuguese at number i, English at
// i + 10000 and Spanish at i + 20000. The source is catalogo.tsv beside this file.

#include <QString>
#include <QStringView>

/// The string stored under `numero`; an empty string when the number holds none.
QString StringDoRecurso(int numero);

/// The number of the first entry whose Portuguese text, converted with QString::toUpper, equals
/// `maiusculas` (which the caller has converted the same way); 0 when no entry does.
int EntradaPorMaiusculas(QStringView maiusculas);
