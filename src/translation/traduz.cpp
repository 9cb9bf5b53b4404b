/*
 * Translates single texts through the catalogue and, in the other direction, finds the catalogue
 * entry a finished report opens with. Traduz filters out texts needing no lookup, then indexes
 * TextosTraduzidos, recording a miss. EntradaNoInicioDe scans the resource strings directly and
 * records nothing; both follow Idioma.
 */
#include "translation/traduz.h"

#include "numbers/conversoes.h"
#include "resources/catalogo.h"
#include "translation/idioma.h"
#include "translation/listadefaltantes.h"

namespace {

bool FicaComoEsta(const QString& texto) {
    if (texto.isEmpty() || texto == u"#" || texto == u"-" || texto == u"+" || texto == u"@" ||
        texto == u"<" || texto == u">" || texto == u"..." || texto == u"X" || texto == u"x") {
        return true;
    }
    const QString inicio3 = texto.left(3).toUpper();
    if (inicio3 == u"MNU" || inicio3 == u"LBL" || texto.left(5).toUpper() == u"LABEL") {
        return true;
    }
    return LeComoNumero(texto);
}

}  // namespace

QString Traduz(const QString& texto, const QString& janela) {
    const QString t = texto.startsWith(u' ') ? texto.mid(1) : texto;
    if (Idioma == 0 || FicaComoEsta(t)) {
        return t;
    }
    // The catalogue's index gives the first entry an ordered scan of TextosOriginais would match,
    // since those slots are filled from the same catalogue.
    const int entrada = EntradaPorMaiusculas(t.toUpper());
    // Entry 0 means no match; an entry beyond the loaded table also falls through and is recorded
    // as missing.
    if (entrada > 0 && entrada < TextosTraduzidos.size()) {
        return TextosTraduzidos[entrada];
    }
    RegistraTextoFaltante(janela, t);
    return t;
}

int EntradaNoInicioDe(const QString& relato) {
    const int inicio = Idioma == 1 ? kInicioDoIngles : Idioma == 2 ? kInicioDoEspanhol : 0;
    int melhor = 0;
    qsizetype tamanhoDoMelhor = 0;
    for (int entrada = 1; entrada <= kEntradasNoCatalogo; ++entrada) {
        QString texto = StringDoRecurso(inicio + entrada);
        const qsizetype marca = texto.indexOf(QStringLiteral("%1"));
        if (marca >= 0) texto.truncate(marca);
        // Empty texts, including entries that begin with "%1", stop here, so back() below has a
        // character to read. On equal lengths the earlier entry stays.
        if (texto.size() <= tamanhoDoMelhor || !relato.startsWith(texto)) continue;
        // "Erro" is refused for "Erros" but accepted for "Erro: 5".
        if (relato.size() > texto.size() && relato[texto.size()].isLetterOrNumber() &&
            texto.back().isLetterOrNumber()) {
            continue;  // a word of the report cut in two
        }
        melhor = entrada;
        tamanhoDoMelhor = texto.size();
    }
    return melhor;
}
