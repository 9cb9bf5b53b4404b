#pragma once
// The program folder of each test of the translation (see ambiente_da_pasta.h). Nothing may be
// shown and the program may not end: each test checks the seams stayed unused.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ambiente_da_pasta.h"
#include "program/programa.h"
#include "translation/idioma.h"
#include "translation/listadefaltantes.h"

class AmbienteDeTraducao : public teste::AmbienteDaPasta {
protected:
    void TearDown() override {
        EXPECT_TRUE(mensagens_.empty()) << ::testing::PrintToString(mensagens_);
        AmbienteDaPasta::TearDown();
    }

    /// Writes cfglan.ini beside the program folder with exactly these bytes.
    void GravaCfglan(const QByteArray& bytes) { GravaBytes(CfgLan(), bytes); }

    /// The missing-text list's bytes, or "(no file)".
    QByteArray ListaDeFaltantes() const { return LeBytes(CaminhoDaListaDeFaltantes()); }
};
