#include <windows.h>

#include "platform/linhadecomando.h"

// argv has lost what the main application wrote between the arguments (two blanks, quotes);
// the raw command line has it.
QString TextoDosArgumentos(int, char*[]) {
    return ArgumentosDaLinhaDeComando(QString::fromWCharArray(GetCommandLineW()));
}
