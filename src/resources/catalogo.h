#pragma once
// The text catalogue carried in the program: numbered strings in three ranges of equal length,
// like a string-table resource. Entry i (1 to kEntradasNoCatalogo) is Portuguese at number i,
// English at i + kInicioDoIngles and Spanish at i + kInicioDoEspanhol. The source is catalogo.tsv
// beside this file.

#include <QString>
#include <QStringView>

/// How many entries the catalogue holds; catalogo.tsv numbers them from 1 to this.
inline constexpr int kEntradasNoCatalogo = 6815;
/// Where the English and the Spanish ranges begin: entry i's texts are at these plus i.
inline constexpr int kInicioDoIngles = 10000;
inline constexpr int kInicioDoEspanhol = 20000;

/// The string stored under `numero`; an empty string when the number holds none.
QString StringDoRecurso(int numero);

/// The number of the first entry whose Portuguese text, converted with QString::toUpper, equals
/// `maiusculas` (which the caller has converted the same way); 0 when no entry does.
int EntradaPorMaiusculas(QStringView maiusculas);
