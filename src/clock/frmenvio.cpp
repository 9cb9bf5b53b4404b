#include "clock/frmenvio.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>

#include "clock/enviodorelogio.h"
#include "clock/minusculas.h"
#include "controls/aparencia.h"
#include "controls/aposaprimeirapintura.h"
#include "controls/montajanela.h"
#include "program/eventos.h"
#include "program/programa.h"
#include "terminal/figuradoterminal.h"
#include "terminal/frmconfig.h"
#include "translation/traduz.h"
#include "translation/traduzform.h"
#include "ui_frmenvio.h"

namespace {

// How close a label that grows for its text may come to the window's right edge.
constexpr int kMargemDireita = 8;

}  // namespace

frmENVIO::frmENVIO(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmENVIO>()) {
    // The system menu too: closing the window from it ends the program as its close button does.
    MontaJanela(this, *ui, Qt::WindowSystemMenuHint);
    ui->Image1->setPixmap(FiguraDoTerminal(ui->Image1->size(), devicePixelRatioF()));
    ui->lnkDATA_HORA->installEventFilter(this);
    connect(ui->cmdFECHAR, &korBOTAO::Click, this, &frmENVIO::cmdFECHAR_Click);
    Form_Load();
}

frmENVIO::~frmENVIO() = default;

void frmENVIO::Form_Load() {
    // The settings window holds how the terminal is reached. Its settings are read first, so a
    // settings file that cannot be read is reported before any window. The window itself waits
    // for this window's first frame; its missing texts still reach the list before this window's
    // own, which are held back until then.
    configuracoes_ = frmCONFIG::LeConfiguracoes();
    faltantes_ = RetemTextosFaltantes([this] { TraduzForm(this); });
    // Translations write words of this caption in capitals ("Send DATE and TIME").
    ui->lnkDATA_HORA->setText(MinusculasAposAPrimeira(ui->lnkDATA_HORA->text()));
    AlargaRotulos(this, kMargemDireita);
    AnotaNoDiario(Desfecho::Cancelada);
    AposAPrimeiraPintura(this, [this] { JanelaDeConfiguracoes(); });
}

frmCONFIG& frmENVIO::JanelaDeConfiguracoes() {
    frmCONFIG& janela = frmCONFIG::Carrega(configuracoes_);
    RegistraTextosFaltantes(std::exchange(faltantes_, {}));
    return janela;
}

void frmENVIO::HabilitaLink(bool habilitado) { ui->lnkDATA_HORA->setEnabled(habilitado); }

void frmENVIO::lnkDATA_HORA_Click() {
    // Switched off for the whole push: the pauses let clicks through, and a second push must not
    // start inside this one.
    HabilitaLink(false);
    // Counted before it starts: a library that fails during it ends the run inside the push.
    ++envios_.envios;
    envios_.soAData = QDate();
    AnotaNoDiario(Desfecho::SemResposta);
    // What the terminal took is noted as it goes: closing the window in a pause ends the program
    // there, and the journal then tells of the date set without its time.
    const bool aceito = EnviaDataEHora(JanelaDeConfiguracoes(), NumEquipamento,
                                       [this](const QDate& data, const std::optional<QTime>& hora) {
                                           if (hora) {
                                               ++envios_.aceitos;
                                               envios_.ultimoEnviado = QDateTime(data, *hora);
                                               envios_.soAData = QDate();
                                               AnotaNoDiario(Desfecho::Ok);
                                           } else {
                                               envios_.soAData = data;
                                               AnotaNoDiario(Desfecho::EnvioInterrompido);
                                           }
                                       });
    if (!aceito) {
        // A refused time ends the push as a refused date does.
        envios_.soAData = QDate();
        AnotaNoDiario(Desfecho::SemResposta);
    }
    HabilitaLink(true);
}

void frmENVIO::AnotaNoDiario(Desfecho desfecho) {
    DiarioAnotaEnvio(envios_);
    DiarioAnotaDesfecho(envios_.envios == 0 ? Desfecho::Cancelada : desfecho);
}

void frmENVIO::cmdFECHAR_Click() { EncerraPrograma(0); }

void frmENVIO::Form_Unload() {
    frmCONFIG::Descarrega();
    EncerraPrograma(0);
}

void frmENVIO::closeEvent(QCloseEvent* evento) {
    evento->accept();
    Form_Unload();
}

bool frmENVIO::eventFilter(QObject* objeto, QEvent* evento) {
    // The link is a plain label: a press and release of the left button on it is its click. A
    // switched-off label still shows its events to this filter, so its state is checked here.
    if (objeto == ui->lnkDATA_HORA && evento->type() == QEvent::MouseButtonRelease) {
        const auto* rato = static_cast<QMouseEvent*>(evento);
        if (rato->button() == Qt::LeftButton && ui->lnkDATA_HORA->isEnabled() &&
            ui->lnkDATA_HORA->rect().contains(rato->position().toPoint())) {
            lnkDATA_HORA_Click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
