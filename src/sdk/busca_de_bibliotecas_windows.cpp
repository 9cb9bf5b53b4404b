#include <windows.h>

#include "platform/executavel.h"
#include "sdk/busca_de_bibliotecas.h"

void TiraAPastaAtualDaBusca() {
    // The current folder is whichever folder the main application started us in, maybe one its
    // users may write to: a tc400.dll put there, or any library that Qt or the vendor's library
    // asks for by name, would run as this program. A folder set here takes the current folder's
    // place in the search and keeps the rest: the program's folder first, the system's folders,
    // the Windows folder and PATH, where vendors' installers leave their libraries
    // (SetDefaultDllDirectories would drop PATH). The program's own folder is set rather than ""
    // (which Windows reads the same way) because wine, under which the Windows checks run, keeps
    // the current folder for "".
    ::SetDllDirectoryW(PastaDoExecutavel().toStdWString().c_str());
}
