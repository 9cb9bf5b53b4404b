#pragma once
// A disk that fills up, for the tests of writes that fail: the system's limit on the size of the
// files a process writes. A write that would cross it is cut short there, the next one fails
// (EFBIG), as on a disk that has no more room; the signal the system sends with the failure is
// ignored, as a program on a full disk gets none. Windows has no such limit
// (limite_de_tamanho_posix.cpp, _windows.cpp).

#include <QStringList>
#include <QtGlobal>
#include <memory>

namespace teste {

/// While it lives, files this process writes cannot grow past `bytes`. Files already larger may
/// not grow at all, but may be cut shorter.
class LimiteDeTamanho {
public:
    explicit LimiteDeTamanho(qint64 bytes);
    ~LimiteDeTamanho();
    LimiteDeTamanho(const LimiteDeTamanho&) = delete;
    LimiteDeTamanho& operator=(const LimiteDeTamanho&) = delete;

    /// False where the limit could not be set (always on Windows): the test cannot run there.
    bool Valido() const;

private:
    struct Antes;
    std::unique_ptr<Antes> antes_;
};

/// The same limit for a program started with these words before it (ProgramaReal::Executa's
/// `antes`): the shell ignores the signal, which the program keeps, and sets the limit, in the
/// 512-byte blocks of the POSIX shell (`bytes` a multiple of 512).
inline QStringList ComLimiteDeTamanho(qint64 bytes) {
    return {"sh", "-c", "trap '' XFSZ && ulimit -f \"$0\" && exec \"$@\"",
            QString::number(bytes / 512)};
}

}  // namespace teste
