#include "ligacao.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tc400 {

namespace {

constexpr std::size_t kBlocoDeLeitura = 64 * 1024;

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

}  // namespace

Ligacao::Ligacao(int fd, bool soquete) : fd_(fd), soquete_(soquete) {
    entrada_.resize(kMaxCargaResposta + kBytesCabecalho + kBytesCauda + kBlocoDeLeitura);
}

Ligacao::~Ligacao() { ::close(fd_); }

bool Ligacao::Falha() {
    falhou_ = true;
    return false;
}

std::unique_ptr<Ligacao> Ligacao::AbreTcp(const char* endereco, std::uint16_t porta, Prazo prazo) {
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
    std::unique_ptr<Ligacao> ligacao(new Ligacao(fd, true));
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
    return ligacao;
}

std::unique_ptr<Ligacao> Ligacao::AbreSerial(const std::string& dispositivo) {
    const int fd = ::open(dispositivo.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::unique_ptr<Ligacao> ligacao(new Ligacao(fd, false));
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
    return ligacao;
}

bool Ligacao::Envia(std::span<const std::uint8_t> bytes, Prazo prazo) {
    if (falhou_) return false;
    while (!bytes.empty()) {
        const ssize_t n = soquete_ ? ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                   : ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(std::size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!EsperaPronto(fd_, POLLOUT, prazo)) return Falha();
        } else {
            return Falha();
        }
    }
    return true;
}

bool Ligacao::DescartaAteSilencio(std::chrono::milliseconds silencio, Prazo prazo) {
    inicio_ = fim_ = 0;
    for (;;) {
        const auto quieto = std::chrono::steady_clock::now() + silencio;
        if (quieto > prazo) return Falha();
        if (!EsperaPronto(fd_, POLLIN, quieto)) return !falhou_;
        const ssize_t n = ::read(fd_, entrada_.data(), entrada_.size());
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return Falha();
        }
    }
}

std::optional<Quadro> Ligacao::Recebe(Prazo prazo, bool ressincroniza) {
    if (falhou_) return std::nullopt;
    // The frame handed out last time is done with: its bytes may move now.
    if (inicio_ == fim_) {
        inicio_ = fim_ = 0;
    } else if (entrada_.size() - fim_ < kBlocoDeLeitura) {
        std::memmove(entrada_.data(), entrada_.data() + inicio_, fim_ - inicio_);
        fim_ -= inicio_;
        inicio_ = 0;
    }
    for (;;) {
        const Leitura leitura =
            LeQuadro(std::span<const std::uint8_t>(entrada_.data() + inicio_, fim_ - inicio_),
                     kMaxCargaResposta);
        if (leitura.estado == EstadoLeitura::Completo) {
            inicio_ += leitura.tamanho;
            return leitura.quadro;
        }
        if (leitura.estado == EstadoLeitura::Invalido) {
            if (!ressincroniza) {
                Falha();
                return std::nullopt;
            }
            const auto* inicio = entrada_.data() + inicio_;
            const auto* fim = entrada_.data() + fim_;
            inicio_ = std::size_t(std::find(inicio + 1, fim, kMagia0) - entrada_.data());
            continue;
        }
        if (entrada_.size() - fim_ < kBlocoDeLeitura) {
            // Room for the largest frame plus one read always exists once compacted.
            std::memmove(entrada_.data(), entrada_.data() + inicio_, fim_ - inicio_);
            fim_ -= inicio_;
            inicio_ = 0;
        }
        const ssize_t n = ::read(fd_, entrada_.data() + fim_, entrada_.size() - fim_);
        if (n > 0) {
            fim_ += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!EsperaPronto(fd_, POLLIN, prazo)) {
                Falha();
                return std::nullopt;
            }
        } else {
            Falha();  // end of the link, or the device went away
            return std::nullopt;
        }
    }
}

}  // namespace tc400
