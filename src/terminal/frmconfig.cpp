/*
 * Runs the settings window as one shared instance, either shown for editing or loaded hidden as
 * the holder of a terminal's connection values. Loading builds the controls, fills the type list
 * and then puts in the settings, taken from the caller or read from the file of terminal
 * NumEquipamento. From then on the three fields are the working copy: saving and connecting both
 * take their values from them through Valores. Concluir validates, saves, records the end in the
 * journal, confirms and ends the program, in that order.
 */
#include "terminal/frmconfig.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPointer>

#include "controls/aparencia.h"
#include "controls/montajanela.h"
#include "journal/diario.h"
#include "numbers/conversoes.h"
#include "program/mensagem.h"
#include "program/programa.h"
#include "terminal/conexao.h"
#include "terminal/configs.h"
#include "terminal/figuradoterminal.h"
#include "translation/traduz.h"
#include "translation/traduzform.h"
#include "ui_frmconfig.h"

namespace {

// The QPointer turns null by itself when the window is destroyed, so the next Carrega builds a new
// one instead of using a dangling pointer.
QPointer<frmCONFIG>& janelaUnica() {
    static QPointer<frmCONFIG> janela;
    return janela;
}

}  // namespace

frmCONFIG& frmCONFIG::Carrega() { return CarregaCom(nullptr); }

frmCONFIG& frmCONFIG::Carrega(const LeituraDeConfigs& lidas) { return CarregaCom(&lidas); }

// `lidas` counts only on the call that constructs the window; if one is already loaded, it comes
// back with its fields untouched.
frmCONFIG& frmCONFIG::CarregaCom(const LeituraDeConfigs* lidas) {
    if (janelaUnica().isNull()) janelaUnica() = new frmCONFIG(lidas);
    return *janelaUnica();
}

void frmCONFIG::Descarrega() { delete janelaUnica().data(); }

bool frmCONFIG::EstaCarregado() { return !janelaUnica().isNull(); }

frmCONFIG::frmCONFIG(const LeituraDeConfigs* lidas) : ui(std::make_unique<Ui::frmCONFIG>()) {
    MontaJanela(this, *ui);
    // A form holds whole point sizes only.
    ui->Label9->setFont(FonteDasJanelas(11.25, true));
    PintaComoMoldura(ui->Shape1);
    ui->Image1->setPixmap(FiguraDoTerminal(ui->Image1->size(), devicePixelRatioF()));

    // Connected before Form_Load, so that any Click the list emits while being filled already
    // reaches cboTIPO_Click.
    connect(ui->cboTIPO, &korCMBLIST::Click, this, &frmCONFIG::cboTIPO_Click);
    connect(ui->cmdCONCLUIR, &korBOTAO::Click, this, &frmCONFIG::cmdCONCLUIR_Click);
    connect(ui->cmdCANCELAR, &korBOTAO::Click, this, &frmCONFIG::cmdCANCELAR_Click);

    Form_Load(lidas);

    // The keyboard starts in the first control of the focus order that takes it, as the window
    // opens; a switched-off box passes it on.
    QWidget* primeiro = ui->txtIP;
    // The focus chain is a ring, so coming back to the window itself means that no control
    // qualified, and the window then takes the focus.
    while (primeiro != this &&
           !(primeiro->isEnabled() && (primeiro->focusPolicy() & Qt::TabFocus))) {
        primeiro = primeiro->nextInFocusChain();
    }
    primeiro->setFocus(Qt::TabFocusReason);
}

// Defined here, where Ui::frmCONFIG is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
frmCONFIG::~frmCONFIG() = default;

void frmCONFIG::Form_Load(const LeituraDeConfigs* lidas) {
    // The items must follow the order of TipoDeConexao, because the list index itself is compared
    // with, and saved as, the connection type.
    ui->cboTIPO->AddItem(Traduz(QStringLiteral("TCP-IP")));
    ui->cboTIPO->AddItem(Traduz(QStringLiteral("Serial")));
    ui->cboTIPO->setListIndex(TipoTcpIp);
    TraduzForm(this);
    // Labels outside the frame keep the frame's margin from the window's right edge.
    AlargaRotulos(this, ui->Shape1->x(), ui->Shape1->geometry());
    if (lidas != nullptr) {
        PoeConfiguracoes(*lidas);
    } else {
        LerConfigs();
    }
}

void frmCONFIG::cboTIPO_Click() {
    // A switched-off box keeps its text: both texts are saved, whatever the type.
    using Aparencia::kBrancoOle, Aparencia::kFaceDeBotaoOle;
    const bool tcpIp = ui->cboTIPO->ListIndex() == TipoTcpIp;
    ui->txtIP->setEnabled(tcpIp);
    ui->txtIP->setBackColor(tcpIp ? kBrancoOle : kFaceDeBotaoOle);
    ui->txtPORTA->setEnabled(!tcpIp);
    ui->txtPORTA->setBackColor(tcpIp ? kFaceDeBotaoOle : kBrancoOle);
}

void frmCONFIG::LerConfigs() { PoeConfiguracoes(LeConfiguracoes()); }

LeituraDeConfigs frmCONFIG::LeConfiguracoes() {
    const QString arquivo = ArquivoDeConfigs(NumEquipamento);
    // The `::` picks the free function that parses a file; without it the name would resolve to
    // the member LerConfigs, which takes no argument.
    LeituraDeConfigs leitura = ::LerConfigs(arquivo);
    if (leitura.estado == LeituraDeConfigs::Falhou) {
        RelataErro(QStringLiteral("%1 %2 (%3). %4")
                       .arg(Traduz(QStringLiteral("Não foi possível ler as configurações do "
                                                  "equipamento no arquivo")),
                            QDir::toNativeSeparators(arquivo), leitura.erro,
                            Traduz(QStringLiteral("Verifique se o usuário tem permissão de "
                                                  "leitura no arquivo."))),
                   Desfecho::ErroConfiguracoes);
    }
    return leitura;
}

void frmCONFIG::PoeConfiguracoes(const LeituraDeConfigs& lidas) {
    // With no file, the TCP-IP choice made in Form_Load stands.
    if (lidas.estado != LeituraDeConfigs::Lido) {
        return;
    }
    ui->cboTIPO->setListIndex(lidas.valores.tipo);
    ui->txtIP->setText(lidas.valores.ip);
    ui->txtPORTA->setText(lidas.valores.porta);
}

Configuracoes frmCONFIG::Valores() const {
    return {ui->cboTIPO->ListIndex(), ui->txtIP->Text(), ui->txtPORTA->Text()};
}

// A failed write ends the program in RelataErro, so cmdCONCLUIR_Click reaches its success steps
// only with the file written.
void frmCONFIG::GravaConfigs() {
    QString erro;
    if (!::GravaConfigs(ArquivoDeConfigs(NumEquipamento), Valores(), &erro)) {
        RelataErro(erro, Desfecho::ErroConfiguracoes);
    }
}

// Only the field of the chosen type is checked; the other is saved as it stands.
bool frmCONFIG::ValidaCampos() {
    if (ui->cboTIPO->ListIndex() == TipoTcpIp) {
        if (SemEspacosEmVolta(ui->txtIP->Text()).isEmpty()) {
            MostraMensagem(Traduz(QStringLiteral("Preencha o campo")) + QStringLiteral(" 'IP' ") +
                               Traduz(QStringLiteral("corretamente")),
                           Icone::Erro);
            ui->txtIP->SetFocus();
            return false;
        }
        return true;
    }
    const QString porta = ui->txtPORTA->Text();
    // Beside a blank or non-numeric text, a number no port can have (beyond 32 bits) is refused
    // here, rather than saved and failing every later connection.
    if (SemEspacosEmVolta(porta).isEmpty() || !LeComoNumero(porta) || !NumeroDaPorta(porta)) {
        MostraMensagem(Traduz(QStringLiteral("Preencha o campo")) + QStringLiteral(" '") +
                           Traduz(QStringLiteral("porta")) + QStringLiteral("' ") +
                           Traduz(QStringLiteral("corretamente")),
                       Icone::Erro);
        ui->txtPORTA->SetFocus();
        return false;
    }
    return true;
}

void frmCONFIG::cmdCONCLUIR_Click() {
    if (!ValidaCampos()) {
        return;
    }
    GravaConfigs();
    // The run is over once the file is saved: the box below may wait for nobody.
    const Configuracoes valores = Valores();
    const bool tcpIp = valores.tipo == TipoTcpIp;
    DiarioAnotaLigacao({tcpIp ? QStringLiteral("TCP-IP") : QStringLiteral("Serial"),
                        tcpIp ? valores.ip : valores.porta});
    DiarioRegistraFim(0);
    MostraMensagem(Traduz(QStringLiteral("As configurações foram salvas com êxito")),
                   Icone::Informacao);
    EncerraPrograma(0);
}

void frmCONFIG::cmdCANCELAR_Click() {
    DiarioAnotaDesfecho(Desfecho::Cancelada);
    EncerraPrograma(0);
}

void frmCONFIG::closeEvent(QCloseEvent* evento) {
    // A window loaded hidden just accepts the close, with no cancellation noted and the program
    // left running.
    if (!isVisible()) {
        evento->accept();
        return;
    }
    DiarioAnotaDesfecho(Desfecho::Cancelada);
    EncerraPrograma(0);
}

// Uses what the fields hold now, which may differ from the saved file.
void frmCONFIG::Conectar() { Conecta(NumEquipamento, Valores()); }

void frmCONFIG::Desconectar() { Desconecta(NumEquipamento); }
