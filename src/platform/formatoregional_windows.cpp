#include <windows.h>

#include "platform/formatoregional.h"

namespace {

// One of the user's regional settings as text; empty when the system gives none.
QString Marca(LCTYPE qual) {
    wchar_t marca[8] = {};  // the system allows at most four characters for either mark
    const int tamanho = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, qual, marca, 8);
    return tamanho > 1 ? QString::fromWCharArray(marca, tamanho - 1) : QString();
}

}  // namespace

// The user's own marks, changed in the regional settings or not, as the original program's
// number conversion took them.
MarcasNumericas MarcasNumericasDoSistema() {
    MarcasNumericas marcas{Marca(LOCALE_SDECIMAL), Marca(LOCALE_STHOUSAND)};
    if (marcas.decimal.isEmpty() || marcas.decimal == marcas.agrupamento) {
        return {QStringLiteral("."), QString()};
    }
    return marcas;
}
