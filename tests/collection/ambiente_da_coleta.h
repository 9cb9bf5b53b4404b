#pragma once
// A program folder of its own for each test of the collection, with the terminal library beside
// the program as it ships, the settings of terminal 12, and seams that record the message boxes
// and turn the end of the program into a status the test reads.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "collection/frmcoleta.h"
#include "platform/korbotao.h"
#include "platform/korprgbar.h"
#include "platform/mensagem.h"
#include "platform/programa.h"
#include "platform/tc400.h"
#include "simulador.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

struct Mensagem {
    QString texto;
    Icone icone;
};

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

class AmbienteDaColeta : public ::testing::Test {
protected:
    static constexpr qint32 kTerminal = 12;

    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
        CaminhoApp = raiz_.filePath("app") + "/";
        NumEquipamento = kTerminal;
        ASSERT_TRUE(QFile::link(QStringLiteral(TC400_BIBLIOTECA), CaminhoApp + "libtc400.so"));
        DefineMensageiro([this](const QString& texto, Icone icone) {
            mensagens_.push_back({texto, icone});
        });
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
    }

    void TearDown() override {
        janela_.reset();
        frmCONFIG::Descarrega();
        DefineFuncoesTc400(std::nullopt);
        if (Idioma != 0) {
            QFile::remove(raiz_.filePath("cfglan.ini"));
            LerIdioma();
        }
        DefineMensageiro({});
        DefineFimDoPrograma({});
        qunsetenv("TC400_PORT");
        CaminhoApp.clear();
    }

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
        std::vector<std::string> argumentos{"--number", std::to_string(kTerminal),
                                            "--listen", "127.0.0.1:0",
                                            "--store",  ArmazemDoTerminal().toStdString()};
        argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
        std::string erro;
        ASSERT_TRUE(simulador_.Inicia(argumentos, &erro)) << erro;
        qputenv("TC400_PORT", QByteArray::number(simulador_.Porta()));
        QString erroDeGravacao;
        ASSERT_TRUE(GravaConfigs(ArquivoDeConfigs(kTerminal),
                                 {TipoTcpIp, QString::fromStdString(simulador_.Host()), {}},
                                 &erroDeGravacao))
            << erroDeGravacao.toStdString();
    }

    /// Chooses a language as the main application would, then reads it as the program does.
    void EscolheIdioma(int codigo) {
        QFile arquivo(raiz_.filePath("cfglan.ini"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(QByteArray::number(codigo) + "\r\n");
        arquivo.close();
        LerIdioma();
        ASSERT_EQ(Idioma, codigo);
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

    /// Loads the window (Form_Load runs) and shows it, as the startup dispatch does.
    frmCOLETA& AbreJanela() {
        janela_ = std::make_unique<frmCOLETA>();
        janela_->show();
        return *janela_;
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

    QTemporaryDir raiz_;
    teste::Simulador simulador_;
    std::unique_ptr<frmCOLETA> janela_;
    std::vector<Mensagem> mensagens_;
};
