#include <langinfo.h>
#include <locale.h>

#include "platform/formatoregional.h"

// The marks of the C library's numeric locale as the environment names it (LC_ALL, LC_NUMERIC,
// LANG), read without changing the locale the program runs in: printf and every other reader of
// numbers keep the point. A locale the system does not have, or "C", gives the point and no
// grouping mark.
MarcasNumericas MarcasNumericasDoSistema() {
    MarcasNumericas marcas{QStringLiteral("."), QString()};
    const locale_t local = ::newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (local == locale_t(0)) return marcas;
    const QString decimal = QString::fromLocal8Bit(::nl_langinfo_l(RADIXCHAR, local));
    const QString agrupamento = QString::fromLocal8Bit(::nl_langinfo_l(THOUSEP, local));
    ::freelocale(local);
    // A format whose two marks are one could not tell a fraction from a group.
    if (!decimal.isEmpty() && decimal != agrupamento) {
        marcas.decimal = decimal;
        marcas.agrupamento = agrupamento;
    }
    return marcas;
}
