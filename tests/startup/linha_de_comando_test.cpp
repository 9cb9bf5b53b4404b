// The startup as the main application drives it, through the seams: the message box records, the
// end of the program throws.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <locale.h>
#endif

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "ambiente_da_pasta.h"
#include "program/mensagem.h"
#include "program/programa.h"
#include "startup/modulo.h"
#include "translation/idioma.h"

namespace {

// The startup is given the program folder itself; it sets CaminhoApp from it. The terminal number
// is read in the regional form of the environment (Linux) or of the user's settings (Windows):
// the cases below are the point's, whatever the environment of the test.
class LinhaDeComando : public teste::AmbienteDaPasta {
protected:
    void SetUp() override {
        AmbienteDaPasta::SetUp();
        pasta_ = raiz_.filePath("app");
        NumEquipamento = -999;
        localAntes_ = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C.UTF-8");
    }

    void TearDown() override {
        FechaJanelas();
        qputenv("LC_ALL", localAntes_);
        AmbienteDaPasta::TearDown();
    }

    QByteArray localAntes_;

    void EscolheIdioma(const QByteArray& codigo) { GravaBytes(CfgLan(), codigo + "\r\n"); }

    /// Runs the startup; the exit status when it ended the program, -1 when it returned.
    int Inicia(const QString& argumentos) {
        try {
            Main(pasta_, argumentos);
        } catch (const ProgramaEncerrado& fim) {
            return fim.status;
        }
        return -1;
    }

    /// Unloads every window the startup opened, without running their close handlers (which end
    /// the program).
    static void FechaJanelas() {
        QList<QPointer<QWidget>> janelas;
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            janelas << janela;
        }
        for (const auto& janela : janelas) {
            delete janela.data();
        }
    }

    QByteArray ListaDeFaltantes() const {
        return LeBytes(QDir(pasta_).filePath("korvalen-trad.txt"));
    }

    QString pasta_;
};

TEST_F(LinhaDeComando, PastaDoProgramaTerminaComSeparador) {
#ifdef Q_OS_WIN
    EXPECT_EQ(PastaDoPrograma("C:/Ponto/comunicador"), "C:\\Ponto\\comunicador\\");
    EXPECT_EQ(PastaDoPrograma("C:/Ponto/comunicador/"), "C:\\Ponto\\comunicador\\");
    EXPECT_EQ(PastaDoPrograma("C:/"), "C:\\");  // a drive root keeps its one backslash
#else
    EXPECT_EQ(PastaDoPrograma("/opt/comunicador"), "/opt/comunicador/");
    EXPECT_EQ(PastaDoPrograma("/opt/comunicador/"), "/opt/comunicador/");
    EXPECT_EQ(PastaDoPrograma("/"), "/");
#endif
    Inicia("12 XYZ");
    EXPECT_EQ(CaminhoApp, QDir::toNativeSeparators(pasta_) + QDir::separator());
}

struct CasoValido {
    const char* argumentos;
    qint32 equipamento;
};

// Accepted terminal numbers, with operation codes that name no window: the number is set, no
// message is shown and the program goes on to the dispatch, which opens nothing.
const CasoValido kValidos[] = {
    {"12 XYZ", 12},
    {"12  COL", 12},
    {"12 XYZ COL", 12},
    {"0012 XYZ", 12},
    {"12.5 XYZ", 12},  // half to even: the reading of ArredondaParaInteiro
    {"1e3 XYZ", 1000},
    {"0 XYZ", 0},
    {"-0 XYZ", 0},
    {"+7 XYZ", 7},
    {"2147483647 XYZ", 2147483647},
};

TEST_F(LinhaDeComando, NumeroDoEquipamentoSemJanela) {
    for (const auto& caso : kValidos) {
        mensagens_.clear();
        NumEquipamento = -999;
        EXPECT_EQ(Inicia(caso.argumentos), -1) << caso.argumentos;
        EXPECT_EQ(NumEquipamento, caso.equipamento) << caso.argumentos;
        EXPECT_TRUE(mensagens_.empty()) << caso.argumentos;
        EXPECT_FALSE(HaJanelaAberta()) << caso.argumentos;
    }
}

// The settings window stands for all three: the code is matched without regard to letter case.
// (Only this one is opened here: it talks to no terminal while it merely shows.)
TEST_F(LinhaDeComando, CodigoDaOperacaoSemDiferencaDeMaiusculas) {
    for (const char* argumentos : {"12 CONF", "12 conf", "12 Conf", "12 CONF a b"}) {
        EXPECT_EQ(Inicia(argumentos), -1) << argumentos;
        EXPECT_TRUE(mensagens_.empty()) << argumentos;
        EXPECT_EQ(NumEquipamento, 12);
        QStringList abertas;
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (janela->isVisible()) {
                abertas << janela->objectName();
            }
        }
        EXPECT_EQ(abertas, QStringList{"frmCONFIG"}) << argumentos;
        FechaJanelas();
    }
}

// The icon comes as soon as the first window has painted its first frame, so every window and box
// carries the terminal's drawing in its title bar, at each size it was drawn at, instead of the
// platform's blank one.
TEST_F(LinhaDeComando, JanelaAbertaLevaOIconeDoPrograma) {
    QApplication::setWindowIcon(QIcon());
    ASSERT_EQ(Inicia("12 CONF"), -1);
    QWidget* janela = nullptr;
    for (QWidget* aberta : QApplication::topLevelWidgets()) {
        if (aberta->isVisible()) janela = aberta;
    }
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([janela] { return !janela->windowIcon().isNull(); }, 10000));
    const QList<QSize> tamanhos = janela->windowIcon().availableSizes();
    EXPECT_EQ(tamanhos, (QList<QSize>{{32, 32}, {64, 64}, {128, 128}}));
    for (const QSize& tamanho : tamanhos) {
        EXPECT_FALSE(janela->windowIcon().pixmap(tamanho).isNull()) << tamanho.width();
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

#ifndef Q_OS_WIN
// Under Brazilian settings the point groups thousands and the comma is the decimal mark, as the
// main application's user writes numbers there: "1.000" never names terminal 1.
TEST_F(LinhaDeComando, NumeroNoFormatoRegionalDoAmbiente) {
    const locale_t brasileiro = ::newlocale(LC_NUMERIC_MASK, "pt_BR.UTF-8", locale_t(0));
    if (brasileiro == locale_t(0)) GTEST_SKIP() << "this system lacks the locale pt_BR.UTF-8";
    ::freelocale(brasileiro);
    qputenv("LC_ALL", "pt_BR.UTF-8");
    for (const CasoValido& caso :
         {CasoValido{"1.000 XYZ", 1000}, CasoValido{"12,5 XYZ", 12}, CasoValido{"13,5 XYZ", 14},
          CasoValido{"0012 XYZ", 12}, CasoValido{"2.147.483.647 XYZ", 2147483647}}) {
        NumEquipamento = -999;
        EXPECT_EQ(Inicia(caso.argumentos), -1) << caso.argumentos;
        EXPECT_EQ(NumEquipamento, caso.equipamento) << caso.argumentos;
    }
    for (const char* argumentos : {"1.00 COL", "12.5 COL", "1.0000 COL"}) {
        mensagens_.clear();
        NumEquipamento = -999;
        EXPECT_EQ(Inicia(argumentos), 1) << argumentos;
        EXPECT_EQ(NumEquipamento, -999) << argumentos;
        EXPECT_EQ(mensagens_.size(), 1u) << argumentos;
    }
    // The plain C locale: the point is the decimal mark and nothing groups.
    qputenv("LC_ALL", "C.UTF-8");
    NumEquipamento = -999;
    EXPECT_EQ(Inicia("1.000 XYZ"), -1);
    EXPECT_EQ(NumEquipamento, 1);
}
#endif

}  // namespace
