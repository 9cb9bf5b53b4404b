#pragma once
// Letter case of captions whose translations write some words in capitals.

#include <QString>

/// `texto` with its first character as it is and every character after it in lower case
/// ("Send DATE and TIME" gives "Send date and time"). An empty text stays empty.
QString MinusculasAposAPrimeira(const QString& texto);
