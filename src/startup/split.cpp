/*
 * Cuts a text in one pass from left to right, `inicio` marking where the next piece begins: "7
 * conf" cut at blanks gives "7", "" and "conf".
 */
#include "startup/split.h"

QStringList Split(const QString& texto, const QString& delimitador) {
    QStringList pecas;
    qsizetype inicio = 0;
    if (!delimitador.isEmpty()) {
        for (qsizetype achado = texto.indexOf(delimitador, 0, Qt::CaseSensitive); achado >= 0;
             achado = texto.indexOf(delimitador, inicio, Qt::CaseSensitive)) {
            pecas << texto.mid(inicio, achado - inicio);
            inicio = achado + delimitador.size();
        }
    }
    if (inicio < texto.size()) {
        pecas << texto.mid(inicio);
    }
    return pecas;
}
