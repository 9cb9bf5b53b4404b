/*
 * Gives each in-process test a temporary program folder and points the program's globals and seams
 * at it, then puts them back. The end-of-program seam throws, and StatusDoFim turns that throw
 * into a status the test can compare. The file and language helpers need SetUp to have run first.
 */
#include "ambiente_da_pasta.h"

#include <QDir>
#include <QFile>

#include "program/programa.h"
#include "translation/idioma.h"

namespace teste {

void PrintTo(const Mensagem& mensagem, std::ostream* saida) {
    *saida << (mensagem.icone == Icone::Erro ? "[erro] " : "[informacao] ")
           << mensagem.texto.toStdString();
}

void AmbienteDaPasta::SetUp() {
    ASSERT_TRUE(raiz_.isValid());
    ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
    CaminhoApp = raiz_.filePath("app") + "/";
    NumEquipamento = kTerminal;
    DefineMensageiro(
        [this](const QString& texto, Icone icone) { AoMostrarMensagem(texto, icone); });
    DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
}

void AmbienteDaPasta::TearDown() {
    // The language file is removed before LerIdioma runs, so that the reading finds no choice left
    // over. A test that left no file and has Idioma at 0 skips the reading.
    const bool haviaIdioma = QFile::remove(CfgLan());
    if (haviaIdioma || Idioma != 0) {
        LerIdioma();  // back to Portuguese for the next test
    }
    // The messenger set in SetUp captures this, so it must not outlive the fixture.
    DefineMensageiro({});
    DefineFimDoPrograma({});
    CaminhoApp.clear();
    NumEquipamento = 0;
}

void AmbienteDaPasta::AoMostrarMensagem(const QString& texto, Icone icone) {
    mensagens_.push_back({texto, icone});
}

void AmbienteDaPasta::EscolheIdioma(int codigo) {
    GravaBytes(CfgLan(), QByteArray::number(codigo) + "\r\n");
    LerIdioma();
    ASSERT_EQ(Idioma, codigo);
}

std::optional<int> AmbienteDaPasta::StatusDoFim(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const ProgramaEncerrado& fim) {
        return fim.status;
    }
    return std::nullopt;
}

void AmbienteDaPasta::GravaBytes(const QString& caminho, const QByteArray& bytes) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
    ASSERT_EQ(arquivo.write(bytes), bytes.size()) << caminho.toStdString();
}

// An empty file gives empty bytes, which a test can tell from a missing one.
QByteArray AmbienteDaPasta::LeBytes(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        return "(no file)";
    }
    return arquivo.readAll();
}

}  // namespace teste
