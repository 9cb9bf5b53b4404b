#include "platform/descritorespadrao.h"
#include "startup/modulo.h"

int main(int argc, char* argv[]) {
    GaranteDescritoresPadrao();
    return ProgramaPrincipal(argc, argv);
}
