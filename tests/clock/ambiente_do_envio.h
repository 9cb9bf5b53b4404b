#pragma once
// A program folder of its own for each test of the clock push window, with the terminal library
// beside the program as it ships, the settings of terminal 12 pointing at a simulator on this
// machine, and seams that record the message boxes and the end of the program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "clock/frmenvio.h"
#include "platform/korbotao.h"
#include "platform/mensagem.h"
#include "platform/programa.h"
#include "simulador.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

struct Mensagem {
    QString texto;
    Icone icone;
    bool linkLigado;  // the link's state while the box was up
};

class AmbienteDoEnvio : public ::testing::Test {
protected:
    static constexpr qint32 kTerminal = 12;

    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
        CaminhoApp = raiz_.filePath("app") + "/";
        NumEquipamento = kTerminal;
        ASSERT_TRUE(QFile::link(QStringLiteral(TC400_BIBLIOTECA), CaminhoApp + "libtc400.so"));
        DefineMensageiro([this](const QString& texto, Icone icone) {
            mensagens_.push_back({texto, icone, janela_ && Link()->isEnabled()});
        });
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
    }

    void TearDown() override {
        janela_.reset();
        frmCONFIG::Descarrega();
        if (Idioma != 0) {
            QFile::remove(raiz_.filePath("cfglan.ini"));
            LerIdioma();
        }
        DefineMensageiro({});
        DefineFimDoPrograma({});
        qunsetenv("TC400_PORT");
        CaminhoApp.clear();
    }

    /// Starts the simulator as terminal 12 with `falhas` and saves settings that reach it by
    /// TCP-IP.
    void IniciaTerminal(const std::vector<std::string>& falhas = {}) {
        std::vector<std::string> argumentos{"--number", std::to_string(kTerminal), "--listen",
                                            "127.0.0.1:0"};
        argumentos.insert(argumentos.end(), falhas.begin(), falhas.end());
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

    /// Loads the window (Form_Load runs) and shows it, as the startup dispatch does.
    frmENVIO& AbreJanela() {
        janela_ = std::make_unique<frmENVIO>();
        janela_->show();
        return *janela_;
    }

    QLabel* Link() const { return janela_->findChild<QLabel*>("lnkDATA_HORA"); }
    korBOTAO* Fechar() const { return janela_->findChild<korBOTAO*>("cmdFECHAR"); }

    QTemporaryDir raiz_;
    teste::Simulador simulador_;
    std::unique_ptr<frmENVIO> janela_;
    std::vector<Mensagem> mensagens_;
};
