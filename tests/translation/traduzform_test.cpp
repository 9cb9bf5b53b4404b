#include "translation/traduzform.h"

#include <QLabel>
#include <QWidget>

#include "ambiente_de_traducao.h"
#include "ui_janela_de_traducao.h"

namespace {

// A control whose Caption can be read but not written.
class RotuloSoLeitura : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption)

public:
    explicit RotuloSoLeitura(QWidget* pai) : QWidget(pai) {}
    QString Caption() const { return QStringLiteral("Fechar"); }
};

class TraducaoDeJanela : public AmbienteDeTraducao {
protected:
    void SetUp() override {
        AmbienteDeTraducao::SetUp();
        ui_.setupUi(&janela_);
        ui_.cboTIPO->AddItem("Serial");
        ui_.cboTIPO->setListIndex(0);
    }

    QStringList Textos() const {
        return {janela_.windowTitle(),      ui_.lblTITULO->text(),   ui_.lblIP->text(),
                ui_.txtIP->Text(),          ui_.txtIP->toolTip(),    ui_.lblPONTOS->text(),
                ui_.Label1->text(),         ui_.picLOGO->toolTip(),  ui_.cboTIPO->currentText(),
                ui_.cboTIPO->toolTip(),     ui_.lblTIPO->text(),     ui_.cmdCONCLUIR->Text(),
                ui_.cmdCONCLUIR->toolTip(), ui_.cmdCANCELAR->Text(), ui_.cmdOUTRO->Text(),
                ui_.cmdCOMUM->text(),       ui_.txtCOMUM->text()};
    }

    QWidget janela_;
    Ui::frmTESTE ui_;
};

TEST_F(TraducaoDeJanela, OrdemDosControlesEAOrdemDoFormulario) {
    QStringList nomes;
    for (QWidget* controle : ControlesDaJanela(&janela_)) {
        nomes << controle->objectName();
    }
    EXPECT_EQ(nomes, QStringList({"lblTITULO", "lblIP", "txtIP", "lblPONTOS", "Label1", "picLOGO",
                                  "cboTIPO", "fraMOLDURA", "lblTIPO", "cmdCONCLUIR", "cmdCANCELAR",
                                  "cmdOUTRO", "cmdCOMUM", "txtCOMUM", "prbPROGRESSO"}));
}

TEST_F(TraducaoDeJanela, PortuguesNaoMudaNada) {
    const QStringList antes = Textos();
    TraduzForm(&janela_);
    EXPECT_EQ(Textos(), antes);
    EXPECT_EQ(ListaDeFaltantes(), "(no file)");
}

TEST_F(TraducaoDeJanela, InglesTraduzLegendasDicasEBotoes) {
    EscolheIdioma(1);
    TraduzForm(&janela_);
    EXPECT_EQ(Textos(), QStringList({
                            "Settings",            // window title
                            "Device Setup",        // label
                            "IP",                  // label without entry, recorded
                            "Cancelar",            // text box: never touched
                            "COM Port",            // text box's tool tip
                            "...",                 // placeholder
                            "Label1",              // a control's default name
                            "Dica sem tradução",   // picture's tool tip, recorded
                            "Serial",              // list: never touched
                            "Kind",                // list's tool tip
                            "Kind",                // label inside a frame
                            "Finish",              // korBOTAO text
                            "Close",               // korBOTAO tool tip
                            "Cancel",              // leading space dropped
                            "Botão sem tradução",  // recorded
                            "Fechar",              // a plain button has no translated Text
                            "Fechar",              // a plain line edit neither
                        }));
    // Missing texts in the walk's order: caption, then each control's Caption, ToolTipText, Text.
    EXPECT_EQ(ListaDeFaltantes(), QByteArray("frmTESTE;IP\r\n"
                                             "frmTESTE;Dica sem tradu\xe7\xe3o\r\n"
                                             "frmTESTE;Bot\xe3o sem tradu\xe7\xe3o\r\n"));

    // Loading the window again, in this run or a later one, records nothing new.
    QWidget outra;
    Ui::frmTESTE outraUi;
    outraUi.setupUi(&outra);
    LerIdioma();
    TraduzForm(&outra);
    EXPECT_EQ(outraUi.lblIP->text(), "IP");
    EXPECT_EQ(ListaDeFaltantes(), QByteArray("frmTESTE;IP\r\n"
                                             "frmTESTE;Dica sem tradu\xe7\xe3o\r\n"
                                             "frmTESTE;Bot\xe3o sem tradu\xe7\xe3o\r\n"));
}

TEST_F(TraducaoDeJanela, Espanhol) {
    EscolheIdioma(2);
    TraduzForm(&janela_);
    EXPECT_EQ(janela_.windowTitle(), QString::fromUtf8("Configuraciones"));
    EXPECT_EQ(ui_.lblTITULO->text(), "Configuraciones del equipo");
    EXPECT_EQ(ui_.cmdCONCLUIR->Text(), "Finalizar");
    EXPECT_EQ(ui_.cmdCONCLUIR->toolTip(), "Cerrar");
    EXPECT_EQ(ui_.cmdCANCELAR->Text(), "Cancelar");
}

TEST_F(TraducaoDeJanela, MembroQueNaoSeEscreveFicaEAVoltaSegue) {
    // Controls added after the form's own: the read-only one comes before a translatable label.
    auto* soLeitura = new RotuloSoLeitura(&janela_);
    auto* depois = new QLabel(QString::fromUtf8("Comunicação"), &janela_);
    auto* comPropriedade = new QWidget(&janela_);  // a picture given a Caption of its own
    comPropriedade->setProperty("Caption", "Coleta");
    EscolheIdioma(1);
    TraduzForm(&janela_);
    EXPECT_EQ(soLeitura->Caption(), "Fechar");
    EXPECT_EQ(depois->text(), "Communication");
    EXPECT_EQ(comPropriedade->property("Caption").toString(), "Collection");
}

TEST_F(TraducaoDeJanela, TituloVazioPassaPorTraduzESegueVazio) {
    janela_.setWindowTitle("");
    EscolheIdioma(1);
    TraduzForm(&janela_);
    EXPECT_EQ(janela_.windowTitle(), "");
    EXPECT_EQ(ui_.lblTITULO->text(), "Device Setup");
}

}  // namespace

#include "traduzform_test.moc"
