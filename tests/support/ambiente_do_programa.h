#pragma once
// The program folder of each in-process test of the windows and the terminal link (see
// ambiente_da_pasta.h), with what talking to a terminal adds: the stand-in library or the bridge
// in the folder, the terminal simulator. The settings window and the terminal library the program
// uses are put back afterwards.

#include <string>
#include <vector>

#include "ambiente_da_pasta.h"
#include "simulador.h"

namespace teste {

class AmbienteDoPrograma : public AmbienteDaPasta {
protected:
    void TearDown() override;

    /// Puts this build's stand-in terminal library in the program folder, as the program ships.
    void PoeBibliotecaNaPasta();
    /// Puts a copy of this build's bridge in the program folder and has the program use it
    /// (TC400_PONTE=1): a copy, so that it loads the library of this folder.
    void UsaPonte();

    /// Starts the simulator as terminal 12 listening on this machine, with the extra flags
    /// `opcoes`, and saves settings of terminal 12 that reach it by TCP-IP.
    void IniciaTerminal(const std::vector<std::string>& opcoes = {});

    Simulador simulador_;
};

}  // namespace teste
