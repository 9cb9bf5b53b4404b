#pragma once
// The program folder of each test of a window that talks to the terminal (see
// ambiente_do_programa.h): the terminal library lies beside the program as it ships, and the
// window is loaded and shown as the startup dispatch does, then destroyed after the test.

#include <memory>

#include "ambiente_do_programa.h"

namespace teste {

template <typename Janela>
class AmbienteDaJanela : public AmbienteDoPrograma {
protected:
    void SetUp() override {
        AmbienteDoPrograma::SetUp();
        PoeBibliotecaNaPasta();
    }

    void TearDown() override {
        janela_.reset();
        AmbienteDoPrograma::TearDown();
    }

    /// Loads the window (Form_Load runs) and shows it.
    Janela& AbreJanela() {
        janela_ = std::make_unique<Janela>();
        janela_->show();
        return *janela_;
    }

    std::unique_ptr<Janela> janela_;
};

}  // namespace teste
