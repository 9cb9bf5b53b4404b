#pragma once
// The platform's own texts for the operator (the terminal library loader's reports) in the chosen
// language. The platform sits below the translation in the library stack, so it cannot call
// Traduz: it passes each piece of its messages here, and the translation, once it has read the
// language, points this at Traduz.

#include <QString>
#include <functional>

/// `texto` (Portuguese) as `tradutor` gives it; as it is while no translator is set.
QString TraduzNaPlataforma(const QString& texto);

/// Sets the function TraduzNaPlataforma passes its texts to; an empty function sets none.
void DefineTradutorDaPlataforma(std::function<QString(const QString&)> tradutor);
