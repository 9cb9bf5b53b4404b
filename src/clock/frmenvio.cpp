#include "clock/frmenvio.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include "clock/caixadotexto.h"
#include "platform/aparencia.h"
#include "platform/eventos.h"
#include "platform/mensagem.h"
#include "platform/programa.h"
#include "platform/tc400.h"
#include "terminal/figuradoterminal.h"
#include "terminal/frmconfig.h"
#include "translation/traduz.h"
#include "translation/traduzform.h"
#include "ui_frmenvio.h"

namespace {

// The terminal needs this long after the date before it takes the time.
constexpr float kPausaEntreEnvios = 0.5f;

// How close a label that grows for its text may come to the window's right edge.
constexpr int kMargemDireita = 8;

// The date or the time was rejected (also what a connection that did not open looks like).
void AvisaErroDeComunicacao() {
    MostraMensagem(Traduz(QStringLiteral("Houve um erro na comunicação")), Icone::Erro);
}

}  // namespace

frmENVIO::frmENVIO(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmENVIO>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    AplicaAparencia(this);
    ui->Image1->setPixmap(FiguraDoTerminal(ui->Image1->size(), devicePixelRatioF()));
    ui->lnkDATA_HORA->installEventFilter(this);
    connect(ui->cmdFECHAR, &korBOTAO::Click, this, &frmENVIO::cmdFECHAR_Click);
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        tela->availableGeometry()));
    }
    Form_Load();
}

frmENVIO::~frmENVIO() = default;

void frmENVIO::Form_Load() {
    // The settings window holds how the terminal is reached; loading it reads the settings file.
    frmCONFIG::Carrega();
    TraduzForm(this);
    // Translations write words of this caption in capitals ("Send DATE and TIME").
    ui->lnkDATA_HORA->setText(MinusculasAposAPrimeira(ui->lnkDATA_HORA->text()));
    AlargaRotulos(this, kMargemDireita);
}

void frmENVIO::HabilitaLink(bool habilitado) { ui->lnkDATA_HORA->setEnabled(habilitado); }

void frmENVIO::lnkDATA_HORA_Click() {
    // Switched off for the whole push: the pauses let clicks through, and a second push must not
    // start inside this one.
    HabilitaLink(false);
    frmCONFIG::Carrega().Conectar();

    bool sucesso = false;
    const QDate hoje = QDate::currentDate();
    sucesso = CKT_SetDeviceDate(NumEquipamento, static_cast<std::int16_t>(hoje.year()),
                                static_cast<std::uint8_t>(hoje.month()),
                                static_cast<std::uint8_t>(hoje.day())) != 0;
    if (!sucesso) {
        AvisaErroDeComunicacao();
    } else {
        Aguarda(kPausaEntreEnvios);
        sucesso = false;
        // Read now, after the pause, so the terminal gets the time it is when the time arrives.
        const QTime agora = QTime::currentTime();
        sucesso = CKT_SetDeviceTime(NumEquipamento, static_cast<std::uint8_t>(agora.hour()),
                                    static_cast<std::uint8_t>(agora.minute()),
                                    static_cast<std::uint8_t>(agora.second())) != 0;
        if (!sucesso) {
            AvisaErroDeComunicacao();
        }
        Aguarda(kPausaEntreEnvios);
    }
    if (sucesso) {
        MostraMensagem(Traduz(QStringLiteral("Comunicação concluída com êxito!")),
                       Icone::Informacao);
    }

    frmCONFIG::Carrega().Desconectar();
    HabilitaLink(true);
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
