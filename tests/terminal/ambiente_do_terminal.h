#pragma once
// A program folder of its own for each test of the terminal link: CaminhoApp points into a
// temporary folder (its parent holds cfglan.ini when a test picks a language), the terminal is
// number 12, message boxes are recorded instead of shown, and the end of the program is thrown as
// ProgramaEncerrado so the test sees it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <utility>

#include "platform/kortext.h"
#include "platform/mensagem.h"
#include "platform/programa.h"
#include "platform/tc400.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

struct Mensagem {
    QString texto;
    Icone icone;
    bool operator==(const Mensagem&) const = default;
};

inline void PrintTo(const Mensagem& m, std::ostream* saida) {
    *saida << (m.icone == Icone::Erro ? "[erro] " : "[informacao] ") << m.texto.toStdString();
}

class AmbienteDoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
        CaminhoApp = raiz_.filePath("app") + "/";
        NumEquipamento = 12;
        DefineMensageiro([this](const QString& texto, Icone icone) {
            mensagens_.push_back({texto, icone});
        });
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
    }

    void TearDown() override {
        frmCONFIG::Descarrega();
        DefineFuncoesTc400(std::nullopt);
        if (QFile::exists(raiz_.filePath("cfglan.ini"))) {
            QFile::remove(raiz_.filePath("cfglan.ini"));
            LerIdioma();  // back to Portuguese
        }
        DefineMensageiro({});
        DefineFimDoPrograma({});
        CaminhoApp.clear();
        NumEquipamento = 0;
    }

    /// The status the program ended with while `acao` ran; nothing when it did not end.
    static std::optional<int> StatusDoFim(const std::function<void()>& acao) {
        try {
            acao();
        } catch (const ProgramaEncerrado& fim) {
            return fim.status;
        }
        return std::nullopt;
    }

    /// The settings file of terminal 12.
    QString Arquivo(const QString& nome = QStringLiteral("config012.ini")) const {
        return CaminhoApp + nome;
    }

    static void GravaBytes(const QString& caminho, const QByteArray& bytes) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_EQ(arquivo.write(bytes), bytes.size());
    }

    /// The file's bytes, or "(no file)".
    static QByteArray LeBytes(const QString& caminho) {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            return "(no file)";
        }
        return arquivo.readAll();
    }

    /// Chooses a language as the main application does (cfglan.ini beside the program folder)
    /// and has the program read it.
    void EscolheIdioma(int codigo) {
        GravaBytes(raiz_.filePath("cfglan.ini"), QByteArray::number(codigo) + "\r\n");
        LerIdioma();
        ASSERT_EQ(Idioma, codigo);
    }

    template <typename Controle>
    static Controle* Achar(const char* nome) {
        Controle* controle = frmCONFIG::Carrega().findChild<Controle*>(QLatin1String(nome));
        EXPECT_NE(controle, nullptr) << nome;
        return controle;
    }

    QTemporaryDir raiz_;
    std::vector<Mensagem> mensagens_;
};
