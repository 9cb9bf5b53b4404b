#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "collection/arquivodeexportacao.h"

namespace {

constexpr std::size_t kBytesDaEspera = ArquivoDeExportacao::kLinhasPorEscrita * kBytesDaLinha;

QString Motivo(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

}  // namespace

ArquivoDeExportacao::ArquivoDeExportacao() : espera_(new char[kBytesDaEspera]) {}

ArquivoDeExportacao::~ArquivoDeExportacao() {
    if (descritor_ >= 0) ::close(descritor_);
}

bool ArquivoDeExportacao::Abre(const QString& caminho, QString* erro) {
    if (descritor_ >= 0) ::close(descritor_);
    motivoDaFalha_.clear();
    bytesEmEspera_ = 0;
    const QByteArray nome = QFile::encodeName(caminho);
    // Read access too, to look at the file's last byte (EscreveOQueEspera); a file that may only
    // be written is still taken.
    for (const int acesso : {O_RDWR, O_WRONLY}) {
        do {
            descritor_ = ::open(nome.constData(), acesso | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        } while (descritor_ < 0 && errno == EINTR);
        if (descritor_ >= 0 || errno != EACCES) break;
    }
    if (descritor_ < 0) {
        *erro = Motivo(errno);
        return false;
    }
    return true;
}

bool ArquivoDeExportacao::Acrescenta(const LinhaDeExportacao& linha, QString* erro) {
    if (descritor_ < 0 || !motivoDaFalha_.isEmpty()) {
        *erro = descritor_ < 0 ? Motivo(EBADF) : motivoDaFalha_;
        return false;
    }
    std::memcpy(espera_.get() + bytesEmEspera_, linha.data(), kBytesDaLinha);
    bytesEmEspera_ += kBytesDaLinha;
    return bytesEmEspera_ < kBytesDaEspera || EscreveOQueEspera(erro);
}

// One write of whole lines. A regular file on a local disk takes it whole or fails; a short
// write (only when the disk fills up in the middle) is carried on from where it stopped, so the
// lines are completed if the system still takes bytes at all.
bool ArquivoDeExportacao::EscreveOQueEspera(QString* erro) {
    if (bytesEmEspera_ == 0) return true;
    // Runs in parallel each take the lock for their look at the file's end and their write: the
    // end of a write still going in must not pass for a torn line. Where the system has no such
    // lock, the write goes on without it.
    while (::flock(descritor_, LOCK_EX) != 0 && errno == EINTR) {
    }
    const bool certo = TerminaLinhaRasgada(erro) && Escreve(espera_.get(), bytesEmEspera_, erro);
    ::flock(descritor_, LOCK_UN);
    if (certo) bytesEmEspera_ = 0;
    return certo;
}

// A run killed in the middle of its write leaves the file ending inside a line (the system stops
// a large write at a page boundary for a killed process; a power cut can do the same). Lines
// glued to that piece would all be out of place for the main application, which reads by
// position: the piece is ended first, so it stands alone and every line after it is whole.
bool ArquivoDeExportacao::TerminaLinhaRasgada(QString* erro) {
    struct stat estado;
    char ultimo = '\n';
    if (::fstat(descritor_, &estado) != 0 || !S_ISREG(estado.st_mode) || estado.st_size == 0 ||
        ::pread(descritor_, &ultimo, 1, estado.st_size - 1) != 1) {
        return true;  // nothing there, or nothing that can be looked at
    }
    return ultimo == '\n' || Escreve("\r\n", 2, erro);
}

bool ArquivoDeExportacao::Escreve(const char* inicio, std::size_t falta, QString* erro) {
    while (falta > 0) {
        const ssize_t escritos = ::write(descritor_, inicio, falta);
        if (escritos < 0) {
            if (errno == EINTR) continue;
            motivoDaFalha_ = Motivo(errno);
            *erro = motivoDaFalha_;
            return false;
        }
        if (escritos == 0) {
            motivoDaFalha_ = Motivo(ENOSPC);
            *erro = motivoDaFalha_;
            return false;
        }
        inicio += escritos;
        falta -= std::size_t(escritos);
    }
    return true;
}

bool ArquivoDeExportacao::Fecha(QString* erro) {
    if (descritor_ < 0) return true;
    bool certo = motivoDaFalha_.isEmpty();
    if (!certo) *erro = motivoDaFalha_;
    if (certo) certo = EscreveOQueEspera(erro);
    if (certo && ::fsync(descritor_) != 0) {
        *erro = Motivo(errno);
        certo = false;
    }
    // close is not retried on EINTR: on Linux the descriptor is gone whatever it answers.
    if (::close(descritor_) != 0 && certo) {
        *erro = Motivo(errno);
        certo = false;
    }
    descritor_ = -1;
    bytesEmEspera_ = 0;
    return certo;
}
