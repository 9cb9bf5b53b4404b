#include <windows.h>

#include <QDir>

#include "platform/arquivocomum.h"

namespace {

QString Motivo(DWORD erro) { return qt_error_string(int(erro)); }

bool LeAteOFim(HANDLE alca, qint64 limite, QByteArray* bytes, QString* erro) {
    constexpr qint64 kPedaco = 64 * 1024;
    for (;;) {
        const qint64 falta = limite < 0 ? kPedaco : qMin(kPedaco, limite - bytes->size());
        if (falta <= 0) return true;
        const qsizetype antes = bytes->size();
        bytes->resize(antes + falta);
        DWORD lidos = 0;
        const bool certo = ReadFile(alca, bytes->data() + antes, DWORD(falta), &lidos, nullptr);
        const DWORD motivo = GetLastError();
        bytes->resize(antes + qsizetype(lidos));
        if (!certo && motivo != ERROR_HANDLE_EOF) {
            *erro = Motivo(motivo);
            return false;
        }
        if (!certo || lidos == 0) return true;
    }
}

}  // namespace

std::optional<QByteArray> LeArquivoComum(const QString& caminho, qint64 limiteDeBytes,
                                         QString* erro) {
    // The sharing of Qt's own opening for reading: the main application may be writing the file.
    const std::wstring nome = QDir::toNativeSeparators(caminho).toStdWString();
    const HANDLE alca = CreateFileW(nome.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alca == INVALID_HANDLE_VALUE) {
        *erro = Motivo(GetLastError());
        return std::nullopt;
    }
    // A device (a serial port, a console) or a pipe answers to a file name too; a folder opens
    // only with backup semantics, but is refused here all the same.
    BY_HANDLE_FILE_INFORMATION informacao{};
    std::optional<QByteArray> bytes;
    if (GetFileType(alca) != FILE_TYPE_DISK) {
        *erro = NaoEhArquivoComum();
    } else if (!GetFileInformationByHandle(alca, &informacao)) {
        *erro = Motivo(GetLastError());
    } else if (informacao.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        *erro = NaoEhArquivoComum();
    } else {
        QByteArray lidos;
        if (LeAteOFim(alca, limiteDeBytes, &lidos, erro)) bytes = std::move(lidos);
    }
    CloseHandle(alca);
    return bytes;
}

bool RenomeiaSubstituindo(const QString& de, const QString& para) {
    return MoveFileExW(QDir::toNativeSeparators(de).toStdWString().c_str(),
                       QDir::toNativeSeparators(para).toStdWString().c_str(),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}
