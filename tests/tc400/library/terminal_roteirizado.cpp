/*
 * Plays the terminal's side of a link from a background thread. The constructor opens a loopback
 * listener and starts that thread, which serves a single connection, cuts the incoming bytes into
 * frames and sends the prepared answers in order. The destructor raises a stop flag and joins the
 * thread before it closes the listening socket.
 */
#include "terminal_roteirizado.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "protocolo.h"

namespace teste {

TerminalRoteirizado::TerminalRoteirizado(std::vector<std::vector<std::uint8_t>> roteiro)
    : roteiro_(std::move(roteiro)) {
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    ::listen(escuta_, 4);
    ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    // The address was bound with port 0, so the kernel chose a free one; getsockname wrote it back
    // in network byte order.
    porta_ = ntohs(endereco.sin_port);
    servidor_ = std::thread([this] { Serve(); });
}

TerminalRoteirizado::~TerminalRoteirizado() {
    // Both loops in Serve poll for at most 50 ms, so they see the flag even when nothing arrives.
    parar_ = true;
    servidor_.join();
    ::close(escuta_);
}

void TerminalRoteirizado::Serve() {
    pollfd p{escuta_, POLLIN, 0};
    while (!parar_ && ::poll(&p, 1, 50) <= 0) {
    }
    if (parar_) return;
    const int fd = ::accept(escuta_, nullptr, nullptr);
    if (fd < 0) return;
    std::vector<std::uint8_t> entrada;
    std::size_t proximo = 0;
    while (!parar_) {
        pollfd q{fd, POLLIN, 0};
        if (::poll(&q, 1, 50) <= 0) continue;
        std::uint8_t bloco[4096];
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n <= 0) break;
        entrada.insert(entrada.end(), bloco, bloco + n);
        // One read may bring several frames or part of one. Whole frames are consumed here; an
        // unfinished or invalid one stays at the front of the buffer.
        for (;;) {
            const auto leitura = tc400::LeQuadro(entrada, tc400::kMaxCargaPedido);
            if (leitura.estado != tc400::EstadoLeitura::Completo) break;
            entrada.erase(entrada.begin(), entrada.begin() + std::ptrdiff_t(leitura.tamanho));
            ++pedidos_;
            if (proximo < roteiro_.size()) {
                const auto& resposta = roteiro_[proximo++];
                ::send(fd, resposta.data(), resposta.size(), MSG_NOSIGNAL);
            }
        }
    }
    ::close(fd);
}

}  // namespace teste
