#pragma once
// The program folder of each test of the clock push window (see ambiente_do_programa.h), with the
// terminal library beside the program as it ships; each message box also notes whether the link
// was switched on while it was up.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "ambiente_do_programa.h"
#include "clock/frmenvio.h"
#include "platform/korbotao.h"
#include "platform/mensagem.h"
#include "platform/programa.h"
#include "simulador.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

class AmbienteDoEnvio : public teste::AmbienteDoPrograma {
protected:
    void SetUp() override {
        AmbienteDoPrograma::SetUp();
        PoeBibliotecaNaPasta();
    }

    void TearDown() override {
        janela_.reset();
        AmbienteDoPrograma::TearDown();
    }

    void AoMostrarMensagem(const QString& texto, Icone icone) override {
        AmbienteDoPrograma::AoMostrarMensagem(texto, icone);
        linkLigadoNasMensagens_.push_back(janela_ && Link()->isEnabled());
    }

    /// Loads the window (Form_Load runs) and shows it, as the startup dispatch does.
    frmENVIO& AbreJanela() {
        janela_ = std::make_unique<frmENVIO>();
        janela_->show();
        return *janela_;
    }

    QLabel* Link() const { return janela_->findChild<QLabel*>("lnkDATA_HORA"); }
    korBOTAO* Fechar() const { return janela_->findChild<korBOTAO*>("cmdFECHAR"); }

    std::unique_ptr<frmENVIO> janela_;
    // For each of mensagens_, whether the link was switched on while the box was up.
    std::vector<bool> linkLigadoNasMensagens_;
};
