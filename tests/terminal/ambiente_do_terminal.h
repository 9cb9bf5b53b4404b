#pragma once
// The program folder of each test of the terminal link (see ambiente_do_programa.h), and the
// settings window's controls and file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLatin1String>
#include <QString>

#include "ambiente_do_programa.h"
#include "controls/kortext.h"
#include "program/programa.h"
#include "sdk/tc400.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

using teste::Mensagem;

class AmbienteDoTerminal : public teste::AmbienteDoPrograma {
protected:
    /// The settings file of terminal 12.
    QString Arquivo(const QString& nome = QStringLiteral("config012.ini")) const {
        return CaminhoApp + nome;
    }

    template <typename Controle>
    static Controle* Achar(const char* nome) {
        Controle* controle = frmCONFIG::Carrega().findChild<Controle*>(QLatin1String(nome));
        EXPECT_NE(controle, nullptr) << nome;
        return controle;
    }
};
