#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/arquivocomum.h"

namespace {

QString Motivo(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

// Reads into `bytes` until the file ends or `limite` bytes are there (no limit below 0).
bool LeAteOFim(int descritor, qint64 limite, QByteArray* bytes, QString* erro) {
    constexpr qint64 kPedaco = 64 * 1024;
    for (;;) {
        const qint64 falta = limite < 0 ? kPedaco : qMin(kPedaco, limite - bytes->size());
        if (falta <= 0) return true;
        const qsizetype antes = bytes->size();
        bytes->resize(antes + falta);
        const ssize_t lidos = ::read(descritor, bytes->data() + antes, std::size_t(falta));
        bytes->resize(antes + qMax<ssize_t>(lidos, 0));
        if (lidos < 0 && errno == EINTR) continue;
        if (lidos < 0) {
            *erro = Motivo(errno);
            return false;
        }
        if (lidos == 0) return true;
    }
}

}  // namespace

std::optional<QByteArray> LeArquivoComum(const QString& caminho, qint64 limiteDeBytes,
                                         QString* erro) {
    // O_NONBLOCK: opening a named pipe to read would otherwise wait for a writer, for ever.
    int descritor;
    do {
        descritor =
            ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (descritor < 0 && errno == EINTR);
    if (descritor < 0) {
        *erro = Motivo(errno);
        return std::nullopt;
    }
    struct stat estado;
    std::optional<QByteArray> bytes;
    if (::fstat(descritor, &estado) != 0) {
        *erro = Motivo(errno);
    } else if (!S_ISREG(estado.st_mode)) {
        *erro = NaoEhArquivoComum();
    } else {
        // A regular file ignores O_NONBLOCK; cleared all the same, for what the flag may mean to a
        // file system of its own.
        ::fcntl(descritor, F_SETFL, ::fcntl(descritor, F_GETFL) & ~O_NONBLOCK);
        QByteArray lidos;
        if (LeAteOFim(descritor, limiteDeBytes, &lidos, erro)) bytes = std::move(lidos);
    }
    ::close(descritor);
    return bytes;
}

bool RenomeiaSubstituindo(const QString& de, const QString& para) {
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}
