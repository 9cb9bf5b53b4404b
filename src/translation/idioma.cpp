#include "translation/idioma.h"

#include <QDir>
#include <QFileInfo>

#include "platform/arquivotexto.h"
#include "platform/conversoes.h"
#include "platform/diario.h"
#include "platform/programa.h"
#include "platform/tradutor.h"
#include "resources/catalogo.h"
#include "translation/traduz.h"

quint8 Idioma = 0;
qint32 QtdTextos = 0;
QList<QString> TextosOriginais;
QList<QString> TextosTraduzidos;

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
    TextosOriginais.clear();
    TextosTraduzidos.clear();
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

void CarregaTraducoes() {
    QtdTextos = kEntradasNoCatalogo;
    const qint32 ultimo = QtdTextos;
    TextosOriginais = QList<QString>(ultimo + 1);
    TextosTraduzidos = QList<QString>(ultimo + 1);
    for (qint32 i = 1; i <= ultimo; ++i) {
        TextosOriginais[i] = StringDoRecurso(i);
        if (Idioma == 1) {
            TextosTraduzidos[i] = StringDoRecurso(i + kInicioDoIngles);
        } else if (Idioma == 2) {
            TextosTraduzidos[i] = StringDoRecurso(i + kInicioDoEspanhol);
        }
    }
}
