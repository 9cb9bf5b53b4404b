// The administrator's guide (tools/windows/LEIA-ME.txt) names every message of the program's error
// reports in each of its three languages, as the program shows it: a report added without its line
// in the guide fails here, before an administrator meets a message the guide never mentions.
//
// The messages it must name are read from the catalogue and the sources, so a new report is
// demanded without anyone listing it (the rule, for translators and developers, is told in
// docs/translation.md): an entry from 6701 on (the program's own reports; the entries below are the
// original program's window texts) whose Portuguese text the code hands to the translation, unless
// that text ends with a full stop. A report is built of pieces: what happened (its headline), the
// reason, labels such as "procurada em:", which never end with one; and whole sentences of advice
// or of what is left on the terminal, which do and which the guide says in its own words.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include "textos_nas_fontes.h"

namespace {

struct Entrada {
    int numero;
    QString textos[3];  // Portuguese, English, Spanish, as the catalogue gives them
};

// The headings of the guide's three parts, in the catalogue's order of languages.
const QString kSecoes[3] = {QStringLiteral("PORTUGUÊS"), QStringLiteral("ENGLISH"),
                            QStringLiteral("ESPAÑOL")};
constexpr int kPrimeiraDoPrograma = 6701;

QString Le(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << caminho.toStdString();
        return {};
    }
    return QString::fromUtf8(arquivo.readAll());
}

QList<Entrada> EntradasDoCatalogo(const QString& tsv) {
    QList<Entrada> entradas;
    for (const QString& linha : tsv.split(QLatin1Char('\n'))) {
        const QStringList campos =
            QString(linha).remove(QLatin1Char('\r')).split(QLatin1Char('\t'));
        if (linha.startsWith(QLatin1Char('#')) || campos.size() != 4) continue;
        entradas.append({campos[0].toInt(), {campos[1], campos[2], campos[3]}});
    }
    return entradas;
}

/// The error entries: see the top of this file.
QList<Entrada> EntradasDeErro(const QList<Entrada>& catalogo, const TextosNaFonte& fontes) {
    QSet<QString> usados;
    for (const auto& achado : fontes.textos) usados.insert(achado.texto.toLower());
    QList<Entrada> deErro;
    for (const Entrada& entrada : catalogo) {
        const QString& portugues = entrada.textos[0];
        if (entrada.numero >= kPrimeiraDoPrograma && usados.contains(portugues.toLower()) &&
            !portugues.endsWith(QLatin1Char('.'))) {
            deErro.append(entrada);
        }
    }
    return deErro;
}

/// The part of the guide under `titulo` (a heading underlined with dashes) up to the next such
/// heading, its blanks and line ends made single spaces, as the guide wraps its lines anywhere.
std::optional<QString> Secao(const QString& guia, const QString& titulo) {
    static const QRegularExpression cabecalho(QStringLiteral("^(\\S[^\\n]*)\\r?\\n-{3,}\\r?$"),
                                              QRegularExpression::MultilineOption);
    std::optional<QString> secao;
    qsizetype inicio = -1;
    auto it = cabecalho.globalMatch(guia);
    while (it.hasNext()) {
        const auto achado = it.next();
        if (inicio >= 0) {
            secao = guia.mid(inicio, achado.capturedStart() - inicio);
            inicio = -1;
        }
        if (achado.captured(1).trimmed() == titulo) inicio = achado.capturedEnd();
    }
    if (inicio >= 0) secao = guia.mid(inicio);
    if (secao) *secao = secao->simplified();
    return secao;
}

/// Whether `secao` (simplified) holds `texto`, a "%1" of it standing for whatever the guide
/// writes in its place ("5 segundos", "... segundos").
bool Nomeia(const QString& secao, const QString& texto) {
    QStringList pecas;
    for (const QString& peca : texto.simplified().split(QRegularExpression(QStringLiteral("%\\d"))))
        pecas << QRegularExpression::escape(peca);
    return QRegularExpression(pecas.join(QStringLiteral(".+?"))).match(secao).hasMatch();
}

struct CasoDaSecao {
    const char* nome;
    const char* guia;
    const char* titulo;
    const char* texto;
    bool nomeia;
};

// The reading of the guide itself, on small guides: a check that found nothing would pass.
const CasoDaSecao kCasosDaSecao[] = {
    {"texto quebrado entre linhas", "ENGLISH\n-------\n- \"The clocking file\n  could not\"\n",
     "ENGLISH", "The clocking file could not", true},
    {"%1 pelo que o guia escreve", "ESPAÑOL\n-------\nno respondió en 30 segundos", "ESPAÑOL",
     "no respondió en %1 segundos", true},
    {"só na seção do título", "PORTUGUÊS\n---------\nnada\n\nENGLISH\n-------\nNot found",
     "PORTUGUÊS", "Not found", false},
    {"fins de linha do Windows", "ENGLISH\r\n-------\r\nNot\r\n  found\r\n", "ENGLISH", "Not found",
     true},
    {"a seção que falta", "ENGLISH\n-------\nNot found", "ESPAÑOL", "Not found", false},
    {"outra palavra", "ENGLISH\n-------\nThe file was not read", "ENGLISH",
     "The file was not written", false},
};

void PrintTo(const CasoDaSecao& caso, std::ostream* saida) { *saida << caso.nome; }

class SecaoDoGuia : public ::testing::TestWithParam<CasoDaSecao> {};

TEST_P(SecaoDoGuia, AchaOTextoSoNaSuaSecao) {
    const CasoDaSecao& caso = GetParam();
    const auto secao = Secao(QString::fromUtf8(caso.guia), QString::fromUtf8(caso.titulo));
    EXPECT_EQ(secao && Nomeia(*secao, QString::fromUtf8(caso.texto)), caso.nomeia);
}

INSTANTIATE_TEST_SUITE_P(Casos, SecaoDoGuia, ::testing::ValuesIn(kCasosDaSecao),
                         [](const auto& info) {
                             QString nome = QString::fromUtf8(info.param.nome);
                             nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")),
                                          QStringLiteral("_"));
                             return nome.toStdString();
                         });

TEST(EntradasDeErro, SaoAsPecasUsadasQueNaoSaoFrases) {
    const QList<Entrada> catalogo = {
        {5845, {"Houve um erro", "There was an error", "Hubo un error"}},
        {6703, {"Não abriu", "Not opened", "No abrió"}},
        {6705, {"Verifique a pasta.", "Check the folder.", "Verifique la carpeta."}},
        {6720, {"procurada em:", "looked for in:", "buscada en:"}},
        {6791, {"Reservado 6791", "Reserved 6791", "Reservado 6791"}},
    };
    TextosNaFonte fontes;
    for (const char* usado : {"Houve um erro", "não abriu", "Verifique a pasta.", "procurada em:"})
        fontes.textos.append({QString::fromUtf8(usado), QStringLiteral("a.cpp:1")});
    QList<int> numeros;
    for (const Entrada& entrada : EntradasDeErro(catalogo, fontes)) numeros << entrada.numero;
    EXPECT_EQ(numeros, (QList<int>{6703, 6720}));
}

TEST(GuiaDoAdministrador, NomeiaCadaMensagemDeErroNasTresLinguas) {
    const QString guia = Le(QStringLiteral(GUIA_DO_ADMINISTRADOR));
    const QList<Entrada> deErro = EntradasDeErro(EntradasDoCatalogo(Le(QStringLiteral(CATALOGO))),
                                                 TextosDasFontes(QStringLiteral(PASTA_DAS_FONTES)));
    // The rule must find the reports the program has today, or it checks nothing.
    ASSERT_FALSE(deErro.isEmpty());
    for (int lingua = 0; lingua < 3; ++lingua) {
        const auto secao = Secao(guia, kSecoes[lingua]);
        ASSERT_TRUE(secao) << "LEIA-ME.txt has no part " << kSecoes[lingua].toStdString();
        for (const Entrada& entrada : deErro) {
            EXPECT_TRUE(Nomeia(*secao, entrada.textos[lingua]))
                << "the " << kSecoes[lingua].toStdString() << " part of LEIA-ME.txt does not name "
                << "the message of catalogue entry " << entrada.numero << ": \""
                << entrada.textos[lingua].toStdString() << "\" (say what happened, what to do, "
                << "and what is left on the terminal and in registros.txt)";
        }
    }
}

}  // namespace
