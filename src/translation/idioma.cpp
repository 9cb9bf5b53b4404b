#include "translation/idioma.h"

#include <QDir>
#include <QFileInfo>

#include "journal/diario.h"
#include "numbers/conversoes.h"
#include "platform/arquivotexto.h"
#include "platform/tradutor.h"
#include "program/programa.h"
#include "resources/catalogo.h"
#include "translation/traduz.h"

quint8 Idioma = 0;
qint32 QtdTextos = 0;
LadoDoCatalogo TextosOriginais;
LadoDoCatalogo TextosTraduzidos;

QString LadoDoCatalogo::operator[](qsizetype i) const {
    if (i < 1 || i > entradas_ || inicio_ < 0) return {};
    return StringDoRecurso(inicio_ + int(i));
}

namespace {

// Only the first two lines count, and the main application writes a few bytes: a huge file in
// its place (a mistake, a disk error) must not take the program's memory and end it.
constexpr qint64 kBytesDoArquivoDeIdioma = 64 * 1024;

quint8 SoIdiomasConhecidos(qint64 codigo) {
    return codigo == 1 || codigo == 2 ? static_cast<quint8>(codigo) : quint8{0};
}

}  // namespace

quint8 CodigoDoIdioma(const QStringList& linhas) {
    if (linhas.isEmpty()) {
        return 0;
    }
    const QStringView primeira = SemEspacosEmVolta(linhas[0]);
    if (LeComoNumero(primeira)) {
        const auto codigo = ArredondaParaInteiro(ValorInicial(primeira));
        return codigo ? SoIdiomasConhecidos(*codigo) : 0;
    }
    if (primeira.toString().toUpper() == u"[LANGUAGE]") {
        const QStringView linha = SemEspacosEmVolta(linhas.size() > 1 ? linhas[1] : linhas[0]);
        if (linha.isEmpty()) {
            return 0;
        }
        const QChar ultimo = linha.back();
        return ultimo >= u'0' && ultimo <= u'9' ? SoIdiomasConhecidos(ultimo.unicode() - u'0') : 0;
    }
    return 0;
}

void LerIdioma() {
    Idioma = 0;
    QtdTextos = 0;
    TextosOriginais = {};
    TextosTraduzidos = {};
    // From here on the messages of the libraries below (the loader's), too, pass through Traduz, in
    // whatever language this decides.
    DefineTradutorDaPlataforma([](const QString& texto) { return Traduz(texto); });
    // The journal names an error report by its catalogue entry, in whatever language it shows.
    DefineNumeradorDoDiario(EntradaNoInicioDe);

    const QString caminho =
        CaminhoApp + QStringLiteral("..") + QDir::separator() + QStringLiteral("cfglan.ini");
    if (!QFileInfo(caminho).isFile()) {
        return;
    }
    const auto linhas = LeLinhasAnsi(caminho, nullptr, kBytesDoArquivoDeIdioma);
    if (!linhas) {
        return;  // unreadable: Portuguese, as for a missing file
    }
    Idioma = CodigoDoIdioma(*linhas);
    if (Idioma != 0) {
        CarregaTraducoes();
    }
}

// The two sides are views of the catalogue the program carries: its texts lie in the program
// already, and nothing is copied before the first window.
void CarregaTraducoes() {
    QtdTextos = kEntradasNoCatalogo;
    TextosOriginais = LadoDoCatalogo(0, QtdTextos);
    const int traduzidos = Idioma == 1 ? kInicioDoIngles : Idioma == 2 ? kInicioDoEspanhol : -1;
    TextosTraduzidos = LadoDoCatalogo(traduzidos, QtdTextos);
}
