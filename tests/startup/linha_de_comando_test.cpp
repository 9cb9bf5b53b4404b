// The startup as the main application drives it, through the seams: the message box records, the
// end of the program throws.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/mensagem.h"
#include "platform/programa.h"
#include "startup/modulo.h"
#include "translation/idioma.h"

namespace {

struct Mensagem {
    QString texto;
    Icone icone;
};

class LinhaDeComando : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
        pasta_ = raiz_.filePath("app");
        DefineMensageiro([this](const QString& texto, Icone icone) {
            mensagens_.push_back({texto, icone});
        });
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
        NumEquipamento = -999;
    }

    void TearDown() override {
        DefineMensageiro({});
        DefineFimDoPrograma({});
        QFile::remove(raiz_.filePath("cfglan.ini"));
        LerIdioma();
        CaminhoApp.clear();
        NumEquipamento = 0;
    }

    void EscolheIdioma(const QByteArray& codigo) {
        QFile arquivo(raiz_.filePath("cfglan.ini"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(codigo + "\r\n");
    }

    /// Runs the startup; the exit status when it ended the program, -1 when it returned.
    int Inicia(const QString& argumentos) {
        try {
            Main(pasta_, argumentos);
        } catch (const ProgramaEncerrado& fim) {
            return fim.status;
        }
        return -1;
    }

    QByteArray ListaDeFaltantes() const {
        QFile arquivo(QDir(pasta_).filePath("korvalen-trad.txt"));
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(no file)");
    }

    QTemporaryDir raiz_;
    QString pasta_;
    std::vector<Mensagem> mensagens_;
};

TEST_F(LinhaDeComando, PastaDoProgramaTerminaComSeparador) {
    EXPECT_EQ(PastaDoPrograma("/opt/comunicador"), "/opt/comunicador/");
    EXPECT_EQ(PastaDoPrograma("/opt/comunicador/"), "/opt/comunicador/");
    EXPECT_EQ(PastaDoPrograma("/"), "/");
    Inicia("12 XYZ");
    EXPECT_EQ(CaminhoApp, pasta_ + "/");
}

struct CasoValido {
    const char* argumentos;
    qint32 equipamento;
};

// Accepted command lines: the terminal number is set and no message is shown. (Until the windows
// exist no code opens one, so each of these returns with no window, as an unknown code does.)
const CasoValido kValidos[] = {
    {"12 COL", 12},    {"12 col", 12},
    {"12 Col", 12},    {"12 COL extra", 12},
    {"12  COL", 12},   {"12 XYZ", 12},
    {"0012 CONF", 12}, {"12.5 ENV", 12},
    {"13.5 ENV", 14},  {"1e3 COL", 1000},
    {"0 COL", 0},      {"-0 COL", 0},
    {"+7 COL", 7},     {"2147483647 COL", 2147483647},
};

TEST_F(LinhaDeComando, NumeroDoEquipamentoEOperacao) {
    for (const auto& caso : kValidos) {
        mensagens_.clear();
        NumEquipamento = -999;
        EXPECT_EQ(Inicia(caso.argumentos), -1) << caso.argumentos;
        EXPECT_EQ(NumEquipamento, caso.equipamento) << caso.argumentos;
        EXPECT_TRUE(mensagens_.empty()) << caso.argumentos;
        EXPECT_FALSE(HaJanelaAberta()) << caso.argumentos;
    }
}

TEST_F(LinhaDeComando, FaltouParametros) {
    for (const char* argumentos : {"", "12", "12 ", " "}) {
        mensagens_.clear();
        EXPECT_EQ(Inicia(argumentos), 1) << '"' << argumentos << '"';
        ASSERT_EQ(mensagens_.size(), 1u) << '"' << argumentos << '"';
        EXPECT_EQ(mensagens_[0].texto, QString::fromUtf8("Faltou parâmetros"));
        EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
        EXPECT_EQ(NumEquipamento, -999);
    }
    // In Portuguese nothing is looked up, so nothing is recorded.
    EXPECT_EQ(ListaDeFaltantes(), "(no file)");
}

// The program started with no argument, the language set to English by the main application: the
// box shows the text as written (the catalogue lacks it) and the list records it once.
TEST_F(LinhaDeComando, FaltouParametrosEmInglesFicaNaLista) {
    EscolheIdioma("1");
    EXPECT_EQ(Inicia(""), 1);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto, QString::fromUtf8("Faltou parâmetros"));
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_EQ(ListaDeFaltantes(), QByteArray(";Faltou par\xe2metros\r\n"));

    EXPECT_EQ(Inicia("12"), 1);  // a later run adds nothing
    EXPECT_EQ(ListaDeFaltantes(), QByteArray(";Faltou par\xe2metros\r\n"));
}

TEST_F(LinhaDeComando, NumeroInvalidoTerminaAntesDeQualquerJanela) {
    for (const char* argumentos :
         {"abc COL", "-1 COL", "-2147483648 COL", "2147483648 COL", "99999999999 COL", "12abc COL",
          "1,5 COL", "0x10 COL", " 12 COL", "1e400 COL", "- 1 COL"}) {
        mensagens_.clear();
        EXPECT_EQ(Inicia(argumentos), 1) << argumentos;
        ASSERT_EQ(mensagens_.size(), 1u) << argumentos;
        EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
        const QString primeiro = QString(argumentos).split(u' ').front();
        EXPECT_TRUE(mensagens_[0].texto.contains('"' + primeiro + '"'))
            << mensagens_[0].texto.toStdString();
        EXPECT_EQ(NumEquipamento, -999) << argumentos;
        EXPECT_FALSE(HaJanelaAberta());
    }
}

}  // namespace
