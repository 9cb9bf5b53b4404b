#pragma once
// The clock push window: each click on its link sets the terminal's date and then its time to the
// computer's clock, through the settings window's connection, and tells the outcome in one
// message box. The window stays for another push; closing it ends the program.

#include <QWidget>
#include <memory>

#include "journal/diario.h"
#include "terminal/configs.h"
#include "translation/listadefaltantes.h"

class frmCONFIG;

namespace Ui {
class frmENVIO;
}

class frmENVIO : public QWidget {
    Q_OBJECT

public:
    /// Loads the window without showing it (Form_Load runs: the settings are read and the texts
    /// are translated), centred on the screen; the settings window is loaded hidden with those
    /// settings once this window has painted its first frame, or when a push needs it first. Ends
    /// the program with an error report where the settings window does (an unreadable settings
    /// file), before the window is shown.
    explicit frmENVIO(QWidget* parent = nullptr);
    ~frmENVIO() override;

    /// One push: connect, send the date, half a second later the time read at that moment, one
    /// message box with the outcome, disconnect. The link stays switched off meanwhile.
    void lnkDATA_HORA_Click();
    /// Ends the program at once, whatever is running.
    void cmdFECHAR_Click();
    /// The window is being closed: unloads the settings window and ends the program.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    /// The hidden settings window, loaded with the settings read at the start if it is not yet;
    /// this window's missing texts are then recorded after its own.
    frmCONFIG& JanelaDeConfiguracoes();
    void HabilitaLink(bool habilitado);
    /// Hands the pushes so far to the journal, and the outcome the window's end would have now:
    /// cancelada before any push, else `desfecho` (ok when the last one was taken, sem-resposta
    /// when refused, envio-interrompido between a date taken and its time).
    void AnotaNoDiario(Desfecho desfecho);

    std::unique_ptr<Ui::frmENVIO> ui;
    FatosDoEnvio envios_;
    // The settings read at the start, and the texts of this window the catalogue lacks, held back
    // until the settings window has recorded its own.
    LeituraDeConfigs configuracoes_;
    QList<TextoFaltante> faltantes_;
};
