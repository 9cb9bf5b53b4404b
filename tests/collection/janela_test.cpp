// The collection window itself: what loading it does, its texts, that it cannot be closed, and
// the run through it. Its size, colours and place on the screen are checked on the real screen
// (tests/e2e/scenarios/look.py).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <tuple>

#include "ambiente_da_coleta.h"
#include "controls/aparencia.h"
#include "limite_de_tamanho.h"
#include "tc400_falso.h"
#include "terminal/configs.h"

namespace {

class JanelaDaColeta : public AmbienteDaColeta {
protected:
    QLabel* Rotulo(const char* nome) const { return janela_->findChild<QLabel*>(nome); }
};

TEST_F(JanelaDaColeta, CarregarPreparaABarraOTimerEAsConfiguracoes) {
    ASSERT_FALSE(frmCONFIG::EstaCarregado());
    AbreJanela();
    EXPECT_TRUE(frmCONFIG::EstaCarregado());
    EXPECT_FALSE(frmCONFIG::Carrega().isVisible());
    EXPECT_EQ(Barra()->Max(), 100);
    EXPECT_EQ(Barra()->Value(), 0);
    EXPECT_TRUE(Cancelar()->Enabled());
    ASSERT_NE(Timer(), nullptr);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_TRUE(Timer()->isSingleShot());
    EXPECT_EQ(Timer()->interval(), 100);
    Timer()->stop();
}

// What the operator sees in order: a settings file that cannot be read is reported before any
// window, and the window is never built.
TEST_F(JanelaDaColeta, ConfiguracoesIlegiveisRelatadasAntesDaJanela) {
    ASSERT_TRUE(QDir(CaminhoApp).mkdir("config012.ini"));
    EXPECT_EQ(StatusDoFim([this] { janela_ = std::make_unique<frmCOLETA>(); }), 1);
    EXPECT_EQ(janela_, nullptr);
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains("config012.ini")) << mensagens_[0].texto.toStdString();
}

// The sizes the window's texts are shown in; the activity text's is one a form cannot hold.
TEST_F(JanelaDaColeta, RotulosNasFontesDaJanela) {
    AbreJanela();
    Timer()->stop();
    const std::tuple<const char*, qreal, bool> fontes[] = {
        {"Label1", 12, true}, {"Label6", 9.75, false}, {"Label2", 9.75, false}};
    for (const auto& [nome, pontos, negrito] : fontes) {
        const QFont fonte = Rotulo(nome)->font();
        EXPECT_EQ(fonte.family(), FonteDasJanelas().family()) << nome;
        EXPECT_EQ(fonte.pointSizeF(), pontos) << nome;
        EXPECT_EQ(fonte.bold(), negrito) << nome;
        EXPECT_EQ(Rotulo(nome)->palette().color(QPalette::WindowText), Aparencia::kTexto) << nome;
    }
}

struct Legendas {
    int idioma;
    const char* titulo;
    const char* receber;
    const char* coletando;
    const char* botao;
};

void PrintTo(const Legendas& l, std::ostream* os) { *os << "idioma " << l.idioma; }

class LegendasDaColeta : public JanelaDaColeta, public ::testing::WithParamInterface<Legendas> {};

TEST_P(LegendasDaColeta, NoIdiomaEscolhido) {
    const Legendas& caso = GetParam();
    if (caso.idioma != 0) EscolheIdioma(caso.idioma);
    frmCOLETA& janela = AbreJanela();
    Timer()->stop();
    EXPECT_EQ(janela.windowTitle(), caso.titulo);
    EXPECT_EQ(Rotulo("Label1")->text(), caso.receber);
    EXPECT_EQ(Rotulo("Label6")->text(), caso.coletando);
    EXPECT_EQ(Rotulo("Label2")->text(), "...");
    EXPECT_EQ(Cancelar()->Text(), caso.botao);
}

// Each text is whole within its label and the window, whatever the language and the font that
// stands in for Verdana, and "..." sits right after the activity text, as in "Coletando...",
// without touching it or leaving a hole.
TEST_P(LegendasDaColeta, TextosInteirosLadoALado) {
    const Legendas& caso = GetParam();
    if (caso.idioma != 0) EscolheIdioma(caso.idioma);
    frmCOLETA& janela = AbreJanela();
    Timer()->stop();
    const auto largura = [](const QLabel* rotulo) {
        return rotulo->fontMetrics().horizontalAdvance(rotulo->text());
    };
    for (const char* nome : {"Label1", "Label6", "Label2"}) {
        const QLabel* rotulo = Rotulo(nome);
        EXPECT_GE(rotulo->width(), largura(rotulo)) << rotulo->text().toStdString();
        EXPECT_LE(rotulo->geometry().right(), janela.width() - 1) << rotulo->text().toStdString();
    }
    const QLabel* atividade = Rotulo("Label6");
    const QLabel* reticencias = Rotulo("Label2");
    EXPECT_EQ(reticencias->y(), atividade->y());
    const int fimDaAtividade = atividade->x() + largura(atividade);
    EXPECT_GE(reticencias->x(), fimDaAtividade) << "\"...\" covers the end of " << caso.coletando;
    EXPECT_LE(reticencias->x(), fimDaAtividade + 2)
        << "\"...\" stands apart from " << caso.coletando;

    // As painted: the activity text is drawn whole, up to where "..." begins.
    const QImage imagem = janela.grab().toImage();
    const QColor fundo = Aparencia::kFundo;
    int ultimaColunaDaAtividade = -1;
    for (int x = atividade->x(); x < reticencias->x(); ++x) {
        for (int y = atividade->y(); y <= atividade->geometry().bottom(); ++y) {
            if (imagem.pixelColor(x, y) != fundo) ultimaColunaDaAtividade = x;
        }
    }
    EXPECT_GE(ultimaColunaDaAtividade, fimDaAtividade - 3) << caso.coletando << " is cut";
}

INSTANTIATE_TEST_SUITE_P(
    Idiomas, LegendasDaColeta,
    ::testing::Values(Legendas{0, "Coleta", "Receber Dados", "Coletando", "Cancelar"},
                      Legendas{1, "Collection", "Receiving data", "Collecting", "Cancel"},
                      Legendas{2, "Colecta", "Recibiendo datos", "Colectando", "Cancelar"}),
    [](const auto& info) { return std::to_string(info.param.idioma); });

// Neither the title bar, nor the window manager, nor the keyboard closes it, before or after a
// cancel; a second click on the switched-off button changes nothing.
TEST_F(JanelaDaColeta, RecusaTodoPedidoDeFechar) {
    frmCOLETA& janela = AbreJanela();
    Timer()->stop();
    auto tentaFechar = [&] {
        EXPECT_FALSE(janela.close());
        QTest::keyClick(&janela, Qt::Key_Escape);
        QTest::keyClick(&janela, Qt::Key_F4, Qt::AltModifier);
        QCloseEvent pedido;
        QApplication::sendEvent(&janela, &pedido);
        EXPECT_FALSE(pedido.isAccepted());
        QCoreApplication::processEvents();
        EXPECT_TRUE(janela.isVisible());
    };
    tentaFechar();
    QTest::mouseClick(Cancelar(), Qt::LeftButton);
    EXPECT_FALSE(Cancelar()->Enabled());
    tentaFechar();
    QTest::mouseClick(Cancelar(), Qt::LeftButton);
    EXPECT_FALSE(Cancelar()->Enabled());
    tentaFechar();
}

// The run through the window, against a fake terminal library: the cancel button is the run's
// flag, the settings window its link, and a failure becomes the error report.
class ColetaPelaJanela : public JanelaDaColeta {
protected:
    void SetUp() override {
        JanelaDaColeta::SetUp();
        falso_.registros = {{100, "2017-01-23 08:10:30"},
                            {101, "2017-01-23 08:11:30"},
                            {102, "2017-01-23 08:12:30"},
                            {103, "2017-01-23 08:13:30"}};
        falso_.porLote = 3;
        DefineFuncoesTc400(falso_.Tabela());
    }

    teste::Tc400Falso falso_;
};

// A click before the download has started does not keep it from starting: the first record still
// comes, whether the click came before the run or in the half-second pause after the connection.
TEST_F(ColetaPelaJanela, CancelarAntesDoDownloadAindaBaixaOPrimeiro) {
    for (const bool naPausaDaConexao : {false, true}) {
        SCOPED_TRACE(naPausaDaConexao ? "in the pause" : "before the run");
        QFile::remove(ArquivoDeRegistros());
        falso_.chamadas.clear();
        AbreJanela();
        if (naPausaDaConexao) {
            korBOTAO* botao = Cancelar();
            QMetaObject::invokeMethod(
                botao, [botao] { QTest::mouseClick(botao, Qt::LeftButton); }, Qt::QueuedConnection);
        } else {
            QTest::mouseClick(Cancelar(), Qt::LeftButton);
            ASSERT_FALSE(Cancelar()->Enabled());
        }
        EXPECT_EQ(ExecutaColeta(), 0);

        EXPECT_FALSE(Cancelar()->Enabled());
        EXPECT_EQ(LinhasDosRegistros(),
                  std::vector<std::string>{LinhaEsperada(100, 2017, 1, 23, 8, 10, 12)});
        EXPECT_EQ(Barra()->Value(), 1);
        EXPECT_THAT(falso_.chamadas,
                    ::testing::ElementsAre("CKT_RegisterNet 12 ", "CKT_GetClockingRecordEx 12",
                                           "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
                                           "CKT_UnregisterSnoNet 12"));
        EXPECT_FALSE(frmCONFIG::EstaCarregado()) << "the settings window is unloaded at the end";
        EXPECT_TRUE(mensagens_.empty());
    }
}

// The run reaches the terminal with the settings read at the start, whether the hidden settings
// window came with the first frame or the run needs it first; a file changed in between is not
// read again.
TEST_F(ColetaPelaJanela, ComAsConfiguracoesLidasNoInicio) {
    for (const bool primeiroQuadro : {true, false}) {
        SCOPED_TRACE(primeiroQuadro ? "after the first frame" : "before it");
        falso_.chamadas.clear();
        GravaBytes(ArquivoDeConfigs(12), " 0 \r\n10.1.2.3\r\n\r\n");
        janela_ = std::make_unique<frmCOLETA>();
        GravaBytes(ArquivoDeConfigs(12), " 1 \r\n\r\n7\r\n");
        if (primeiroQuadro) MostraComPrimeiroQuadro();
        EXPECT_EQ(frmCONFIG::EstaCarregado(), primeiroQuadro);
        EXPECT_EQ(ExecutaColeta(), 0);
        ASSERT_FALSE(falso_.chamadas.empty());
        EXPECT_EQ(falso_.chamadas[0], "CKT_RegisterNet 12 10.1.2.3");
    }
}

TEST_F(ColetaPelaJanela, FalhaEncerraComRelatoEStatus1) {
    teste::LimiteDeTamanho discoCheio(0);
    ASSERT_TRUE(discoCheio.Valido());
    EXPECT_EQ(ExecutaColeta(), 1);
    EXPECT_EQ(falso_.chamadas.back(), "CKT_UnregisterSnoNet 12");
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains("registros.txt")) << mensagens_[0].texto.toStdString();
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
}

}  // namespace
