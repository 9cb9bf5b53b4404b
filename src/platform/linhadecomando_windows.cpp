#include <windows.h>

#include <string>

#include "platform/linhadecomando.h"

namespace {

// The program's own path as Windows may have found it on a line without quotes: the full path
// and its short (8.3) form, each also without ".exe", which Windows adds when it searches.
QStringList NomesDoPrograma() {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD tamanho = GetModuleFileNameW(nullptr, caminho.data(), DWORD(caminho.size()));
        if (tamanho == 0) return {};
        if (tamanho < caminho.size()) {
            caminho.resize(tamanho);
            break;
        }
        if (caminho.size() >= 32768) return {};  // the longest path Windows has
        caminho.resize(caminho.size() * 2);
    }
    QStringList nomes{QString::fromStdWString(caminho)};
    const DWORD precisa = GetShortPathNameW(caminho.c_str(), nullptr, 0);
    if (precisa > 0) {
        std::wstring curto(precisa, L'\0');
        const DWORD tamanho = GetShortPathNameW(caminho.c_str(), curto.data(), precisa);
        if (tamanho > 0 && tamanho < precisa) {
            curto.resize(tamanho);
            nomes << QString::fromStdWString(curto);
        }
    }
    const QStringList completos = nomes;
    for (const QString& nome : completos) {
        if (nome.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) nomes << nome.chopped(4);
    }
    return nomes;
}

}  // namespace

// argv has lost what the main application wrote between the arguments (two blanks, quotes);
// the raw command line has it.
QString TextoDosArgumentos(int, char*[]) {
    return ArgumentosDaLinhaDeComando(QString::fromWCharArray(GetCommandLineW()),
                                      NomesDoPrograma());
}
