#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "ponte_sistema.h"

namespace tc400::ponte {

namespace {

constexpr const char* kArquivo = "libtc400.so";

// Where the frames go: a duplicate of the standard output the program gave, once
// PreparaEntradaESaida has pointed descriptor 1 at standard error.
int saidaDosQuadros = STDOUT_FILENO;

std::string PastaDoExecutavel() {
    char caminho[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0) return {};
    const std::string executavel(caminho, std::size_t(n));
    return executavel.substr(0, executavel.rfind('/') + 1);
}

}  // namespace

// The dynamic loader never looks in the current folder.
void TiraAPastaAtualDaBusca() {}

void* AbreBiblioteca(std::string* arquivo, std::string* erro) {
    erro->clear();
    for (const std::string& candidato : {PastaDoExecutavel() + kArquivo, std::string(kArquivo)}) {
        if (void* biblioteca = ::dlopen(candidato.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            *arquivo = candidato;
            return biblioteca;
        }
        const char* motivo = ::dlerror();
        if (!erro->empty()) *erro += "; ";
        *erro += motivo != nullptr ? motivo : candidato;
    }
    return nullptr;
}

void* FuncaoDaBiblioteca(void* biblioteca, const char* nome) { return ::dlsym(biblioteca, nome); }

void PreparaEntradaESaida() {
    ::signal(SIGPIPE, SIG_IGN);
    // The library may print on standard output (a debug printf, a puts): one stray byte among the
    // frames and the program gives the bridge up. The frames keep a descriptor of their own, not
    // inherited by anything the library starts; descriptor 1 goes to standard error.
    const int quadros = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (quadros < 0) return;
    saidaDosQuadros = quadros;
    // A program started with standard error closed hands the bridge none: descriptor 1 would then
    // stay on the frames. The null device stands in for it, as descriptor 2 too, so that no file
    // or port the library opens later takes that number and receives its prints.
    if (::fcntl(STDERR_FILENO, F_GETFD) < 0) {
        const int nulo = ::open("/dev/null", O_WRONLY);
        if (nulo >= 0 && nulo != STDERR_FILENO) {
            ::dup2(nulo, STDERR_FILENO);
            ::close(nulo);
        }
    }
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nulo >= 0) {
            ::dup2(nulo, STDOUT_FILENO);
            ::close(nulo);
        }
    }
}

std::size_t LeEntrada(std::uint8_t* destino, std::size_t maximo) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, destino, maximo);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? std::size_t(n) : 0;
    }
}

bool EntradaPronta() {
    pollfd entrada{STDIN_FILENO, POLLIN, 0};
    return ::poll(&entrada, 1, 0) != 0;  // a failure too: the read that follows tells what it was
}

bool EscreveSaida(const std::uint8_t* origem, std::size_t quantos) {
    while (quantos > 0) {
        const ssize_t n = ::write(saidaDosQuadros, origem, quantos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        origem += n;
        quantos -= std::size_t(n);
    }
    return true;
}

}  // namespace tc400::ponte
