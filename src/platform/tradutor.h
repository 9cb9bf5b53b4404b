#pragma once
// The texts for the operator of the libraries below the translation (the terminal library
// loader's reports, src/sdk) in the chosen language. They sit below the translation in the
// library stack, so they cannot call Traduz: they pass each piece of their messages here, and the
// translation, once it has read the language, points this at Traduz.

#include <QString>
#include <functional>

/// `texto` (Portuguese) as `tradutor` gives it; as it is while no translator is set.
QString TraduzNaPlataforma(const QString& texto);

/// Sets the function TraduzNaPlataforma passes its texts to; an empty function sets none.
void DefineTradutorDaPlataforma(std::function<QString(const QString&)> tradutor);
