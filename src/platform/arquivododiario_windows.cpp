#include <windows.h>

#include <QDir>

#include "platform/arquivododiario.h"

namespace {

// As for the export file: a lock on one byte far beyond any real end of the file, so that a
// reader of the lines is never refused by the lock of a run that writes.
constexpr DWORD kTravaAlta = 0x7fffffff;

HANDLE Alca(std::intptr_t alca) { return reinterpret_cast<HANDLE>(alca); }

std::wstring Nome(const QString& caminho) {
    return QDir::toNativeSeparators(caminho).toStdWString();
}

OVERLAPPED Posicao(qint64 onde) {
    OVERLAPPED posicao{};
    posicao.Offset = DWORD(quint64(onde) & 0xffffffffu);
    posicao.OffsetHigh = DWORD(quint64(onde) >> 32);
    return posicao;
}

}  // namespace

ArquivoDoDiario::~ArquivoDoDiario() { Fecha(); }

bool ArquivoDoDiario::Abre(const QString& caminho) {
    Fecha();
    caminho_ = caminho;
    // Every sharing, FILE_SHARE_DELETE among them: the run that rotates the journal renames it
    // while other runs hold it open. A program that holds it without sharing is not waited for.
    // FILE_WRITE_DATA: a write at the end under the lock, and a cut back there when it fails.
    const HANDLE alca =
        CreateFileW(Nome(caminho).c_str(),
                    FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alca == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION informacao{};
    if (GetFileType(alca) != FILE_TYPE_DISK || !GetFileInformationByHandle(alca, &informacao) ||
        (informacao.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(alca);
        return false;
    }
    alca_ = reinterpret_cast<std::intptr_t>(alca);
    return true;
}

Tentativa ArquivoDoDiario::TentaTravar() {
    OVERLAPPED posicao{};
    posicao.OffsetHigh = kTravaAlta;
    if (LockFileEx(Alca(alca_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &posicao)) {
        return Tentativa::Feita;
    }
    return GetLastError() == ERROR_LOCK_VIOLATION ? Tentativa::Ocupado : Tentativa::Impossivel;
}

qint64 ArquivoDoDiario::Tamanho() {
    LARGE_INTEGER valor{};
    return GetFileSizeEx(Alca(alca_), &valor) ? qint64(valor.QuadPart) : -1;
}

bool ArquivoDoDiario::AindaNoNome() {
    BY_HANDLE_FILE_INFORMATION aberto{};
    if (!GetFileInformationByHandle(Alca(alca_), &aberto)) return false;
    const HANDLE noNome = CreateFileW(Nome(caminho_).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (noNome == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION outro{};
    const bool certo = GetFileInformationByHandle(noNome, &outro);
    CloseHandle(noNome);
    return certo && aberto.nNumberOfLinks > 0 &&
           aberto.dwVolumeSerialNumber == outro.dwVolumeSerialNumber &&
           aberto.nFileIndexHigh == outro.nFileIndexHigh &&
           aberto.nFileIndexLow == outro.nFileIndexLow;
}

bool ArquivoDoDiario::Acrescenta(const QByteArray& bytes, qint64 fim) {
    // At `fim`, the end under the lock: every run writes under it, so that is the end.
    qint64 onde = fim;
    const char* resto = bytes.constData();
    DWORD falta = DWORD(bytes.size());
    while (falta > 0) {
        OVERLAPPED posicao = Posicao(onde);
        DWORD escritos = 0;
        if (!WriteFile(Alca(alca_), resto, falta, &escritos, &posicao) || escritos == 0) {
            FILE_END_OF_FILE_INFO corte{};
            corte.EndOfFile.QuadPart = fim;
            SetFileInformationByHandle(Alca(alca_), FileEndOfFileInfo, &corte, sizeof corte);
            return false;
        }
        resto += escritos;
        falta -= escritos;
        onde += escritos;
    }
    return true;
}

void ArquivoDoDiario::Fecha() {
    if (Alca(alca_) != INVALID_HANDLE_VALUE) CloseHandle(Alca(alca_));
    alca_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}

bool RenomeiaSubstituindo(const QString& de, const QString& para) {
    return MoveFileExW(Nome(de).c_str(), Nome(para).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
