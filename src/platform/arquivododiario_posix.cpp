/*
 * Keeps the journal's file on POSIX through one descriptor, `alca_`, which Abre sets and the other
 * methods use. Acrescenta relies on the caller holding the lock from Trava and passing the size
 * read under it. The flock belongs to the open file, so Fecha, which Abre and the destructor also
 * run, lets it go.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

#include "platform/arquivododiario.h"

ArquivoDoDiario::~ArquivoDoDiario() { Fecha(); }

bool ArquivoDoDiario::Abre(const QString& caminho) {
    Fecha();
    caminho_ = caminho;
    // O_NONBLOCK: a FIFO of that name with nobody reading fails at once (ENXIO) instead of
    // holding the run until a reader comes; O_NOCTTY: a terminal device never becomes ours.
    int descritor;
    do {
        descritor = ::open(QFile::encodeName(caminho).constData(),
                           O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (descritor < 0 && errno == EINTR);
    if (descritor < 0) return false;
    struct stat estado;
    if (::fstat(descritor, &estado) != 0 || !S_ISREG(estado.st_mode)) {
        ::close(descritor);
        return false;
    }
    // Set only once the file proved regular; after a refusal it stays -1, as Fecha left it.
    alca_ = descritor;
    return true;
}

Tentativa ArquivoDoDiario::TentaTravar() {
    int resultado;
    do {
        resultado = ::flock(int(alca_), LOCK_EX | LOCK_NB);
    } while (resultado != 0 && errno == EINTR);
    if (resultado == 0) return Tentativa::Feita;
    return errno == EWOULDBLOCK ? Tentativa::Ocupado : Tentativa::Impossivel;
}

qint64 ArquivoDoDiario::Tamanho() {
    struct stat estado;
    return ::fstat(int(alca_), &estado) == 0 ? qint64(estado.st_size) : -1;
}

bool ArquivoDoDiario::AindaNoNome() {
    struct stat aberto;
    struct stat noNome;
    // Device and inode together identify a file: once a rotation renames this one, the name gives
    // another inode or none, hence false.
    return ::fstat(int(alca_), &aberto) == 0 &&
           ::stat(QFile::encodeName(caminho_).constData(), &noNome) == 0 && aberto.st_nlink > 0 &&
           aberto.st_dev == noNome.st_dev && aberto.st_ino == noNome.st_ino;
}

bool ArquivoDoDiario::Acrescenta(const QByteArray& bytes, qint64 fim) {
    const char* resto = bytes.constData();
    std::size_t falta = std::size_t(bytes.size());
    while (falta > 0) {
        const ssize_t escritos = ::write(int(alca_), resto, falta);
        if (escritos < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin. With `fim` 100 and 30 of 50 bytes
        // written, the cut takes the file from 130 back to 100.
        if (escritos <= 0) {
            // The lock is held: nobody else wrote after `fim`.
            while (::ftruncate(int(alca_), off_t(fim)) != 0 && errno == EINTR) {
            }
            return false;
        }
        resto += escritos;
        falta -= std::size_t(escritos);
    }
    return true;
}

void ArquivoDoDiario::Fecha() {
    if (alca_ >= 0) ::close(int(alca_));
    // Lets Fecha run again without closing a descriptor number since reused elsewhere.
    alca_ = -1;
}

bool RenomeiaSubstituindo(const QString& de, const QString& para) {
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}
