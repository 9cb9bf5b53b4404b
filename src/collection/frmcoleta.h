#pragma once
// The collection window, the window of the operation COL: by itself, a tenth of a second after it
// is loaded, it downloads every clocking record of the terminal into the export file, has the
// terminal erase what was safely written, and ends the program. The operator can only ask it to
// stop (the cancel button); it refuses every request to close it.

#include <QTimer>
#include <QWidget>
#include <memory>

#include "collection/coletadebatidas.h"
#include "terminal/configs.h"

class frmCONFIG;

namespace Ui {
class frmCOLETA;
}

class frmCOLETA : public QWidget, private VistaDaColeta {
    Q_OBJECT

public:
    /// Loads the window (Form_Load): translates it, reads the settings, sets the bar to 0 of 100
    /// and switches the one-shot start timer on; the settings window is loaded hidden with those
    /// settings once this window has painted its first frame, or when the run needs it first. A
    /// settings file that exists but cannot be read ends the program with the error report,
    /// before the window is shown.
    frmCOLETA();
    ~frmCOLETA() override;

    /// The collection run (ColetaDeBatidas) with this window as its view and the settings window
    /// as its link. It never returns: it unloads the settings window and ends the program, with
    /// status 0 after a complete or cut-short download, or with the run's error report (status 1).
    [[noreturn]] void RecebeBatidas();

protected:
    /// Every request to close the window is refused: only the end of the run closes it.
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Form_Load();
    /// Gives the translated labels room for their whole texts.
    void AjustaRotulos();
    /// The hidden settings window, loaded with the settings read at the start if it is not yet.
    frmCONFIG& JanelaDeConfiguracoes();
    void tmrCOLETA_Timer();
    void cmdCANCELAR_Click();

    // The run's view: the bar shows the records written against the terminal's total, and the
    // cancel button's own state is the flag.
    void MostraTotal(qint32 total) override;
    void MostraGravados(qint32 gravados) override;
    bool PararPedido() const override;
    void ProcessaEventosDaJanela() override;

    std::unique_ptr<Ui::frmCOLETA> ui;
    QTimer* tmrCOLETA;
    // The settings read at the start.
    LeituraDeConfigs configuracoes_;
    // The bar's Value when the run began; the run adds what it writes.
    qint32 valorInicialDaBarra_ = 0;
};
