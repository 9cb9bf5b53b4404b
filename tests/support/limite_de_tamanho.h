#pragma once
// A disk that fills up, for the tests of writes that fail: the system's limit on the size of the
// files a process writes. A write that would cross it is cut short there, the next one fails
// (EFBIG), as on a disk that has no more room. In this process the signal the system sends with
// the failure is ignored, as the program's main ignores it (a test in process never runs that
// main); a program started with ComLimiteDeTamanho gets the signal at its default. Windows has no
// such limit (limite_de_tamanho_posix.cpp, _windows.cpp).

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
/// `antes`), set as a shell or a service sets it: the limit alone, in the 512-byte blocks of the
/// POSIX shell (`bytes` a multiple of 512), the signal left as the system has it, which kills a
/// program that does not ignore it itself.
inline QStringList ComLimiteDeTamanho(qint64 bytes) {
    return {"sh", "-c", "trap - XFSZ && ulimit -f \"$0\" && exec \"$@\"",
            QString::number(bytes / 512)};
}

}  // namespace teste
