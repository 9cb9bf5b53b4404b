#include "startup/modulo.h"

int main(int argc, char* argv[]) { return ProgramaPrincipal(argc, argv); }
