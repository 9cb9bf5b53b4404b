#include <fcntl.h>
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
    do {
        descritor_ = ::open(nome.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (descritor_ < 0 && errno == EINTR);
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
    const char* inicio = espera_.get();
    std::size_t falta = bytesEmEspera_;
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
    bytesEmEspera_ = 0;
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
