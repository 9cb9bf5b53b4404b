#include "startup/modulo.h"

#include <QApplication>

int ProgramaPrincipal(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return 0;
}
