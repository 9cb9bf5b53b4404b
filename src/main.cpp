#include "platform/descritorespadrao.h"
#include "platform/sinais.h"
#include "sdk/busca_de_bibliotecas.h"
#include "startup/modulo.h"

int main(int argc, char* argv[]) {
    // Before anything writes: a refused write is then a failure to report, not a death.
    RecusaEscritasSemMorrer();
    GaranteDescritoresPadrao();
    // Before Qt or the terminal library loads anything by name.
    TiraAPastaAtualDaBusca();
    return ProgramaPrincipal(argc, argv);
}
