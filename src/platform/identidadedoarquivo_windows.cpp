#include <windows.h>

#include <QDir>

#include "platform/identidadedoarquivo.h"

namespace {

std::optional<IdentidadeDoArquivo> Identidade(HANDLE alca, QString* erro) {
    BY_HANDLE_FILE_INFORMATION informacao{};
    if (!GetFileInformationByHandle(alca, &informacao)) {
        *erro = qt_error_string(int(GetLastError()));
        return std::nullopt;
    }
    return IdentidadeDoArquivo{
        informacao.dwVolumeSerialNumber,
        (quint64(informacao.nFileIndexHigh) << 32) | informacao.nFileIndexLow,
        informacao.nNumberOfLinks};
}

}  // namespace

std::optional<IdentidadeDoArquivo> IdentidadeDoNome(const QString& caminho, QString* erro) {
    // No access asked and every sharing allowed: this only asks which file the name leads to, and
    // must not stand in the way of whoever holds it. Backup semantics: a folder answers too.
    const std::wstring nome = QDir::toNativeSeparators(caminho).toStdWString();
    const HANDLE alca =
        CreateFileW(nome.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (alca == INVALID_HANDLE_VALUE) {
        const DWORD motivo = GetLastError();
        if (motivo != ERROR_FILE_NOT_FOUND && motivo != ERROR_PATH_NOT_FOUND) {
            *erro = qt_error_string(int(motivo));
        }
        return std::nullopt;
    }
    auto identidade = Identidade(alca, erro);
    CloseHandle(alca);
    return identidade;
}

std::optional<IdentidadeDoArquivo> IdentidadeDaAlca(std::intptr_t alca, QString* erro) {
    return Identidade(reinterpret_cast<HANDLE>(alca), erro);
}
