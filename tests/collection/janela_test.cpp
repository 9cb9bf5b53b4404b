// The collection window itself: what loading it does, its look and texts, and that it cannot be
// closed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ambiente_da_coleta.h"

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

TEST_F(JanelaDaColeta, FormularioComoDesenhado) {
    frmCOLETA& janela = AbreJanela();
    Timer()->stop();
    EXPECT_EQ(janela.objectName(), "frmCOLETA");
    EXPECT_EQ(janela.size(), QSize(295, 130));
    EXPECT_EQ(janela.minimumSize(), janela.maximumSize());
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowMaximizeButtonHint);

    const struct {
        const char* nome;
        QRect lugar;
        const char* texto;
        qreal pontos;
        bool negrito;
    } rotulos[] = {
        {"Label1", {12, 12, 134, 18}, "Receber Dados", 12, true},
        {"Label6", {108, 48, 67, 16}, "Coletando", 9.75, false},
        {"Label2", {172, 48, 17, 16}, "...", 9.75, false},
    };
    for (const auto& r : rotulos) {
        QLabel* rotulo = Rotulo(r.nome);
        ASSERT_NE(rotulo, nullptr) << r.nome;
        // Where the design's font is missing, a label may grow to the right for its text, and
        // "..." follows the activity text wherever it ends (TextosInteirosLadoALado).
        EXPECT_EQ(rotulo->y(), r.lugar.y()) << r.nome;
        EXPECT_EQ(rotulo->height(), r.lugar.height()) << r.nome;
        EXPECT_GE(rotulo->width(), r.lugar.width()) << r.nome;
        if (std::string_view(r.nome) != "Label2") {
            EXPECT_EQ(rotulo->x(), r.lugar.x()) << r.nome;
        }
        EXPECT_EQ(rotulo->text(), r.texto);
        EXPECT_DOUBLE_EQ(rotulo->font().pointSizeF(), r.pontos) << r.nome;
        EXPECT_EQ(rotulo->font().bold(), r.negrito) << r.nome;
        EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), QColor(85, 84, 102)) << r.nome;
    }
    EXPECT_EQ(Barra()->geometry(), QRect(16, 68, 257, 25));
    EXPECT_EQ(Cancelar()->geometry(), QRect(96, 100, 85, 20));
    EXPECT_EQ(Cancelar()->Text(), "Cancelar");
    EXPECT_DOUBLE_EQ(Cancelar()->font().pointSizeF(), 8.25);

    const QImage imagem = janela.grab().toImage();
    EXPECT_EQ(imagem.pixelColor(280, 20), QColor(235, 240, 246));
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
    const QColor fundo(235, 240, 246);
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

}  // namespace
