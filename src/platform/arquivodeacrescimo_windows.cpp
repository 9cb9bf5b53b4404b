#include <windows.h>

#include <QDir>
#include <algorithm>

#include "platform/arquivocomum.h"
#include "platform/arquivodeacrescimo.h"

namespace {

QString Motivo(DWORD erro) { return qt_error_string(int(erro)); }

HANDLE Alca(std::intptr_t alca) { return reinterpret_cast<HANDLE>(alca); }

// Runs take turns through a lock on one byte far beyond any real end of the file: Windows locks
// are mandatory, and a lock on the lines themselves would make the main application's reads fail
// while a run writes.
constexpr DWORD kTravaAlta = 0x7fffffff;

OVERLAPPED PosicaoDaTrava() {
    OVERLAPPED posicao{};
    posicao.OffsetHigh = kTravaAlta;
    return posicao;
}

DWORD Compartilhamento(Partilha partilha) {
    const DWORD sempre = FILE_SHARE_READ | FILE_SHARE_WRITE;
    return partilha == Partilha::Tudo ? sempre | FILE_SHARE_DELETE : sempre;
}

}  // namespace

ArquivoDeAcrescimo::~ArquivoDeAcrescimo() {
    if (Aberto()) CloseHandle(Alca(alca_));
}

bool ArquivoDeAcrescimo::Aberto() const { return Alca(alca_) != INVALID_HANDLE_VALUE; }

bool ArquivoDeAcrescimo::Abre(const QString& caminho, QString* erro, int esperaMs,
                              Partilha partilha) {
    if (Aberto()) CloseHandle(Alca(alca_));
    alca_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    criado_ = false;
    caminho_ = caminho;
    partilha_ = partilha;
    const std::wstring nome = QDir::toNativeSeparators(caminho).toStdWString();
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of the file as it is
    // then, whatever other runs wrote meanwhile. Read access too: a file that may only be appended
    // to would take every line, and the read-back that proves them would fail only after. Others
    // may read and append; deleting or renaming it only where `partilha` allows (the lines of a
    // collection must reach the name the main application imports from before the terminal may
    // erase them).
    //
    // The main application may be reading the file, with a handle that does not share writing,
    // at the moment a run starts: such a read is short, so the open is tried again for a while.
    HANDLE alca = INVALID_HANDLE_VALUE;
    DWORD motivo = ERROR_SUCCESS;
    const ULONGLONG inicio = GetTickCount64();
    for (;;) {
        alca = CreateFileW(nome.c_str(), FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                           Compartilhamento(partilha), nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        motivo = GetLastError();
        const bool ocupado = motivo == ERROR_SHARING_VIOLATION || motivo == ERROR_LOCK_VIOLATION;
        if (alca != INVALID_HANDLE_VALUE || !ocupado ||
            GetTickCount64() - inicio >= ULONGLONG(qMax(esperaMs, 0))) {
            break;
        }
        Sleep(DWORD(kIntervaloDeTentativaMs));
    }
    if (alca == INVALID_HANDLE_VALUE) {
        *erro = Motivo(motivo);
        return false;
    }
    // A device (a serial port, a console) or a pipe answers to a file name too, and takes what is
    // written without keeping it; a folder opens only with backup semantics, refused all the same.
    const bool noDisco = GetFileType(alca) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION informacao{};
    const bool olhado = noDisco && GetFileInformationByHandle(alca, &informacao);
    const DWORD motivoDoOlhar = GetLastError();
    if (!olhado || (informacao.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *erro = noDisco && !olhado ? Motivo(motivoDoOlhar) : NaoEhArquivoComum();
        CloseHandle(alca);
        return false;
    }
    criado_ = motivo != ERROR_ALREADY_EXISTS;
    alca_ = reinterpret_cast<std::intptr_t>(alca);
    return true;
}

// A handle the system will not lock is a failure to report, not a reason to write without taking
// turns.
bool ArquivoDeAcrescimo::TentaTravar(bool* ocupada, QString* erro) {
    OVERLAPPED posicao = PosicaoDaTrava();
    if (LockFileEx(Alca(alca_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &posicao)) {
        *ocupada = false;
        return true;
    }
    const DWORD motivo = GetLastError();
    *ocupada = motivo == ERROR_LOCK_VIOLATION;
    if (!*ocupada) *erro = Motivo(motivo);
    return false;
}

void ArquivoDeAcrescimo::Destrava() {
    OVERLAPPED posicao = PosicaoDaTrava();
    UnlockFileEx(Alca(alca_), 0, 1, 0, &posicao);
}

std::optional<char> ArquivoDeAcrescimo::UltimoByte() {
    LARGE_INTEGER tamanho{};
    if (GetFileType(Alca(alca_)) != FILE_TYPE_DISK || !GetFileSizeEx(Alca(alca_), &tamanho) ||
        tamanho.QuadPart == 0) {
        return std::nullopt;
    }
    const ULONGLONG ultimo = ULONGLONG(tamanho.QuadPart - 1);
    OVERLAPPED posicao{};
    posicao.Offset = DWORD(ultimo & 0xffffffffu);
    posicao.OffsetHigh = DWORD(ultimo >> 32);
    char byte = 0;
    DWORD lidos = 0;
    if (!ReadFile(Alca(alca_), &byte, 1, &lidos, &posicao) || lidos != 1) return std::nullopt;
    return byte;
}

bool ArquivoDeAcrescimo::Tamanho(qint64* tamanho, QString* erro) {
    LARGE_INTEGER valor{};
    if (!GetFileSizeEx(Alca(alca_), &valor)) {
        *erro = Motivo(GetLastError());
        return false;
    }
    *tamanho = valor.QuadPart;
    return true;
}

qint64 ArquivoDeAcrescimo::Le(qint64 inicio, char* destino, std::size_t tamanho, QString* erro) {
    std::size_t lidos = 0;
    while (lidos < tamanho) {
        const ULONGLONG onde = ULONGLONG(inicio) + lidos;
        OVERLAPPED posicao{};
        posicao.Offset = DWORD(onde & 0xffffffffu);
        posicao.OffsetHigh = DWORD(onde >> 32);
        const DWORD parte = DWORD(std::min<std::size_t>(tamanho - lidos, 1u << 30));
        DWORD lidosAgora = 0;
        if (!ReadFile(Alca(alca_), destino + lidos, parte, &lidosAgora, &posicao)) {
            const DWORD motivo = GetLastError();
            if (motivo == ERROR_HANDLE_EOF) break;
            *erro = Motivo(motivo);
            return -1;
        }
        if (lidosAgora == 0) break;
        lidos += lidosAgora;
    }
    return qint64(lidos);
}

bool ArquivoDeAcrescimo::Escreve(const char* bytes, std::size_t tamanho, QString* erro) {
    while (tamanho > 0) {
        const DWORD parte = DWORD(std::min<std::size_t>(tamanho, 1u << 30));
        DWORD escritos = 0;
        if (!WriteFile(Alca(alca_), bytes, parte, &escritos, nullptr)) {
            *erro = Motivo(GetLastError());
            return false;
        }
        if (escritos == 0) {
            *erro = Motivo(ERROR_DISK_FULL);
            return false;
        }
        bytes += escritos;
        tamanho -= escritos;
    }
    return true;
}

// The run's handle may only append; the cut needs a handle that may write anywhere, on the same
// file (the name could lead elsewhere by now). A reader that holds the file without sharing
// writing makes the cut fail, and the report says so.
bool ArquivoDeAcrescimo::Corta(qint64 tamanho, QString* erro) {
    LARGE_INTEGER atual{};
    if (!GetFileSizeEx(Alca(alca_), &atual)) {
        *erro = Motivo(GetLastError());
        return false;
    }
    if (atual.QuadPart <= tamanho) return true;
    const HANDLE escrita = ReOpenFile(Alca(alca_), FILE_WRITE_DATA, Compartilhamento(partilha_), 0);
    if (escrita == INVALID_HANDLE_VALUE) {
        *erro = Motivo(GetLastError());
        return false;
    }
    FILE_END_OF_FILE_INFO fim{};
    fim.EndOfFile.QuadPart = tamanho;
    const bool certo =
        SetFileInformationByHandle(escrita, FileEndOfFileInfo, &fim, sizeof fim) != FALSE;
    const DWORD motivo = GetLastError();
    CloseHandle(escrita);
    if (!certo) *erro = Motivo(motivo);
    return certo;
}

// A new file's name reaches the disk with FlushFileBuffers on NTFS, whose journal holds the
// folder's change; flushing a folder itself needs rights an ordinary user lacks.
bool ArquivoDeAcrescimo::GravaNoDisco(QString* erro) {
    if (!FlushFileBuffers(Alca(alca_))) {
        *erro = Motivo(GetLastError());
        return false;
    }
    criado_ = false;
    return true;
}

bool ArquivoDeAcrescimo::Fecha(QString* erro) {
    if (!Aberto()) return true;
    const bool certo = CloseHandle(Alca(alca_));
    if (!certo) *erro = Motivo(GetLastError());
    alca_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    return certo;
}
