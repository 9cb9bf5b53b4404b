/*
 * Finds a text by its number and an entry by its upper-case text, both in constant tables. Entries
 * count from 1.
 */
#include "resources/catalogo.h"

#include <algorithm>

#include "resources/catalogo_dados.h"

namespace {

// The QString points into the table without copying, which holds because the table is never freed.
QString SemCopia(const TextoDoCatalogo& t) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(kTextosDoCatalogo + t.inicio),
                                t.tamanho);
}

QStringView Vista(const TextoDoCatalogo& t) {
    return QStringView(kTextosDoCatalogo + t.inicio, t.tamanho);
}

}  // namespace

QString StringDoRecurso(int numero) {
    auto dentro = [](int n) { return n >= 1 && n <= kEntradasNoCatalogo; };
    if (dentro(numero)) {
        return SemCopia(kEntradasDoCatalogo[numero - 1].portugues);
    }
    // Each language has its own offset: kInicioDoIngles + 1 is entry 1, at index 0.
    if (dentro(numero - kInicioDoIngles)) {
        return SemCopia(kEntradasDoCatalogo[numero - kInicioDoIngles - 1].ingles);
    }
    if (dentro(numero - kInicioDoEspanhol)) {
        return SemCopia(kEntradasDoCatalogo[numero - kInicioDoEspanhol - 1].espanhol);
    }
    return {};
}

int EntradaPorMaiusculas(QStringView maiusculas) {
    const auto* inicio = std::begin(kIndiceDoCatalogo);
    const auto* fim = std::end(kIndiceDoCatalogo);
    // The binary search needs the index sorted by this same comparison.
    const auto* achado = std::lower_bound(
        inicio, fim, maiusculas,
        [](const auto& item, auto texto) { return Vista(item.maiusculas).compare(texto) < 0; });
    // lower_bound gives the first item not less than the text, so equality is still checked.
    if (achado == fim || Vista(achado->maiusculas).compare(maiusculas) != 0) {
        return 0;
    }
    return achado->entrada;
}
