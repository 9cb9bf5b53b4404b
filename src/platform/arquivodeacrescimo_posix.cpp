#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/arquivocomum.h"
#include "platform/arquivodeacrescimo.h"

namespace {

QString Motivo(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

// O_NONBLOCK: a named pipe in the file's place must not hold the open up (it would wait for a
// reader, or a writer); it is refused right after, as every name that is no regular file is.
// O_NOCTTY: a terminal device in its place never becomes the program's.
int AbreComo(const QByteArray& nome, int modo) {
    int descritor;
    do {
        descritor = ::open(nome.constData(),
                           modo | O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (descritor < 0 && errno == EINTR);
    return descritor;
}

}  // namespace

ArquivoDeAcrescimo::~ArquivoDeAcrescimo() {
    if (alca_ >= 0) ::close(int(alca_));
}

bool ArquivoDeAcrescimo::Aberto() const { return alca_ >= 0; }

// Files here have no sharing modes: nothing holds them against an open, there is nothing to wait
// for, and anyone may rename them.
bool ArquivoDeAcrescimo::Abre(const QString& caminho, QString* erro, int /*esperaMs*/,
                              Partilha partilha) {
    if (alca_ >= 0) ::close(int(alca_));
    alca_ = -1;
    criado_ = false;
    caminho_ = caminho;
    partilha_ = partilha;
    const QByteArray nome = QFile::encodeName(caminho);
    // Read access is needed: a file that may only be written would take every line, and the
    // read-back that proves them would fail only after, every run appending the terminal's records
    // again. O_EXCL tells whether this run created the file, whose name must then reach the disk
    // too.
    int descritor = -1;
    for (int tentativa = 0; descritor < 0 && tentativa < 3; ++tentativa) {
        descritor = AbreComo(nome, 0);
        if (descritor >= 0 || errno != ENOENT) break;
        descritor = AbreComo(nome, O_CREAT | O_EXCL);
        if (descritor >= 0)
            criado_ = true;
        else if (errno != EEXIST)
            break;  // EEXIST: a parallel run created it just now
    }
    if (descritor < 0) {
        *erro = Motivo(errno);
        return false;
    }
    struct stat estado;
    const bool olhado = ::fstat(descritor, &estado) == 0;
    if (!olhado || !S_ISREG(estado.st_mode)) {
        *erro = olhado ? NaoEhArquivoComum() : Motivo(errno);
        ::close(descritor);
        return false;
    }
    // Regular files ignore the flag; cleared all the same, so writes wait as they always did.
    ::fcntl(descritor, F_SETFL, ::fcntl(descritor, F_GETFL) & ~O_NONBLOCK);
    alca_ = descritor;
    return true;
}

bool ArquivoDeAcrescimo::TentaTravar(bool* ocupada, QString* erro) {
    int resultado;
    do {
        resultado = ::flock(int(alca_), LOCK_EX | LOCK_NB);
    } while (resultado != 0 && errno == EINTR);
    *ocupada = resultado != 0 && errno == EWOULDBLOCK;
    if (resultado != 0 && !*ocupada) *erro = Motivo(errno);
    return resultado == 0;
}

void ArquivoDeAcrescimo::Destrava() { ::flock(int(alca_), LOCK_UN); }

std::optional<char> ArquivoDeAcrescimo::UltimoByte() {
    struct stat estado;
    char ultimo = 0;
    if (::fstat(int(alca_), &estado) != 0 || !S_ISREG(estado.st_mode) || estado.st_size == 0 ||
        ::pread(int(alca_), &ultimo, 1, estado.st_size - 1) != 1) {
        return std::nullopt;
    }
    return ultimo;
}

bool ArquivoDeAcrescimo::Tamanho(qint64* tamanho, QString* erro) {
    struct stat estado;
    if (::fstat(int(alca_), &estado) != 0) {
        *erro = Motivo(errno);
        return false;
    }
    *tamanho = estado.st_size;
    return true;
}

qint64 ArquivoDeAcrescimo::Le(qint64 inicio, char* destino, std::size_t tamanho, QString* erro) {
    std::size_t lidos = 0;
    while (lidos < tamanho) {
        const ssize_t parte =
            ::pread(int(alca_), destino + lidos, tamanho - lidos, off_t(inicio) + off_t(lidos));
        if (parte < 0 && errno == EINTR) continue;
        if (parte < 0) {
            *erro = Motivo(errno);
            return -1;
        }
        if (parte == 0) break;
        lidos += std::size_t(parte);
    }
    return qint64(lidos);
}

bool ArquivoDeAcrescimo::Escreve(const char* bytes, std::size_t tamanho, QString* erro) {
    while (tamanho > 0) {
        const ssize_t escritos = ::write(int(alca_), bytes, tamanho);
        if (escritos < 0 && errno == EINTR) continue;
        if (escritos <= 0) {
            *erro = Motivo(escritos < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += escritos;
        tamanho -= std::size_t(escritos);
    }
    return true;
}

bool ArquivoDeAcrescimo::Corta(qint64 tamanho, QString* erro) {
    struct stat estado;
    if (::fstat(int(alca_), &estado) != 0) {
        *erro = Motivo(errno);
        return false;
    }
    if (estado.st_size <= tamanho) return true;
    int resultado;
    do {
        resultado = ::ftruncate(int(alca_), off_t(tamanho));
    } while (resultado != 0 && errno == EINTR);
    if (resultado != 0) {
        *erro = Motivo(errno);
        return false;
    }
    return true;
}

bool ArquivoDeAcrescimo::GravaNoDisco(QString* erro) {
    if (::fsync(int(alca_)) != 0) {
        *erro = Motivo(errno);
        return false;
    }
    if (!criado_) return true;
    // A new file's name lives in its folder: without this, a power cut after the terminal erased
    // its records could take the whole file away although its lines were on disk.
    const QByteArray pasta = QFile::encodeName(QFileInfo(caminho_).absolutePath());
    const int descritor = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descritor < 0) {
        *erro = Motivo(errno);
        return false;
    }
    const bool certo = ::fsync(descritor) == 0;
    const int motivo = errno;
    ::close(descritor);
    // Some file systems cannot sync a folder (EINVAL): their names reach the disk with the data.
    if (!certo && motivo != EINVAL) {
        *erro = Motivo(motivo);
        return false;
    }
    criado_ = false;
    return true;
}

bool ArquivoDeAcrescimo::Fecha(QString* erro) {
    if (alca_ < 0) return true;
    // close is not retried on EINTR: on Linux the descriptor is gone whatever it answers.
    const bool certo = ::close(int(alca_)) == 0;
    if (!certo) *erro = Motivo(errno);
    alca_ = -1;
    return certo;
}
