#pragma once
// The settings window: how the terminal named on the command line is reached, TCP-IP by IP
// address or Serial by COM port, saved in the terminal's settings file. Shown, it is the window of
// the operation CONF; loaded hidden, it holds the settings for the clock push and collection
// windows and registers the terminal with the terminal library for them.

#include <QWidget>
#include <memory>

#include "terminal/configs.h"
#include "terminal/ligacaoaoterminal.h"

namespace Ui {
class frmCONFIG;
}

class frmCONFIG : public QWidget, public LigacaoAoTerminal {
    Q_OBJECT

public:
    /// The single settings window: loads it (constructs it, which runs Form_Load: list items,
    /// translation, LerConfigs) the first time, without showing it, and returns it. It stays
    /// loaded until Descarrega or the end of the program. A settings file that exists but cannot
    /// be read ends the program with the error report.
    static frmCONFIG& Carrega();
    /// Carrega for the clock push and collection windows, which read the settings at their start
    /// (LeConfiguracoes): the window, loaded for the first time, takes `lidas` instead of reading
    /// the settings file again, so the run uses what was read before its window was shown.
    static frmCONFIG& Carrega(const LeituraDeConfigs& lidas);
    /// Reads the settings file of terminal NumEquipamento, as the window's load does, without the
    /// window. A file that exists but cannot be read ends the program with the error report.
    static LeituraDeConfigs LeConfiguracoes();
    /// Unloads (destroys) the single settings window, if it is loaded.
    static void Descarrega();
    /// Whether the single settings window is loaded now.
    static bool EstaCarregado();

    /// Registers the terminal NumEquipamento with the terminal library as the settings held in the
    /// window say (Conecta).
    void Conectar() override;
    /// Releases the registration (Desconecta).
    void Desconectar() override;
    /// Fills the three fields from the settings file of terminal NumEquipamento; without a file
    /// they stay as they are. Ends the program with the error report when the file exists but
    /// cannot be read.
    void LerConfigs();

    /// "Concluir": saves the settings when the fields are right, confirms and ends the program;
    /// otherwise tells which field to fill and leaves the window open.
    void cmdCONCLUIR_Click();
    /// "Cancelar": ends the program at once, unsaved.
    void cmdCANCELAR_Click();

protected:
    /// Closing the shown window by any other means than its buttons ends the program, unsaved.
    void closeEvent(QCloseEvent* evento) override;

private:
    /// The single window, loaded with `lidas` (read from the file when there are none) if it is
    /// not loaded yet.
    static frmCONFIG& CarregaCom(const LeituraDeConfigs* lidas);
    /// Loads the window with the settings `lidas`, or read from the file when there are none.
    explicit frmCONFIG(const LeituraDeConfigs* lidas);
    ~frmCONFIG() override;

    void Form_Load(const LeituraDeConfigs* lidas);
    /// Puts settings read into the three fields; without a file they stay as they are.
    void PoeConfiguracoes(const LeituraDeConfigs& lidas);
    void cboTIPO_Click();
    /// The settings as the window holds them now: the type chosen and the two texts.
    Configuracoes Valores() const;
    bool ValidaCampos();
    void GravaConfigs();

    std::unique_ptr<Ui::frmCONFIG> ui;
};
