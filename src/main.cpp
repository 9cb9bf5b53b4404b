#include "platform/descritorespadrao.h"
#include "sdk/busca_de_bibliotecas.h"
#include "startup/modulo.h"

int main(int argc, char* argv[]) {
    GaranteDescritoresPadrao();
    // Before Qt or the terminal library loads anything by name.
    TiraAPastaAtualDaBusca();
    return ProgramaPrincipal(argc, argv);
}
