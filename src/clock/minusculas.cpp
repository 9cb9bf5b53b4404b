/*
 * Joins the untouched first character to the lower-cased rest, which is empty for one-character
 * texts.
 */
#include "clock/minusculas.h"

QString MinusculasAposAPrimeira(const QString& texto) {
    return texto.left(1) + texto.mid(1).toLower();
}
