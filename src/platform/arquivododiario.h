#pragma once
// The journal's file at the system level, one implementation per platform
// (arquivododiario_posix.cpp, _windows.cpp). The journal is best effort: nothing here waits for
// another program beyond the bound its caller gives, and every failure is only a false.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/tentativas.h"

class ArquivoDoDiario {
public:
    ArquivoDoDiario() = default;
    /// Closes the file, which lets its lock go.
    ~ArquivoDoDiario();
    ArquivoDoDiario(const ArquivoDoDiario&) = delete;
    ArquivoDoDiario& operator=(const ArquivoDoDiario&) = delete;

    /// Opens `caminho` for appending, creating it when missing, without waiting: a FIFO with
    /// nobody reading, a device or a file another program holds without sharing is not waited
    /// for. False for anything but a regular file. Other programs may read, append to, rename or
    /// delete the file while it is open here (the rotation renames it under parallel runs).
    bool Abre(const QString& caminho);

    /// Takes the lock the runs writing to this file take in turns, trying for at most `esperaMs`.
    bool Trava(int esperaMs);

    /// The file's size; -1 when the system cannot tell.
    qint64 Tamanho();

    /// Whether the name given to Abre still leads to this file (no other run renamed it away).
    bool AindaNoNome();

    /// Appends `bytes` to the file, which ends at `fim` (its size under the lock). A write that
    /// fails halfway is cut back to `fim`, so the file keeps ending with a whole line.
    bool Acrescenta(const QByteArray& bytes, qint64 fim);

    void Fecha();

private:
    /// Takes the lock if nobody holds it now; never waits.
    Tentativa TentaTravar();

    // A file descriptor on POSIX, a HANDLE on Windows; -1 (INVALID_HANDLE_VALUE there) when closed.
    std::intptr_t alca_ = -1;
    QString caminho_;
};

/// Gives the file `de` the name `para`, replacing any file of that name; false when the system
/// refuses.
bool RenomeiaSubstituindo(const QString& de, const QString& para);
