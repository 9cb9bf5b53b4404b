/*
 * Checks the form controls (button, text box, drop-down list and progress bar) both through their
 * C++ methods and through Qt properties looked up by name. The fixture builds the Designer form
 * anew for every test, so a value one test writes can't reach the next. State is read back from
 * getters, from signal counts and, for colours and the bar's fill, from pixels of the drawn
 * control. The last test does without the fixture, because building the form is what it checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "controls/aparencia.h"
#include "controls/korbotao.h"
#include "controls/korcmblist.h"
#include "controls/korprgbar.h"
#include "controls/kortext.h"
#include "controls/montajanela.h"
#include "ui_janela_de_controles.h"

namespace {

// The colour in the middle of a control as it is drawn.
QColor CorNoMeio(QWidget* controle) {
    // The middle comes from the image's own size, since on a scaled screen a grab is measured in
    // device pixels, not in the widget's units. Text drawn across the centre would be sampled in
    // place of the background.
    const QImage imagem = controle->grab().toImage();
    return imagem.pixelColor(imagem.width() / 2, imagem.height() / 2);
}

// A control as it stands in a window built from a Designer form.
class Controles : public ::testing::Test {
protected:
    void SetUp() override {
        ui_.setupUi(&janela_);
        AplicaAparencia(&janela_);
    }
    // Owns the controls that setupUi creates as its children; ui_ only points to them.
    QWidget janela_;
    Ui::frmTESTE ui_;
};

TEST_F(Controles, FormularioDoDesignerDefineOsMembros) {
    EXPECT_EQ(ui_.cmdCANCELAR->Text(), "Cancelar");
    EXPECT_EQ(ui_.txtIP->MaxLength(), 15);
    EXPECT_EQ(ui_.txtIP->BackColor(), Aparencia::kFaceDeBotaoOle);
    EXPECT_EQ(ui_.prbPROGRESSO->Max(), 100);
    EXPECT_EQ(ui_.prbPROGRESSO->Value(), 0);
    EXPECT_EQ(ui_.cboTIPO->ListIndex(), -1);
}

TEST_F(Controles, BotaoClicaSoQuandoLigado) {
    QSignalSpy cliques(ui_.cmdCANCELAR, &korBOTAO::Click);
    janela_.show();
    QTest::mouseClick(ui_.cmdCANCELAR, Qt::LeftButton);
    EXPECT_EQ(cliques.count(), 1);

    // Both ways in are tried, the mouse event and the direct call, and the count must stay at the
    // 1 from before.
    ui_.cmdCANCELAR->setEnabled(false);
    QTest::mouseClick(ui_.cmdCANCELAR, Qt::LeftButton);
    ui_.cmdCANCELAR->click();
    EXPECT_EQ(cliques.count(), 1);
    EXPECT_FALSE(ui_.cmdCANCELAR->Enabled());
}

TEST_F(Controles, EnabledDevolveOUltimoValorEscrito) {
    // A switched-off window does not change what the window's code last wrote.
    janela_.setEnabled(false);
    // Qt's isEnabled() would say false here, because a child of a disabled window counts as
    // disabled; Enabled() must not follow it.
    EXPECT_TRUE(ui_.cmdCANCELAR->Enabled());
    EXPECT_TRUE(ui_.txtIP->Enabled());
    ui_.cmdCANCELAR->setProperty("Enabled", false);
    janela_.setEnabled(true);
    EXPECT_FALSE(ui_.cmdCANCELAR->Enabled());
    EXPECT_FALSE(ui_.cmdCANCELAR->property("Enabled").toBool());
}

TEST_F(Controles, MembrosPeloNome) {
    korBOTAO* botao = ui_.cmdCANCELAR;
    EXPECT_EQ(botao->property("Text").toString(), "Cancelar");
    // setProperty returns true only for a declared property. An unknown name would merely create a
    // dynamic one and return false, so the result proves that the member exists.
    EXPECT_TRUE(botao->setProperty("Text", "Cancel"));
    EXPECT_EQ(botao->text(), "Cancel");
    botao->setToolTip("dica");
    EXPECT_EQ(botao->property("ToolTipText").toString(), "dica");
    EXPECT_TRUE(botao->setProperty("ToolTipText", "tip"));
    EXPECT_EQ(botao->toolTip(), "tip");

    // No control of the library has a caption.
    for (QWidget* controle : std::initializer_list<QWidget*>{ui_.cmdCANCELAR, ui_.txtIP,
                                                             ui_.cboTIPO, ui_.prbPROGRESSO}) {
        EXPECT_FALSE(controle->property("Caption").isValid())
            << controle->objectName().toStdString();
        EXPECT_TRUE(controle->property("ToolTipText").isValid())
            << controle->objectName().toStdString();
    }
    EXPECT_EQ(ui_.txtIP->property("BackColor").toUInt(), Aparencia::kFaceDeBotaoOle);
}

TEST_F(Controles, CaixaDeTexto) {
    korTEXT* caixa = ui_.txtIP;
    janela_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela_));

    QTest::keyClicks(caixa, "192.168.100.200.1");
    EXPECT_EQ(caixa->Text(), "192.168.100.200");  // MaxLength 15

    // Zero lifts the limit instead of admitting nothing: all 19 digits go in, and MaxLength()
    // still reads back 0.
    caixa->setMaxLength(0);
    caixa->setText("");
    QTest::keyClicks(caixa, "1234567890123456789");
    EXPECT_EQ(caixa->Text().size(), 19);
    EXPECT_EQ(caixa->MaxLength(), 0);

    caixa->setEnabled(false);
    QTest::keyClicks(caixa, "x");
    EXPECT_EQ(caixa->Text().size(), 19);

    caixa->setEnabled(true);
    // Focus goes elsewhere first, so that SetFocus() has to bring it back.
    ui_.cmdCANCELAR->setFocus();
    caixa->SetFocus();
    EXPECT_TRUE(caixa->hasFocus());
}

TEST_F(Controles, CorDeFundoOle) {
    struct Caso {
        quint32 ole;
        QColor cor;
    };
    // Plain OLE colours hold red in the lowest byte, so 0x000000FF is red and 0x00FF0000 blue.
    // With the top bit set, the low byte is an index into the system colours, as 0x0F for the
    // button face.
    const Caso casos[] = {
        {0x00FFFFFFu, QColor(255, 255, 255)},    {0x000000FFu, QColor(255, 0, 0)},
        {0x00FF0000u, QColor(0, 0, 255)},        {0x8000000Fu, Aparencia::kFaceDeBotao},
        {0x80000005u, Aparencia::kFundoDeTexto},
    };
    janela_.show();
    for (const auto& caso : casos) {
        ui_.txtIP->setBackColor(caso.ole);
        EXPECT_EQ(CorOle(caso.ole), caso.cor) << std::hex << caso.ole;
        EXPECT_EQ(CorNoMeio(ui_.txtIP), caso.cor) << std::hex << caso.ole;
    }
    // Index 0x63 lies beyond the system colours and falls back to kFundo.
    EXPECT_EQ(CorOle(0x80000063u), Aparencia::kFundo);
}

TEST_F(Controles, ListaAvisaCadaMudancaDeSelecao) {
    korCMBLIST* lista = ui_.cboTIPO;
    QSignalSpy cliques(lista, &korCMBLIST::Click);
    lista->AddItem("TCP-IP");
    lista->AddItem("Serial");
    EXPECT_EQ(lista->ListCount(), 2);
    EXPECT_EQ(lista->ListIndex(), -1);
    EXPECT_EQ(cliques.count(), 0);

    // A selection made by code raises Click just as the operator's does.
    lista->setListIndex(0);
    EXPECT_EQ(cliques.count(), 1);
    lista->setProperty("ListIndex", 1);
    EXPECT_EQ(lista->ListIndex(), 1);
    EXPECT_EQ(cliques.count(), 2);
    lista->setListIndex(1);  // no change, no Click
    EXPECT_EQ(cliques.count(), 2);

    // With two items, 2 and -2 are out of range: they are ignored, neither clamped nor taken as
    // clearing the selection.
    lista->setListIndex(2);
    lista->setListIndex(-2);
    EXPECT_EQ(lista->ListIndex(), 1);
    EXPECT_EQ(cliques.count(), 2);

    // The operator chooses with the keyboard.
    janela_.show();
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Up);
    EXPECT_EQ(lista->ListIndex(), 0);
    EXPECT_EQ(cliques.count(), 3);

    lista->AddItem("Outro");  // adding to a list with a selection keeps it
    EXPECT_EQ(lista->ListIndex(), 0);
    EXPECT_EQ(cliques.count(), 3);
}

TEST_F(Controles, BarraMostraValorContraMax) {
    korPRGBAR* barra = ui_.prbPROGRESSO;
    struct Caso {
        qint32 max;
        qint32 valor;
        double fracao;
    };
    // The fraction is held between 0 and 1: 150 of 100 shows 1 and -5 shows 0. A Max of 0 must not
    // divide: value 0 shows empty, 7 shows full.
    const Caso casos[] = {
        {100, 0, 0.0},  {100, 50, 0.5},  {100, 100, 1.0}, {100, 150, 1.0},
        {100, -5, 0.0}, {3, 1, 1.0 / 3}, {0, 0, 0.0},     {0, 7, 1.0},
    };
    for (const auto& caso : casos) {
        barra->setMax(caso.max);
        barra->setValue(caso.valor);
        EXPECT_EQ(barra->Max(), caso.max);
        EXPECT_EQ(barra->Value(), caso.valor);  // reads back what was written
        EXPECT_DOUBLE_EQ(barra->FracaoMostrada(), caso.fracao) << caso.max << " " << caso.valor;
    }

    barra->setMax(100);
    barra->setValue(150);
    const QImage cheia = barra->grab().toImage();
    // Samples near the right end, which a full bar covers and an empty one leaves in the
    // background colour.
    const QColor pontaCheia = cheia.pixelColor(cheia.width() - 4, cheia.height() / 2);
    barra->setValue(0);
    const QImage vazia = barra->grab().toImage();
    EXPECT_EQ(vazia.pixelColor(vazia.width() - 4, vazia.height() / 2), Aparencia::kFundoDeTexto);
    EXPECT_NE(pontaCheia, Aparencia::kFundoDeTexto);
}

}  // namespace

// The windows' font stands in as the application's only while a form is built: the application's
// own comes back, so message boxes and menus keep the system's font, and the form's text boxes
// still end in the windows' font.
TEST(MontaJanela, FonteDaAplicacaoVoltaComoEstava) {
    const QFont daAplicacao = QGuiApplication::font();
    QWidget janela;
    Ui::frmTESTE ui;
    MontaJanela(&janela, ui);

    EXPECT_EQ(QGuiApplication::font(), daAplicacao);
    // A new text box shows whether a font set for its class was left behind, which the general
    // font alone would not reveal.
    EXPECT_EQ(QLineEdit().font(), daAplicacao);
    EXPECT_EQ(ui.txtIP->font().families(), FonteDasJanelas().families());
    EXPECT_EQ(ui.txtIP->font().pointSizeF(), FonteDasJanelas().pointSizeF());
}
