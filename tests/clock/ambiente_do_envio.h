#pragma once
// The program folder of each test of the clock push window (see ambiente_da_janela.h); each
// message box also notes whether the link was switched on while it was up.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "ambiente_da_janela.h"
#include "clock/frmenvio.h"
#include "controls/korbotao.h"
#include "program/mensagem.h"
#include "program/programa.h"
#include "simulador.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

class AmbienteDoEnvio : public teste::AmbienteDaJanela<frmENVIO> {
protected:
    void AoMostrarMensagem(const QString& texto, Icone icone) override {
        AmbienteDoPrograma::AoMostrarMensagem(texto, icone);
        linkLigadoNasMensagens_.push_back(janela_ && Link()->isEnabled());
    }

    QLabel* Link() const { return janela_->findChild<QLabel*>("lnkDATA_HORA"); }
    korBOTAO* Fechar() const { return janela_->findChild<korBOTAO*>("cmdFECHAR"); }

    // For each of mensagens_, whether the link was switched on while the box was up.
    std::vector<bool> linkLigadoNasMensagens_;
};
