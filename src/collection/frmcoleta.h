#pragma once
// The collection window, the window of the operation COL: by itself, a tenth of a second after it
// is loaded, it downloads every clocking record of the terminal into the export file, has the
// terminal erase what was safely written, and ends the program. The operator can only ask it to
// stop (the cancel button); it refuses every request to close it.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "collection/arquivodeexportacao.h"
#include "collection/momentodabatida.h"

namespace Ui {
class frmCOLETA;
}
class frmCONFIG;

class frmCOLETA : public QWidget {
    Q_OBJECT

public:
    /// Loads the window (Form_Load): translates it, loads the settings window hidden, sets the bar
    /// to 0 of 100 and switches the one-shot start timer on. A settings file that exists but
    /// cannot be read ends the program with the error report.
    frmCOLETA();
    ~frmCOLETA() override;

    /// The collection run. It never returns: it ends the program, with status 0 after a complete
    /// or cut-short download, or with the error report (status 1) when the export file cannot be
    /// opened or written or a record's date cannot be read; the terminal is then not asked to
    /// erase anything.
    [[noreturn]] void RecebeBatidas();

protected:
    /// Every request to close the window is refused: only the end of the run closes it.
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Form_Load();
    /// Gives the translated labels room for their whole texts.
    void AjustaRotulos();
    void tmrCOLETA_Timer();
    void cmdCANCELAR_Click();

    /// Writes the records of one batch, from `ponteiro` on. False when the operator asked to stop:
    /// the records after the one just written are left.
    bool RecebeLote(std::uintptr_t ponteiro, qint32 quantidade);
    /// Adds the line of one clocking to the export file; a failure ends the program.
    void GravaBatida(qint32 pessoa, const MomentoDaBatida& momento, char marcador, qint32 terminal);
    /// Lets the window breathe once per display frame: processing events and repainting cost far
    /// more than a record, and the operator sees no more often than that.
    void ProcessaEventosACadaQuadro();
    /// Shows on the bar the records written so far.
    void AtualizaBarra();
    /// The end of a run that failed: the lines written so far are closed in the file, the link is
    /// released, and the program ends with the error report `texto`.
    [[noreturn]] void InterrompeComErro(const QString& texto);

    std::unique_ptr<Ui::frmCOLETA> ui;
    QTimer* tmrCOLETA;
    ArquivoDeExportacao arquivo_;
    QElapsedTimer desdeOsUltimosEventos_;
    qint64 linhasGravadas_ = 0;
    // The bar's Value as the run counts it; it reaches the bar before every event processing and
    // at every end, so whoever looks at the bar sees it exact, without a repaint request per
    // record.
    qint32 valorDaBarra_ = 0;
};
