#pragma once
// A program folder of its own for each test: CaminhoApp points into a temporary folder whose
// parent holds the language file. Nothing may be shown and the program may not end: the seams
// record both, and each test checks they stayed unused.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/mensagem.h"
#include "platform/programa.h"
#include "translation/idioma.h"
#include "translation/listadefaltantes.h"

class AmbienteDeTraducao : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
        CaminhoApp = raiz_.filePath("app") + "/";
        DefineMensageiro([this](const QString& texto, Icone) { mensagens_ << texto; });
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
    }

    void TearDown() override {
        EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join(" | ").toStdString();
        QFile::remove(raiz_.filePath("cfglan.ini"));
        LerIdioma();  // back to Portuguese for the next test
        DefineMensageiro({});
        DefineFimDoPrograma({});
        CaminhoApp.clear();
    }

    /// Writes cfglan.ini beside the program folder with exactly these bytes.
    void GravaCfglan(const QByteArray& bytes) {
        QFile arquivo(raiz_.filePath("cfglan.ini"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_EQ(arquivo.write(bytes), bytes.size());
    }

    /// Chooses a language as the main application would, then reads it as the program does.
    void EscolheIdioma(int codigo) {
        GravaCfglan(QByteArray::number(codigo) + "\r\n");
        LerIdioma();
        ASSERT_EQ(Idioma, codigo);
    }

    /// The missing-text list's bytes, or "(no file)".
    QByteArray ListaDeFaltantes() const {
        QFile arquivo(CaminhoDaListaDeFaltantes());
        if (!arquivo.open(QIODevice::ReadOnly)) {
            return "(no file)";
        }
        return arquivo.readAll();
    }

    QTemporaryDir raiz_;
    QStringList mensagens_;
};
