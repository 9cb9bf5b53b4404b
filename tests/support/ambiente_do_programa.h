#pragma once
// A program folder of its own for each in-process test of the windows and the terminal link:
// CaminhoApp points into a temporary folder (its parent takes cfglan.ini when a test picks a
// language), the terminal is number 12, message boxes are recorded instead of shown, and the end
// of the program is thrown as ProgramaEncerrado so that the test sees it. Whatever a test changed
// (the settings window, the terminal library, the language, the seams) is put back afterwards.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/mensagem.h"
#include "simulador.h"

namespace teste {

/// A message box the program showed.
struct Mensagem {
    QString texto;
    Icone icone;
    bool operator==(const Mensagem&) const = default;
};

void PrintTo(const Mensagem& mensagem, std::ostream* saida);

class AmbienteDoPrograma : public ::testing::Test {
protected:
    static constexpr qint32 kTerminal = 12;

    void SetUp() override;
    void TearDown() override;

    /// Each message box the program would show: recorded in mensagens_. A fixture may add what
    /// it sees at that moment.
    virtual void AoMostrarMensagem(const QString& texto, Icone icone);

    /// Puts this build's stand-in terminal library in the program folder, as the program ships.
    void PoeBibliotecaNaPasta();
    /// Puts a copy of this build's bridge in the program folder and has the program use it
    /// (TC400_PONTE=1): a copy, so that it loads the library of this folder.
    void UsaPonte();

    /// Chooses a language as the main application does (cfglan.ini beside the program folder)
    /// and has the program read it.
    void EscolheIdioma(int codigo);
    /// Where the main application puts the language file: beside the program folder.
    QString CfgLan() const { return raiz_.filePath("cfglan.ini"); }

    /// Starts the simulator as terminal 12 listening on this machine, with the extra flags
    /// `opcoes`, and saves settings of terminal 12 that reach it by TCP-IP.
    void IniciaTerminal(const std::vector<std::string>& opcoes = {});

    /// The status the program ended with while `acao` ran; nothing when it did not end.
    static std::optional<int> StatusDoFim(const std::function<void()>& acao);

    static void GravaBytes(const QString& caminho, const QByteArray& bytes);
    /// The file's bytes, or "(no file)".
    static QByteArray LeBytes(const QString& caminho);

    QTemporaryDir raiz_;
    Simulador simulador_;
    std::vector<Mensagem> mensagens_;
};

}  // namespace teste
