#pragma once
// A program folder of its own for each in-process test: CaminhoApp points into a temporary folder
// (its parent takes cfglan.ini when a test picks a language), the terminal is number 12, message
// boxes are recorded instead of shown, the end of the program is thrown as ProgramaEncerrado so
// that the test sees it, and the clock is the test's (relogio_), on which the program's pauses pass
// without waiting. The language, the seams and the globals are put back afterwards.
// Nothing here needs more than the platform and the translation: it serves on every system.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "program/mensagem.h"
#include "relogio_de_teste.h"

namespace teste {

/// A message box the program showed.
struct Mensagem {
    QString texto;
    Icone icone;
    bool operator==(const Mensagem&) const = default;
};

void PrintTo(const Mensagem& mensagem, std::ostream* saida);

class AmbienteDaPasta : public ::testing::Test {
protected:
    static constexpr qint32 kTerminal = 12;

    void SetUp() override;
    void TearDown() override;

    /// Each message box the program would show: recorded in mensagens_. A fixture may add what
    /// it sees at that moment.
    virtual void AoMostrarMensagem(const QString& texto, Icone icone);

    /// Chooses a language as the main application does (cfglan.ini beside the program folder)
    /// and has the program read it.
    void EscolheIdioma(int codigo);
    /// Where the main application puts the language file: beside the program folder.
    QString CfgLan() const { return raiz_.filePath("cfglan.ini"); }

    /// The status the program ended with while `acao` ran; nothing when it did not end. `acao`
    /// must not end the program from inside Qt's event delivery (a click, a close): the throw
    /// would cross Qt's frames. Call the handler itself, or use a death test.
    static std::optional<int> StatusDoFim(const std::function<void()>& acao);

    static void GravaBytes(const QString& caminho, const QByteArray& bytes);
    /// The file's bytes, or "(no file)".
    static QByteArray LeBytes(const QString& caminho);

    QTemporaryDir raiz_;
    std::vector<Mensagem> mensagens_;
    /// Stands at the computer's time when the test starts; a test sets it where it must.
    RelogioDeTeste relogio_;
};

}  // namespace teste
