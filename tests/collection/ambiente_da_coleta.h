#pragma once
// The program folder of each test of the collection window (see ambiente_da_janela.h), with the
// terminal's records in a file of its own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ambiente_da_janela.h"
#include "collection/frmcoleta.h"
#include "controls/korbotao.h"
#include "controls/korprgbar.h"
#include "program/mensagem.h"
#include "program/programa.h"
#include "sdk/tc400.h"
#include "simulador.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

/// A record as the tests give it to the terminal: person number and date-and-time text.
struct Batida {
    qint32 pessoa;
    std::string texto;
};

/// The export line the main application expects for `pessoa` at `ano-mes-dia hora:minuto`,
/// written out independently of the program's formatter (non-negative persons only).
inline std::string LinhaEsperada(qint32 pessoa, int ano, int mes, int dia, int hora, int minuto,
                                 qint32 terminal) {
    char linha[64];
    std::snprintf(linha, sizeof linha, "%020d%02d/%02d/%04d%02d:%02dE%010d", pessoa, dia, mes, ano,
                  hora, minuto, terminal);
    return linha;
}

class AmbienteDaColeta : public teste::AmbienteDaJanela<frmCOLETA> {
protected:
    /// Starts the simulator as terminal 12 holding `batidas`, with the extra flags `opcoes`, and
    /// saves settings that reach it by TCP-IP.
    void IniciaTerminal(const std::vector<Batida>& batidas,
                        const std::vector<std::string>& opcoes = {}) {
        {
            QFile armazem(ArmazemDoTerminal());
            ASSERT_TRUE(armazem.open(QIODevice::WriteOnly));
            for (const Batida& b : batidas) {
                armazem.write(QByteArray::number(b.pessoa) + ";" + b.texto.c_str() + "\n");
            }
        }
        std::vector<std::string> argumentos{"--store", ArmazemDoTerminal().toStdString()};
        argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
        AmbienteDoPrograma::IniciaTerminal(argumentos);
    }

    /// The commands the simulator served, without "listening" and the like; once the program
    /// disconnects (the simulator logs it a moment later) when `esperaDesligar`.
    std::vector<std::string> ComandosDoTerminal(bool esperaDesligar = true) {
        if (esperaDesligar) simulador_.EsperaComando("disconnect");
        std::vector<std::string> comandos;
        for (const std::string& c : simulador_.Comandos()) {
            for (const char* nome : {"connect", "download", "clear", "disconnect"}) {
                if (c.rfind(nome, 0) == 0) comandos.push_back(c);
            }
        }
        return comandos;
    }

    QString ArmazemDoTerminal() const { return raiz_.filePath("terminal12.txt"); }
    QString ArquivoDeRegistros() const { return CaminhoApp + "registros.txt"; }
    std::vector<std::string> LinhasDosRegistros() const {
        return teste::LeLinhas(ArquivoDeRegistros().toStdString());
    }

    /// What the start timer does on its tick: switches itself off and runs the collection. The
    /// end of the program comes back as its status.
    int ExecutaColeta() {
        if (!janela_) AbreJanela();
        Timer()->stop();
        try {
            janela_->RecebeBatidas();
        } catch (const ProgramaEncerrado& fim) {
            return fim.status;
        }
    }

    korPRGBAR* Barra() const { return janela_->findChild<korPRGBAR*>("prbPROGRESSO"); }
    korBOTAO* Cancelar() const { return janela_->findChild<korBOTAO*>("cmdCANCELAR"); }
    QTimer* Timer() const { return janela_->findChild<QTimer*>("tmrCOLETA"); }
};
