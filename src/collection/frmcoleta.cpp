#include "collection/frmcoleta.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "controls/aparencia.h"
#include "controls/aposaprimeirapintura.h"
#include "controls/montajanela.h"
#include "journal/diario.h"
#include "program/eventos.h"
#include "program/programa.h"
#include "terminal/frmconfig.h"
#include "translation/traduzform.h"
#include "ui_frmcoleta.h"

namespace {
constexpr int kEsperaParaComecarMs = 100;
// How close a label that grows for its text may come to the window's right edge: the title's own
// margin on the left.
constexpr int kMargemDireita = 12;
}  // namespace

frmCOLETA::frmCOLETA() : ui(std::make_unique<Ui::frmCOLETA>()), tmrCOLETA(new QTimer(this)) {
    // Its close button stays: the window refuses what it asks (closeEvent).
    MontaJanela(this, *ui);
    // A form holds whole point sizes only.
    ui->Label6->setFont(FonteDasJanelas(9.75));
    ui->Label2->setFont(FonteDasJanelas(9.75));

    tmrCOLETA->setObjectName(QStringLiteral("tmrCOLETA"));
    tmrCOLETA->setSingleShot(true);
    tmrCOLETA->setInterval(kEsperaParaComecarMs);
    connect(tmrCOLETA, &QTimer::timeout, this, &frmCOLETA::tmrCOLETA_Timer);
    connect(ui->cmdCANCELAR, &korBOTAO::Click, this, &frmCOLETA::cmdCANCELAR_Click);

    Form_Load();
}

frmCOLETA::~frmCOLETA() = default;

void frmCOLETA::Form_Load() {
    TraduzForm(this);
    AjustaRotulos();
    // The settings window holds how the terminal is reached. What it holds is read here, so a
    // settings file that cannot be read is reported before any window; the window itself is
    // built and translated once this window's first frame is on the screen.
    configuracoes_ = frmCONFIG::LeConfiguracoes();
    ui->prbPROGRESSO->setMax(100);
    ui->prbPROGRESSO->setValue(0);
    tmrCOLETA->start();
    AposAPrimeiraPintura(this, [this] { JanelaDeConfiguracoes(); });
}

frmCONFIG& frmCOLETA::JanelaDeConfiguracoes() { return frmCONFIG::Carrega(configuracoes_); }

void frmCOLETA::AjustaRotulos() {
    // "..." is read with the activity text ("Coletando..."): it starts where that text ends,
    // however long the translation or wide the font that stands in for Verdana.
    ui->Label2->move(ui->Label6->x() + ui->Label6->sizeHint().width(), ui->Label2->y());
    AlargaRotulos(this, kMargemDireita);
}

void frmCOLETA::tmrCOLETA_Timer() {
    tmrCOLETA->stop();
    RecebeBatidas();
}

// The button's own state is the cancel flag: switched off, it cannot be clicked again.
void frmCOLETA::cmdCANCELAR_Click() {
    ui->cmdCANCELAR->setEnabled(false);
    ProcessaEventos();
}

void frmCOLETA::closeEvent(QCloseEvent* evento) { evento->ignore(); }

void frmCOLETA::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape ||
        (evento->key() == Qt::Key_F4 && evento->modifiers().testFlag(Qt::AltModifier))) {
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void frmCOLETA::RecebeBatidas() {
    valorInicialDaBarra_ = ui->prbPROGRESSO->Value();
    ColetaDeBatidas coleta(*this, JanelaDeConfiguracoes());
    const std::optional<QString> falha =
        coleta.RecebeBatidas(CaminhoApp + "registros.txt", NumEquipamento);
    frmCONFIG::Descarrega();
    DiarioAnotaColeta(coleta.FatosDaExecucao());
    if (falha) {
        RelataErro(*falha, coleta.DesfechoDaColeta(), coleta.RelatoParaODiario());
    }
    DiarioAnotaDesfecho(coleta.DesfechoDaColeta());
    EncerraPrograma(0);
}

void frmCOLETA::MostraTotal(qint32 total) { ui->prbPROGRESSO->setMax(total); }

void frmCOLETA::MostraGravados(qint32 gravados) {
    const qint32 valor = valorInicialDaBarra_ + gravados;
    if (ui->prbPROGRESSO->Value() != valor) ui->prbPROGRESSO->setValue(valor);
}

bool frmCOLETA::PararPedido() const { return !ui->cmdCANCELAR->Enabled(); }

void frmCOLETA::ProcessaEventosDaJanela() { ProcessaEventos(); }
