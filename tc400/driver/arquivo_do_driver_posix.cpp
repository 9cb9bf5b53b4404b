/*
 * Appends to a file through a descriptor held from a successful open until the destructor; written
 * bytes may stay in the system's cache until the sync.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "arquivo_do_driver.h"

struct ArquivoDoDriver::Sistema {
    int fd;
};

std::unique_ptr<ArquivoDoDriver> ArquivoDoDriver::Abre(const std::string& caminho) {
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    return std::unique_ptr<ArquivoDoDriver>(new ArquivoDoDriver(std::make_unique<Sistema>(fd)));
}

ArquivoDoDriver::ArquivoDoDriver(std::unique_ptr<Sistema> sistema) : sistema_(std::move(sistema)) {}

ArquivoDoDriver::~ArquivoDoDriver() { ::close(sistema_->fd); }

bool ArquivoDoDriver::Acrescenta(const char* bytes, std::size_t quantos) {
    while (quantos > 0) {
        // A write may take only part: if 40 of 96 bytes go, the next pass sends the other 56.
        const ssize_t escritos = ::write(sistema_->fd, bytes, quantos);
        // Interrupted before any byte went: the same bytes are tried again.
        if (escritos < 0 && errno == EINTR) continue;
        if (escritos <= 0) return false;
        bytes += escritos;
        quantos -= std::size_t(escritos);
    }
    return true;
}

bool ArquivoDoDriver::Sincroniza() { return ::fsync(sistema_->fd) == 0; }
