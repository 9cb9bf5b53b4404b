#include <windows.h>

#include <string>

#include "sdk/busca_de_bibliotecas.h"

namespace {

// The executable's folder with its closing backslash; empty when the system does not tell it.
std::wstring PastaDoExecutavel() {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, caminho.data(), DWORD(caminho.size()));
        if (n == 0) return {};
        if (n < caminho.size()) {
            caminho.resize(n);
            break;
        }
        caminho.resize(caminho.size() * 2);
    }
    return caminho.substr(0, caminho.find_last_of(L'\\') + 1);
}

}  // namespace

void TiraAPastaAtualDaBusca() {
    // The current folder is whichever folder the main application started us in, maybe one its
    // users may write to: a tc400.dll put there, or any library that Qt or the vendor's library
    // asks for by name, would run as this program. A folder set here takes the current folder's
    // place in the search and keeps the rest: the program's folder first, the system's folders,
    // the Windows folder and PATH, where vendors' installers leave their libraries
    // (SetDefaultDllDirectories would drop PATH). The program's own folder is set rather than ""
    // (which Windows reads the same way) because wine, under which the Windows checks run, keeps
    // the current folder for "".
    ::SetDllDirectoryW(PastaDoExecutavel().c_str());
}
