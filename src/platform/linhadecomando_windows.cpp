#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/linhadecomando.h"

namespace {

// A path the system gives in a buffer of the caller's: grown until the whole path fits.
template <typename Funcao>
std::wstring CaminhoDoSistema(Funcao pede) {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD tamanho = pede(caminho.data(), DWORD(caminho.size()));
        if (tamanho == 0) return {};
        if (tamanho < caminho.size()) {
            caminho.resize(tamanho);
            return caminho;
        }
        if (caminho.size() >= 32768) return {};  // the longest path Windows has
        caminho.resize(std::max<std::size_t>(tamanho, caminho.size() * 2));
    }
}

struct Identidade {
    DWORD volume;
    DWORD indiceAlto;
    DWORD indiceBaixo;
    bool operator==(const Identidade&) const = default;
};

// Which file a path names, whatever the form of its name.
std::optional<Identidade> IdentidadeDe(const std::wstring& caminho) {
    const HANDLE arquivo =
        CreateFileW(caminho.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION informacao{};
    const bool achou = GetFileInformationByHandle(arquivo, &informacao);
    CloseHandle(arquivo);
    if (!achou) return std::nullopt;
    return Identidade{informacao.dwVolumeSerialNumber, informacao.nFileIndexHigh,
                      informacao.nFileIndexLow};
}

}  // namespace

// argv has lost what the main application wrote between the arguments (two blanks, quotes);
// the raw command line has it. A path in it is the program's own file when it names the
// module's file: by its name (any letter case, as NTFS), or else by the file's identity, which
// also holds for the short (8.3) form of the name and any other path to the same file.
QString TextoDosArgumentos(int, char*[]) {
    const std::wstring modulo = CaminhoDoSistema([](wchar_t* destino, DWORD tamanho) {
        return GetModuleFileNameW(nullptr, destino, tamanho);
    });
    const std::wstring pastaAtual = CaminhoDoSistema(
        [](wchar_t* destino, DWORD tamanho) { return GetCurrentDirectoryW(tamanho, destino); });
    const QString nomeDoModulo = QString::fromStdWString(modulo);
    const auto identidadeDoModulo = modulo.empty() ? std::nullopt : IdentidadeDe(modulo);
    const NomeiaOPrograma ehOPrograma = [&](const QString& caminho) {
        if (caminho.compare(nomeDoModulo, Qt::CaseInsensitive) == 0) return true;
        return identidadeDoModulo && IdentidadeDe(caminho.toStdWString()) == identidadeDoModulo;
    };
    return ArgumentosDaLinhaDeComando(QString::fromWCharArray(GetCommandLineW()),
                                      QString::fromStdWString(pastaAtual), ehOPrograma);
}
