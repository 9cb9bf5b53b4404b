#pragma once
// The program folder of each test of a window that talks to the terminal (see
// ambiente_do_programa.h): the terminal library lies beside the program as it ships, and the
// window is loaded and shown as the startup dispatch does, then destroyed after the test.

#include <QCoreApplication>
#include <QEvent>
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

    /// Loads the window (Form_Load runs) and shows it, with its first frame painted.
    Janela& AbreJanela() {
        janela_ = std::make_unique<Janela>();
        MostraComPrimeiroQuadro();
        return *janela_;
    }

    /// Shows the loaded window and paints its first frame, with what waits for that frame (the
    /// hidden settings window), as the event loop does after the startup dispatch; no timer of
    /// the window runs meanwhile.
    void MostraComPrimeiroQuadro() {
        janela_->show();
        janela_->grab();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    std::unique_ptr<Janela> janela_;
};

}  // namespace teste
