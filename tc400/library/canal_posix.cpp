#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "canal.h"

namespace tc400 {

namespace {

// Milliseconds left before `prazo`, rounded up so that a wait never ends early; 0 when past.
int MilissegundosAte(Prazo prazo) {
    const auto resta = prazo - std::chrono::steady_clock::now();
    if (resta <= std::chrono::steady_clock::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(resta).count();
    return ms > 60'000'000 ? 60'000'000 : int(ms);
}

// Waits until `fd` is ready for `eventos` or `prazo` passes. False on timeout or error.
bool EsperaPronto(int fd, short eventos, Prazo prazo) {
    for (;;) {
        pollfd p{fd, eventos, 0};
        const int r = ::poll(&p, 1, MilissegundosAte(prazo));
        if (r > 0) return true;  // readiness, hang-up or error: the next read or write tells which
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

class CanalPosix final : public Canal {
public:
    CanalPosix(int fd, bool soquete) : fd_(fd), soquete_(soquete) {}
    ~CanalPosix() override { ::close(fd_); }

    long Le(std::uint8_t* destino, std::size_t maximo, Prazo prazo) override {
        for (;;) {
            const ssize_t n = ::read(fd_, destino, maximo);
            if (n > 0) return long(n);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!EsperaPronto(fd_, POLLIN, prazo)) return 0;
                continue;
            }
            return -1;  // end of the link, or the device went away
        }
    }

    bool Escreve(std::span<const std::uint8_t> bytes, Prazo prazo) override {
        while (!bytes.empty()) {
            const ssize_t n = soquete_ ? ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                       : ::write(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                bytes = bytes.subspan(std::size_t(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!EsperaPronto(fd_, POLLOUT, prazo)) return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    int fd_;
    bool soquete_;
};

}  // namespace

std::unique_ptr<Canal> Canal::AbreTcp(const char* endereco, std::uint16_t porta, Prazo prazo) {
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    // Numeric only: a name lookup could block for longer than any deadline we promise.
    dica.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* lista = nullptr;
    const std::string servico = std::to_string(porta);
    if (::getaddrinfo(endereco, servico.c_str(), &dica, &lista) != 0 || lista == nullptr) {
        return nullptr;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guarda(lista, &::freeaddrinfo);
    const int fd = ::socket(lista->ai_family, lista->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            lista->ai_protocol);
    if (fd < 0) return nullptr;
    auto canal = std::make_unique<CanalPosix>(fd, true);
    if (::connect(fd, lista->ai_addr, lista->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) return nullptr;
        if (!EsperaPronto(fd, POLLOUT, prazo)) return nullptr;
        int erro = 0;
        socklen_t tamanho = sizeof erro;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0 || erro != 0) {
            return nullptr;
        }
    }
    // Requests are small and each one is awaited: send them at once.
    const int sim = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
    return canal;
}

std::unique_ptr<Canal> Canal::AbreSerial(const std::string& dispositivo) {
    const int fd = ::open(dispositivo.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto canal = std::make_unique<CanalPosix>(fd, false);
    termios modo{};
    if (!::isatty(fd) || ::tcgetattr(fd, &modo) != 0) return nullptr;
    ::cfmakeraw(&modo);
    ::cfsetispeed(&modo, B115200);
    ::cfsetospeed(&modo, B115200);
    modo.c_cflag |= CLOCAL | CREAD;
    // VMIN 1: with no byte waiting a read says EAGAIN, as a socket does; with VMIN 0 it would
    // answer 0, which reads as the end of the link.
    modo.c_cc[VMIN] = 1;
    modo.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &modo) != 0) return nullptr;
    // Bytes left over from an earlier link would be taken for the start of an answer.
    ::tcflush(fd, TCIOFLUSH);
    return canal;
}

std::string Canal::DispositivoPadrao(std::int32_t porta) {
    return "/dev/ttyS" + std::to_string(porta - 1);
}

}  // namespace tc400
