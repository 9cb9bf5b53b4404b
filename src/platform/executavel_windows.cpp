#include <windows.h>

#include <string>

#include "platform/executavel.h"

QString ArquivoDoExecutavel() {
    // The buffer grows until the whole path fits, up to the longest path Windows has.
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD tamanho = GetModuleFileNameW(nullptr, caminho.data(), DWORD(caminho.size()));
        if (tamanho == 0) return {};
        if (tamanho < caminho.size()) {
            caminho.resize(tamanho);
            return QString::fromStdWString(caminho);
        }
        if (caminho.size() >= 32768) return {};
        caminho.resize(caminho.size() * 2);
    }
}
