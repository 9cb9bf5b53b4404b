#pragma once
// The display language and the text catalogue in memory (module modTRADUCAO). The main application
// records the operator's language in cfglan.ini, one folder above the program folder; the program
// reads it once at start and, for English or Spanish, loads the catalogue's two parallel sides.

#include <QString>
#include <QStringList>
#include <QtGlobal>

/// 0 Portuguese (texts shown as written, no catalogue), 1 English, 2 Spanish. Set by LerIdioma.
extern quint8 Idioma;

/// Number of catalogue entries once loaded (kEntradasNoCatalogo); 0 while nothing is loaded.
extern qint32 QtdTextos;

/// One side of the catalogue in memory: slots 0 to QtdTextos, slot i the text of entry i in one
/// language, slot 0 empty. The texts are read where the program carries them, one slot at a time,
/// never copied: loading a side is naming it, and costs a start nothing.
class LadoDoCatalogo {
public:
    /// No slots: the side of a catalogue that is not loaded.
    LadoDoCatalogo() = default;
    /// Slots 0 to `entradas`, slot i the string stored under `inicio` + i (StringDoRecurso).
    LadoDoCatalogo(int inicio, qint32 entradas) : inicio_(inicio), entradas_(entradas) {}

    qsizetype size() const { return entradas_ > 0 ? entradas_ + 1 : 0; }
    bool isEmpty() const { return size() == 0; }
    /// The text in slot `i`; an empty string for slot 0 and for a slot beyond the side.
    QString operator[](qsizetype i) const;

private:
    int inicio_ = 0;
    qint32 entradas_ = 0;
};

/// Slot i of TextosOriginais holds the Portuguese text of entry i, and the same slot of
/// TextosTraduzidos its text in the chosen language (empty for a language the catalogue lacks).
/// Both are empty while Idioma is 0. Set once, only read afterwards.
extern LadoDoCatalogo TextosOriginais;
extern LadoDoCatalogo TextosTraduzidos;

/// The language code the lines of a cfglan.ini give (only the first two lines count):
/// - a first line that, without surrounding spaces, reads as a number: that number rounded
///   (a half to the even neighbour);
/// - a first line "[LANGUAGE]" (any letter case, surrounding spaces ignored): the final digit of
///   the second line without its surrounding spaces (of the first line when there is no second);
///   any other last character, or an empty line, gives 0;
/// - anything else, and a file without lines, gives 0.
/// Only 1 and 2 name a language the program has; every other result (3 and up, a negative
/// number, one beyond 32 bits) is 0, Portuguese.
quint8 CodigoDoIdioma(const QStringList& linhas);

/// Reads CaminhoApp + "../cfglan.ini" and sets Idioma, then loads the catalogue when the language
/// is not Portuguese. Also points the texts of the libraries below (TraduzNaPlataforma) at Traduz.
/// A missing or unreadable file means Portuguese; nothing is ever shown about the language file.
/// Calling it again starts over from Portuguese.
void LerIdioma();

/// Sets QtdTextos, and TextosOriginais and TextosTraduzidos to the sides of the catalogue carried
/// in the program, for the current Idioma. Called by LerIdioma.
void CarregaTraducoes();
