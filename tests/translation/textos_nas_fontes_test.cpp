// Every text the program hands to the translation, found in its own sources, has a catalogue entry
// or is one of the texts meant to have none: a message added without its entry fails here, in CI,
// instead of showing in Portuguese to an operator who chose English or Spanish.
#include "textos_nas_fontes.h"

#include <gtest/gtest.h>

#include <QSet>

#include "ambiente_de_traducao.h"
#include "textos_do_programa.h"
#include "translation/traduz.h"

namespace {

QStringList Textos(const TextosNaFonte& achados) {
    QStringList textos;
    for (const auto& achado : achados.textos) textos << achado.texto;
    return textos;
}

struct CasoDeCodigo {
    const char* nome;
    const char* codigo;
    std::vector<const char*> textos;
    int ilegiveis;
};

const CasoDeCodigo kCasosDeCodigo[] = {
    {"literal envolto", R"(x = Traduz(QStringLiteral("Fechar"));)", {"Fechar"}, 0},
    {"literais juntos em linhas",
     "Traduz(QStringLiteral(\"Abra as \"\n      \"configurações\"))",
     {"Abra as configurações"},
     0},
    {"plataforma e escapes",
     R"(TraduzNaPlataforma(QString::fromUtf8("a \"b\" \\ c")))",
     {R"(a "b" \ c)"},
     0},
    {"literal sem envoltorio e literal u", R"(Traduz("um") + Traduz(u"dois"))", {"um", "dois"}, 0},
    {"comentarios",
     "// Traduz(\"linha\")\n/* Traduz(\"bloco\") */ Traduz(\"depois\")",
     {"depois"},
     0},
    {"aspas em caractere e separador de digitos",
     R"(c = '"'; n = 10'000; Traduz("x"); d = u'\''; Traduz("y"))",
     {"x", "y"},
     0},
    {"declaracao e definicao",
     "QString Traduz(const QString& texto, const QString& janela = {});\n"
     "QString TraduzNaPlataforma(const QString& texto) {",
     {},
     0},
    {"outras funcoes", "TraduzForm(this); MeuTraduz(\"z\"); a::Traduz(\"w\");", {}, 0},
    {"texto que nao e literal", "Traduz(QString::fromUtf8(kErro)); Traduz(texto + \"!\");", {}, 2},
};

TEST(TextosNasFontes, ChamadasNoCodigo) {
    for (const auto& caso : kCasosDeCodigo) {
        const auto achados = TextosDoCodigo(QString::fromUtf8(caso.codigo), "f.cpp");
        QStringList esperados;
        for (const char* texto : caso.textos) esperados << QString::fromUtf8(texto);
        EXPECT_EQ(Textos(achados), esperados) << caso.nome;
        EXPECT_EQ(achados.ilegiveis.size(), caso.ilegiveis) << caso.nome;
    }
}

TEST(TextosNasFontes, ArquivoELinhaDeCadaAchado) {
    const auto achados = TextosDoCodigo("a\nb(\n  Traduz(\"z\"));\nTraduz(k);", "pasta/f.cpp");
    ASSERT_EQ(achados.textos.size(), 1);
    EXPECT_EQ(achados.textos[0].onde, "pasta/f.cpp:3");
    EXPECT_EQ(achados.ilegiveis, QStringList{"pasta/f.cpp:4"});
}

TEST(TextosNasFontes, TextosDoFormularioSemOsMarcadosNotr) {
    const auto achados = TextosDoFormulario(
        "<ui>\n <widget name=\"frm\">\n  <property name=\"windowTitle\">\n"
        "   <string>Coleta</string>\n  </property>\n"
        "  <property name=\"styleSheet\"><string notr=\"true\">color: red;</string></property>\n"
        "  <property name=\"text\"><string>Coletando</string></property>\n"
        "  <property name=\"text\"><string></string></property>\n </widget>\n</ui>\n",
        "f.ui");
    EXPECT_EQ(Textos(achados), QStringList({"Coleta", "Coletando"}));
    EXPECT_EQ(achados.textos[0].onde, "f.ui:4");
    EXPECT_TRUE(achados.ilegiveis.isEmpty());
}

class TextosDoPrograma : public AmbienteDeTraducao {
protected:
    void SetUp() override {
        AmbienteDeTraducao::SetUp();
        achados_ = TextosDasFontes(QStringLiteral(PASTA_DAS_FONTES));
        for (const auto& achado : achados_.textos) achados_em_maiusculas_ << achado.texto.toUpper();
    }

    TextosNaFonte achados_;
    QSet<QString> achados_em_maiusculas_;
};

// The search itself is checked on what the program is known to show: the windows' texts, the
// messages of the system, and the texts meant to be missing, in code and in forms alike.
TEST_F(TextosDoPrograma, ABuscaAchaOQueOProgramaMostra) {
    EXPECT_TRUE(achados_.ilegiveis.isEmpty())
        << "pass each text to Traduz as a literal, so that this check can read it:\n"
        << achados_.ilegiveis.join('\n').toStdString();
    for (const auto& entrada : kEntradasDoPrograma) {
        EXPECT_TRUE(achados_em_maiusculas_.contains(QString::fromUtf8(entrada.portugues).toUpper()))
            << entrada.portugues;
    }
    for (const char* texto : kTextosSemEntrada) {
        EXPECT_TRUE(achados_em_maiusculas_.contains(QString::fromUtf8(texto).toUpper())) << texto;
    }
}

TEST_F(TextosDoPrograma, CadaTextoTemEntradaOuDeveFaltar) {
    QSet<QString> devemFaltar;
    for (const char* texto : kTextosSemEntrada) devemFaltar << QString::fromUtf8(texto).toUpper();
    for (const int idioma : {1, 2}) {
        EscolheIdioma(idioma);
        QStringList semEntrada;
        for (const auto& achado : achados_.textos) {
            // What the program does with it: a text without entry lands in the missing-text list.
            Traduz(achado.texto);
            if (ListaDeFaltantes() != "(no file)" &&
                !devemFaltar.contains(achado.texto.toUpper())) {
                semEntrada << achado.onde + ": " + achado.texto;
            }
            QFile::remove(CaminhoDaListaDeFaltantes());
        }
        EXPECT_TRUE(semEntrada.isEmpty())
            << "language " << idioma << ", texts without a catalogue entry (give each a reserved "
            << "number of src/resources/catalogo.tsv):\n"
            << semEntrada.join('\n').toStdString();
    }
}

}  // namespace
