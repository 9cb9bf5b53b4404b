#pragma once
// A file opened for appending at the system level: every write lands at the end of the file as it
// is at that moment, even with other processes appending to it, and runs take turns through its
// lock. The few operations the export file, the missing-text list and the journal need, one
// implementation per platform (arquivodeacrescimo_posix.cpp, _windows.cpp).
//
// Failures come back as the system's reason, for the operator.

#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

/// What other programs may do with the file while it is open here.
enum class Partilha {
    /// Read and append to it, but not delete or rename it (Windows): the export file, whose lines
    /// must reach the name the main application imports from.
    LeEAcrescenta,
    /// Rename and delete it too: the journal, which a parallel run renames to rotate it.
    Tudo,
};

class ArquivoDeAcrescimo {
public:
    ArquivoDeAcrescimo() = default;
    /// Closes the file if still open, without putting it on disk.
    ~ArquivoDeAcrescimo();
    ArquivoDeAcrescimo(const ArquivoDeAcrescimo&) = delete;
    ArquivoDeAcrescimo& operator=(const ArquivoDeAcrescimo&) = delete;

    /// How long Abre waits for a file that another program holds open without sharing writing
    /// (Windows; elsewhere files have no such sharing), trying again every kIntervaloDeTentativaMs.
    static constexpr int kEsperaPeloArquivoMs = 5000;
    static constexpr int kIntervaloDeTentativaMs = 100;

    /// Opens `caminho` for reading and appending, creating it when missing; other processes may
    /// share it as `partilha` says. False, with the system's reason, when it cannot be opened so:
    /// a file that may be written but not read among them (what was written could not be read
    /// back), and a name that leads to no regular file (a folder, a device, a named pipe), which
    /// is never waited on. A file held without sharing writing is tried again for `esperaMs`
    /// (Windows; 0 does not wait).
    bool Abre(const QString& caminho, QString* erro, int esperaMs = kEsperaPeloArquivoMs,
              Partilha partilha = Partilha::LeEAcrescenta);
    bool Aberto() const;

    /// Takes the lock that runs appending to the same file take in turns, if nobody holds it now;
    /// never waits. False with `*ocupada` set when another holder has it (a parallel run, or a
    /// reader that took it shared); false with the system's reason in `*erro` when the lock
    /// cannot be had at all (a file system without such locks, a handle the system will not
    /// lock): then nothing may be written.
    bool TentaTravar(bool* ocupada, QString* erro);
    void Destrava();

    /// TentaTravar again every `intervalo` until it has the lock or `esperaMs` have passed,
    /// calling `entreTentativas` (when given) before each pause. False with `*ocupada` set when
    /// another holder kept it all that time; false with the system's reason in `*erro` at once
    /// when the lock cannot be had at all.
    bool TravaEmAte(int esperaMs, std::chrono::milliseconds intervalo,
                    const std::function<void()>& entreTentativas, bool* ocupada, QString* erro);

    /// The file's size now; false, with the system's reason, when the system cannot tell.
    bool Tamanho(qint64* tamanho, QString* erro);

    /// Reads up to `tamanho` bytes from offset `inicio` into `destino`: how many it read, fewer
    /// when the file ends first; -1, with the system's reason, when it cannot read (a handle
    /// opened without read access among them).
    qint64 Le(qint64 inicio, char* destino, std::size_t tamanho, QString* erro);

    /// The file's last byte; nothing when the file is empty or cannot be read or looked at.
    std::optional<char> UltimoByte();

    /// Writes all `tamanho` bytes at the end of the file; a short write is carried on from where
    /// it stopped. False when the system refuses (disk full, I/O error).
    bool Escreve(const char* bytes, std::size_t tamanho, QString* erro);

    /// Cuts the file back to `tamanho` bytes when it is longer: what a failed write left past the
    /// end it started from. A file that is not longer is left alone (another program emptied it
    /// meanwhile: growing it again would add bytes no one wrote). False, with the system's
    /// reason, when the system refuses.
    bool Corta(qint64 tamanho, QString* erro);

    /// Has the system put the file's content on disk, and its name too when Abre created it.
    bool GravaNoDisco(QString* erro);

    /// Whether the name given to Abre still leads to this file: no other program deleted or
    /// renamed it, or put another file in its place, while it was open. False otherwise, with
    /// `*erro` empty; false with the system's reason in `*erro` when it cannot tell.
    bool AindaNoNome(QString* erro);

    /// Closes the file; false when the system reports a failure. Closed either way.
    bool Fecha(QString* erro);

private:
    // A file descriptor on POSIX, a HANDLE on Windows; -1 (INVALID_HANDLE_VALUE there) when closed.
    std::intptr_t alca_ = -1;
    // Whether Abre created the file: then its folder must reach the disk too.
    bool criado_ = false;
    Partilha partilha_ = Partilha::LeEAcrescenta;
    QString caminho_;
};
