// The clock push window itself: what loading it does, its texts in each language, its look, the
// message texts of a push, and what its close handlers do.

#include <gtest/gtest.h>

#include <QDate>
#include <QTest>

#include "ambiente_do_envio.h"
#include "sdk/tc400.h"
#include "tc400_falso.h"
#include "translation/listadefaltantes.h"

namespace {

class Janela : public AmbienteDoEnvio {};

TEST_F(Janela, CarregarDeixaAJanelaDeConfiguracoesCarregadaEEscondida) {
    ASSERT_FALSE(frmCONFIG::EstaCarregado());
    AbreJanela();
    ASSERT_TRUE(frmCONFIG::EstaCarregado());
    EXPECT_FALSE(frmCONFIG::Carrega().isVisible());
    EXPECT_TRUE(Link()->isEnabled());
    EXPECT_TRUE(mensagens_.empty());
}

// What the operator sees in order: a settings file that cannot be read is reported before any
// window, and the window is never built.
TEST_F(Janela, ConfiguracoesIlegiveisRelatadasAntesDaJanela) {
    ASSERT_TRUE(QDir(CaminhoApp).mkdir("config012.ini"));
    EXPECT_EQ(StatusDoFim([this] { janela_ = std::make_unique<frmENVIO>(); }), 1);
    EXPECT_EQ(janela_, nullptr);
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains("config012.ini")) << mensagens_[0].texto.toStdString();
}

// The hidden settings window comes after the first frame, with the settings read at the start: a
// file changed in between does not change where the push goes.
TEST_F(Janela, PushComAsConfiguracoesLidasNoInicio) {
    teste::Tc400Falso falso;
    DefineFuncoesTc400(falso.Tabela());
    GravaBytes(ArquivoDeConfigs(12), " 0 \r\n10.1.2.3\r\n\r\n");
    janela_ = std::make_unique<frmENVIO>();
    EXPECT_FALSE(frmCONFIG::EstaCarregado()) << "not before the first frame";
    GravaBytes(ArquivoDeConfigs(12), " 1 \r\n\r\n7\r\n");
    MostraComPrimeiroQuadro();
    ASSERT_TRUE(frmCONFIG::EstaCarregado());
    EXPECT_FALSE(frmCONFIG::Carrega().isVisible());
    QTest::mouseClick(Link(), Qt::LeftButton);
    ASSERT_FALSE(falso.chamadas.empty());
    EXPECT_EQ(falso.chamadas[0], "CKT_RegisterNet 12 10.1.2.3");
    DefineFuncoesTc400(std::nullopt);
}

// The hidden settings window is still translated: its missing texts reach the list once, in its
// order and before this window's own, whether the first frame or a push comes first.
TEST_F(Janela, TextosFaltantesDaJanelaDeConfiguracoesUmaVezEmOrdem) {
    for (const bool pushAntes : {false, true}) {
        SCOPED_TRACE(pushAntes ? "a push before the first frame" : "the first frame");
        janela_.reset();
        frmCONFIG::Descarrega();
        QFile::remove(CaminhoDaListaDeFaltantes());
        EsqueceTextosFaltantesDaExecucao();
        EscolheIdioma(1);
        teste::Tc400Falso falso;
        DefineFuncoesTc400(falso.Tabela());
        janela_ = std::make_unique<frmENVIO>();
        if (pushAntes) janela_->lnkDATA_HORA_Click();
        MostraComPrimeiroQuadro();
        QTest::mouseClick(Link(), Qt::LeftButton);
        EXPECT_EQ(LeBytes(CaminhoDaListaDeFaltantes()), ";TCP-IP\r\nfrmCONFIG;IP\r\n");
        DefineFuncoesTc400(std::nullopt);
    }
}

struct Legendas {
    int idioma;
    const char* titulo;  // the window's caption and its title label
    const char* link;
    const char* botao;
};

void PrintTo(const Legendas& caso, std::ostream* saida) { *saida << caso.titulo; }

class LegendasDaJanela : public AmbienteDoEnvio, public ::testing::WithParamInterface<Legendas> {};

TEST_P(LegendasDaJanela, TraduzidasComOLinkEmMinusculas) {
    const Legendas& caso = GetParam();
    if (caso.idioma != 0) EscolheIdioma(caso.idioma);
    frmENVIO& janela = AbreJanela();
    EXPECT_EQ(janela.windowTitle(), caso.titulo);
    EXPECT_EQ(janela.findChild<QLabel*>("Label4")->text(), caso.titulo);
    EXPECT_EQ(Link()->text(), caso.link);
    EXPECT_EQ(Fechar()->Text(), caso.botao);
    // Whole, whatever the language and the font that stands in for Verdana.
    for (const QLabel* rotulo : {janela.findChild<QLabel*>("Label4"), Link()}) {
        EXPECT_GE(rotulo->width(), rotulo->sizeHint().width()) << rotulo->text().toStdString();
        EXPECT_LE(rotulo->geometry().right(), janela.width());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Idiomas, LegendasDaJanela,
    ::testing::Values(Legendas{0, "Enviar Dados", "Enviar data e hora", "Fechar"},
                      Legendas{1, "Send data", "Send date and time", "Close"},
                      Legendas{2, "Enviar datos", "Enviar fecha y hora", "Cerrar"}),
    [](const auto& info) { return std::to_string(info.param.idioma); });

// What the real screen's check of the windows' look does not see: the link looks like one, with a
// hand over it, and the terminal picture is there.
TEST_F(Janela, LinkSublinhadoComMaoEFiguraDoTerminal) {
    frmENVIO& janela = AbreJanela();
    EXPECT_TRUE(Link()->font().underline());
    EXPECT_EQ(Link()->cursor().shape(), Qt::PointingHandCursor);
    const auto* figura = janela.findChild<QLabel*>("Image1");
    ASSERT_NE(figura, nullptr);
    EXPECT_FALSE(figura->pixmap().isNull());
}

// The message texts pass through the translation, and the date goes with all its digits.
struct Desfecho {
    const char* nome;
    int idioma;
    std::set<std::string> falham;
    const char* mensagem;
    Icone icone;
    int chamadasDeHora;
};

void PrintTo(const Desfecho& caso, std::ostream* saida) { *saida << caso.nome; }

class DesfechoTraduzido : public AmbienteDoEnvio, public ::testing::WithParamInterface<Desfecho> {
protected:
    void TearDown() override {
        DefineFuncoesTc400(std::nullopt);
        AmbienteDoEnvio::TearDown();
    }
};

TEST_P(DesfechoTraduzido, MensagemNoIdiomaEscolhido) {
    const Desfecho& caso = GetParam();
    if (caso.idioma != 0) EscolheIdioma(caso.idioma);
    teste::Tc400Falso falso;
    falso.falham = caso.falham;
    DefineFuncoesTc400(falso.Tabela());
    AbreJanela();
    relogio_.Acerta(QDateTime(QDate(2026, 12, 16), QTime(8, 5)));
    QTest::mouseClick(Link(), Qt::LeftButton);

    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto, QString::fromUtf8(caso.mensagem));
    EXPECT_EQ(mensagens_[0].icone, caso.icone);
    ASSERT_GE(falso.chamadas.size(), 3u);
    EXPECT_EQ(falso.chamadas[0], "CKT_RegisterNet 12 ");  // no settings file: empty address
    EXPECT_EQ(falso.chamadas[1], "CKT_SetDeviceDate 12 2026 12 16");
    EXPECT_EQ(std::count_if(
                  falso.chamadas.begin(), falso.chamadas.end(),
                  [](const std::string& c) { return c.rfind("CKT_SetDeviceTime 12 ", 0) == 0; }),
              caso.chamadasDeHora);
    EXPECT_EQ(falso.chamadas.back(), "CKT_UnregisterSnoNet 12");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DesfechoTraduzido,
    ::testing::Values(
        Desfecho{
            "ExitoEmEspanhol", 2, {}, "¡Comunicación finalizada con éxito!", Icone::Informacao, 1},
        Desfecho{"DataRecusadaEmEspanhol",
                 2,
                 {"CKT_SetDeviceDate"},
                 "Hubo un error en la comunicación",
                 Icone::Erro,
                 0},
        Desfecho{"HoraRecusadaEmIngles",
                 1,
                 {"CKT_SetDeviceTime"},
                 "There was an error in the communication",
                 Icone::Erro,
                 1},
        Desfecho{
            "ExitoEmIngles", 1, {}, "Communication completed successfully!", Icone::Informacao, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

// Ending the program is observed through its seam, which throws instead; the handlers are called
// directly here, as a throw may not cross Qt's event delivery. The real clicks and closes, also in
// the middle of a push, are in fechamento_test.cpp, out of process.
TEST_F(Janela, FecharEncerraOProgramaSemDescarregarNada) {
    frmENVIO& janela = AbreJanela();
    try {
        janela.cmdFECHAR_Click();
        ADD_FAILURE() << "the program went on";
    } catch (const ProgramaEncerrado& fim) {
        EXPECT_EQ(fim.status, 0);
    }
    EXPECT_TRUE(frmCONFIG::EstaCarregado());
}

TEST_F(Janela, FecharAJanelaDescarregaAsConfiguracoesEEncerraOPrograma) {
    frmENVIO& janela = AbreJanela();
    try {
        janela.Form_Unload();
        ADD_FAILURE() << "the program went on";
    } catch (const ProgramaEncerrado& fim) {
        EXPECT_EQ(fim.status, 0);
    }
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
}

}  // namespace
