/*
 * Runs the simulated terminal in a single thread: one poll loop serves the listening socket, up to
 * eight TCP links and an optional pseudo-terminal. Bytes read go into a link's input buffer, are
 * cut into frames, decoded and dispatched by request type; answers are queued in the link's output
 * buffer and written as the peer takes them. Descriptors do not block, so a slow peer does not
 * hold up the others. A download is served from a copy of the records made when it begins, while
 * the record store, the fault settings and the count of records sent are shared by the links.
 */
#include "simulador_servidor.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "protocolo.h"

namespace tc400 {
namespace {

using Relogio = std::chrono::steady_clock;

// Requests are not read while this much waits to go out: a peer that asks without reading
// cannot make the terminal grow without bound.
constexpr std::size_t kLimiteSaida = 4u << 20;
constexpr std::size_t kLimiteEntrada = 1u << 20;
constexpr std::size_t kBlocoDeLeitura = 64 * 1024;
// At this count the listening socket is left out of the poll, and new connections wait in the
// backlog until a link closes.
constexpr std::size_t kMaxLigacoesTcp = 8;
constexpr char kDataRuim[] = "0000-00-00 00:00:00";

// Prints local time with the milliseconds cut, not rounded: 45,999,999 ns gives .045. The flush
// matters when stdout is a pipe, where a reader would otherwise wait for a full buffer.
void Anota(const std::string& comando) {
    timespec agora{};
    ::clock_gettime(CLOCK_REALTIME, &agora);
    std::tm partes{};
    ::localtime_r(&agora.tv_sec, &partes);
    std::printf("%02d:%02d:%02d.%03ld %s\n", partes.tm_hour, partes.tm_min, partes.tm_sec,
                agora.tv_nsec / 1'000'000, comando.c_str());
    std::fflush(stdout);
}

void Avisa(const std::string& texto) {
    std::fprintf(stderr, "tc400-terminal: %s\n", texto.c_str());
}

// A download frozen at its start. Batches are cut from registros, so records added or erased
// meanwhile do not shift them. primeiro..ultimo are the store's sequence numbers for these
// records; 1..0 stands for an empty download.
struct Snapshot {
    std::uint32_t id;
    std::uint32_t total;
    std::uint32_t porLote;
    std::uint64_t primeiro;
    std::uint64_t ultimo;
    std::vector<std::uint8_t> registros;  // total records in their travelling form
};

// State of one connection. In both buffers the bytes before the matching Inicio index are done
// with, so taking from the front is just an addition, and the vectors are compacted now and then.
// Terminal closes the fd of a TCP link when the link goes; that of the serial link is mestre_ and
// outlives its sessions.
struct Link {
    Link(int fd, bool serial) : fd(fd), serial(serial) {}

    int fd;
    bool serial;
    std::vector<std::uint8_t> entrada;
    std::size_t entradaInicio = 0;
    std::vector<std::uint8_t> saida;
    std::size_t saidaInicio = 0;
    bool sessao = false;
    std::uint32_t sessaoId = 0;
    std::optional<Snapshot> download;
    bool fimDaEntrada = false;  // the peer closed its side
    bool fechar = false;        // close once everything queued is sent
    bool encerrar = false;      // close now
    bool silencio = false;      // serial line cut: deaf to all but a new handshake
    // When the request at the head of entrada may be answered under delay-ms; empty while no
    // deadline is set.
    std::optional<Relogio::time_point> prontoEm;

    std::size_t Pendente() const { return saida.size() - saidaInicio; }
};

std::string DoisDigitos(int n) {
    char texto[8];
    std::snprintf(texto, sizeof texto, "%02d", n);
    return texto;
}

class Terminal {
public:
    // With wrong-number the terminal takes the next number, 1 becoming 2; at 0x7fffffff it takes
    // the one below, since adding would overflow. opcoes and armazem are kept by reference and
    // must outlive the object.
    Terminal(const Opcoes& opcoes, Armazem& armazem)
        : opcoes_(opcoes),
          armazem_(armazem),
          meuNumero_(!opcoes.falhas.numeroErrado   ? opcoes.numero
                     : opcoes.numero == 0x7fffffff ? opcoes.numero - 1
                                                   : opcoes.numero + 1) {}

    ~Terminal() {
        for (auto& link : links_) {
            // The serial link holds the same descriptor as mestre_, closed below; closing it here
            // too would close it twice.
            if (!link->serial) ::close(link->fd);
        }
        if (escuta_ >= 0) ::close(escuta_);
        if (mestre_ >= 0) ::close(mestre_);
        if (escravo_ >= 0) ::close(escravo_);
        if (!caminhoSerial_.empty()) {
            char destino[256] = {};
            // readlink adds no NUL; the zeroed buffer with one byte held back supplies it. The
            // link is removed only while it still points to our own pseudo-terminal, as another
            // process may have replaced it.
            if (::readlink(caminhoSerial_.c_str(), destino, sizeof destino - 1) > 0 &&
                nomeEscravo_ == destino) {
                ::unlink(caminhoSerial_.c_str());
            }
        }
    }

    bool Prepara(std::string* erro) {
        if (opcoes_.escuta && !Escuta(*opcoes_.escuta, erro)) return false;
        if (opcoes_.serial && !AbreSerial(*opcoes_.serial, erro)) return false;
        return true;
    }

    // Each round rebuilds the poll list, serves the links, accepts at most one connection, then
    // drops finished links. fds[i] belongs to links_[i] and the listening socket comes last, so
    // links_ must not change size until the loop over it ends.
    void Serve(const volatile std::sig_atomic_t* parar,
               const volatile std::sig_atomic_t* semAtraso) {
        semAtraso_ = semAtraso;
        std::vector<pollfd> fds;
        while (!*parar) {
            fds.clear();
            int espera = 250;  // also how soon a stop request is seen
            const auto agora = Relogio::now();
            std::size_t tcp = 0;
            for (auto& link : links_) {
                short eventos = 0;
                if (link->Pendente() < kLimiteSaida) eventos |= POLLIN;
                if (link->Pendente() > 0) eventos |= POLLOUT;
                if (link->prontoEm && !*semAtraso_) {
                    // Rounded up so that poll does not wake just short of the deadline and spin:
                    // 40.2 ms waits 41. A deadline already past gives 0.
                    const auto ms =
                        std::chrono::ceil<std::chrono::milliseconds>(*link->prontoEm - agora)
                            .count();
                    espera = std::clamp<int>(int(std::min<long long>(ms, espera)), 0, espera);
                }
                fds.push_back({link->fd, eventos, 0});
                tcp += link->serial ? 0 : 1;
            }
            const bool aceita = escuta_ >= 0 && tcp < kMaxLigacoesTcp;
            if (aceita) fds.push_back({escuta_, POLLIN, 0});
            const int r = ::poll(fds.data(), fds.size(), espera);
            if (r < 0 && errno != EINTR) {
                Avisa(std::string("poll: ") + std::strerror(errno));
                return;
            }
            if (r < 0) continue;
            for (std::size_t i = 0; i < links_.size(); ++i) {
                Link& link = *links_[i];
                const short ocorridos = fds[i].revents;
                if (ocorridos & POLLOUT) Escreve(link);
                if (ocorridos & (POLLIN | POLLHUP | POLLERR)) Le(link);
                // Called even without events: a delayed request may have come due, or the output
                // buffer may have drained enough to resume requests already read.
                Processa(link);
                if (link.Pendente() > 0) Escreve(link);
                if (link.fechar && link.Pendente() == 0) link.encerrar = true;
                if (link.fimDaEntrada) link.encerrar = true;
            }
            if (aceita && (fds.back().revents & POLLIN)) Aceita();
            std::erase_if(links_, [this](const std::unique_ptr<Link>& link) {
                if (!link->encerrar || link->serial) return false;
                FimDeSessao(*link);
                ::close(link->fd);
                return true;
            });
        }
    }

private:
    // Splits at the last colon so that IPv6 works: "[::1]:5005" gives port 5005 and, with the
    // brackets removed, host ::1. An empty host means the wildcard address, through AI_PASSIVE.
    bool Escuta(const std::string& endereco, std::string* erro) {
        const auto doisPontos = endereco.rfind(':');
        std::string host = endereco.substr(0, doisPontos);
        const std::string porta = endereco.substr(doisPontos + 1);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
            host = host.substr(1, host.size() - 2);
        }
        addrinfo dica{};
        dica.ai_family = AF_UNSPEC;
        dica.ai_socktype = SOCK_STREAM;
        dica.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        addrinfo* lista = nullptr;
        const int r =
            ::getaddrinfo(host.empty() ? nullptr : host.c_str(), porta.c_str(), &dica, &lista);
        if (r != 0) {
            *erro = "--listen " + endereco + ": " + ::gai_strerror(r);
            return false;
        }
        std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guarda(lista, &::freeaddrinfo);
        escuta_ = ::socket(lista->ai_family, lista->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int sim = 1;
        if (escuta_ < 0 || ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim) != 0 ||
            ::bind(escuta_, lista->ai_addr, lista->ai_addrlen) != 0 || ::listen(escuta_, 16) != 0) {
            *erro = "--listen " + endereco + ": " + std::strerror(errno);
            return false;
        }
        // Asks the socket rather than repeating the option, because port 0 leaves the choice to
        // the system and the printed line must carry the real port.
        sockaddr_storage local{};
        socklen_t tamanho = sizeof local;
        char nomeHost[NI_MAXHOST];
        char nomePorta[NI_MAXSERV];
        if (::getsockname(escuta_, reinterpret_cast<sockaddr*>(&local), &tamanho) != 0 ||
            ::getnameinfo(reinterpret_cast<sockaddr*>(&local), tamanho, nomeHost, sizeof nomeHost,
                          nomePorta, sizeof nomePorta, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
            *erro = "--listen " + endereco + ": cannot tell the address listened on";
            return false;
        }
        const bool v6 = local.ss_family == AF_INET6;
        std::printf("listening %s%s%s:%s\n", v6 ? "[" : "", nomeHost, v6 ? "]" : "", nomePorta);
        std::fflush(stdout);
        return true;
    }

    bool AbreSerial(const std::string& caminho, std::string* erro) {
        // Appends the text of the current errno, which is why EEXIST is set by hand further down,
        // where no call has failed.
        auto falha = [&](const std::string& oque) {
            *erro = "--serial " + caminho + ": " + oque + ": " + std::strerror(errno);
            return false;
        };
        mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0) {
            return falha("pseudo-terminal");
        }
        const char* nome = ::ptsname(mestre_);
        if (nome == nullptr) return falha("pseudo-terminal");
        nomeEscravo_ = nome;
        // Holding the other end open keeps the line alive between two users of it; raw mode, or
        // the line discipline would echo our answers back to us as requests.
        escravo_ = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios modo{};
        if (escravo_ < 0 || ::tcgetattr(escravo_, &modo) != 0) return falha(nomeEscravo_);
        ::cfmakeraw(&modo);
        if (::tcsetattr(escravo_, TCSANOW, &modo) != 0) return falha(nomeEscravo_);
        ::fcntl(mestre_, F_SETFL, ::fcntl(mestre_, F_GETFL) | O_NONBLOCK);
        struct stat estado {};
        // lstat looks at the link itself, so a stale one pointing nowhere is found and replaced,
        // while a regular file or a device is refused and left alone.
        if (::lstat(caminho.c_str(), &estado) == 0) {
            if (!S_ISLNK(estado.st_mode)) {
                errno = EEXIST;
                return falha("exists and is no symbolic link");
            }
            ::unlink(caminho.c_str());
        }
        if (::symlink(nome, caminho.c_str()) != 0) return falha("symbolic link");
        // Recorded only once the link exists, so the destructor does not touch a path this object
        // did not create.
        caminhoSerial_ = caminho;
        links_.push_back(std::make_unique<Link>(mestre_, true));
        std::printf("serial %s\n", caminho.c_str());
        std::fflush(stdout);
        return true;
    }

    void Aceita() {
        const int fd = ::accept4(escuta_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // Turns off Nagle's algorithm, which could hold back a small answer until the previous one
        // is acknowledged.
        const int sim = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
        links_.push_back(std::make_unique<Link>(fd, false));
    }

    // Reads until the descriptor runs dry or the input limit is reached. The buffer grows by a
    // whole block before each read and is then cut to what came, so it holds received bytes alone,
    // also when read returns -1.
    void Le(Link& link) {
        for (;;) {
            if (link.entrada.size() - link.entradaInicio >= kLimiteEntrada) return;
            const std::size_t fim = link.entrada.size();
            link.entrada.resize(fim + kBlocoDeLeitura);
            const ssize_t n = ::read(link.fd, link.entrada.data() + fim, kBlocoDeLeitura);
            link.entrada.resize(fim + std::size_t(std::max<ssize_t>(n, 0)));
            if (n > 0) {
                if (std::size_t(n) < kBlocoDeLeitura) return;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // End of a TCP link, or a reset. The serial line has no end while we hold it.
            if (!link.serial) link.fimDaEntrada = true;
            return;
        }
    }

    // Sends as much as the kernel takes and keeps the rest for the next POLLOUT. On a hard error a
    // TCP link is marked for closing, while the serial line drops its queued output and stays
    // open.
    void Escreve(Link& link) {
        while (link.Pendente() > 0) {
            const std::uint8_t* dados = link.saida.data() + link.saidaInicio;
            const ssize_t n = link.serial ? ::write(link.fd, dados, link.Pendente())
                                          : ::send(link.fd, dados, link.Pendente(), MSG_NOSIGNAL);
            if (n > 0) {
                link.saidaInicio += std::size_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (link.serial) {
                link.saida.clear();
                link.saidaInicio = 0;
            } else {
                link.encerrar = true;
            }
            return;
        }
        if (link.Pendente() == 0) {
            link.saida.clear();
            link.saidaInicio = 0;
        } else if (link.saidaInicio >= kLimiteSaida) {
            link.saida.erase(link.saida.begin(),
                             link.saida.begin() + std::ptrdiff_t(link.saidaInicio));
            link.saidaInicio = 0;
        }
    }

    // Handles complete frames until input runs out, output reaches its limit or the link is
    // ending; what stays in entrada is taken up on a later round. Compaction waits until after the
    // loop, because bytes is a view into entrada.
    void Processa(Link& link) {
        while (!link.encerrar && !link.fechar && link.Pendente() < kLimiteSaida) {
            const std::span<const std::uint8_t> bytes(link.entrada.data() + link.entradaInicio,
                                                      link.entrada.size() - link.entradaInicio);
            if (bytes.empty()) break;
            const Leitura leitura = LeQuadro(bytes, kMaxCargaPedido);
            if (leitura.estado == EstadoLeitura::Incompleto) break;
            if (leitura.estado == EstadoLeitura::Invalido) {
                Ruim(link, leitura.motivo);
                if (!link.serial) break;
                // Find the next place a frame could start.
                const auto proximo = std::find(bytes.begin() + 1, bytes.end(), kMagia0);
                link.entradaInicio += std::size_t(proximo - bytes.begin());
                continue;
            }
            // The frame stays in entrada until its deadline, set when it reaches the head of the
            // input. The reset gives the next request a delay of its own: with delay-ms=100, two
            // that arrive together are answered after about 100 and 200 ms.
            if (opcoes_.falhas.atrasoMs > 0 && !*semAtraso_) {
                const auto agora = Relogio::now();
                if (!link.prontoEm) {
                    link.prontoEm = agora + std::chrono::milliseconds(opcoes_.falhas.atrasoMs);
                }
                if (agora < *link.prontoEm) break;
                link.prontoEm.reset();
            }
            link.entradaInicio += leitura.tamanho;
            Atende(link, leitura.quadro);
        }
        if (link.entradaInicio == link.entrada.size()) {
            link.entrada.clear();
            link.entradaInicio = 0;
        } else if (link.entradaInicio >= kLimiteEntrada / 2) {
            link.entrada.erase(link.entrada.begin(),
                               link.entrada.begin() + std::ptrdiff_t(link.entradaInicio));
            link.entradaInicio = 0;
        }
    }

    // Used for bytes that form no frame and for frames whose content cannot be decoded. encerrar
    // closes a TCP link without waiting for queued answers to drain.
    void Ruim(Link& link, const std::string& motivo) {
        Avisa(std::string(link.serial ? "serial line" : "TCP link") + ": bad frame (" + motivo +
              "), " + (link.serial ? "session ended" : "link closed"));
        FimDeSessao(link);
        if (!link.serial) link.encerrar = true;
    }

    // Can be called repeatedly: "disconnect" is logged just for an open session. Dropping the
    // snapshot makes later batch requests be refused until a new download starts.
    void FimDeSessao(Link& link) {
        if (link.sessao) Anota("disconnect");
        link.sessao = false;
        link.download.reset();
    }

    void Responde(Link& link, const Resposta& resposta) {
        EscreveResposta(link.saida, meuNumero_, resposta);
    }

    // The order of the checks matters. A muted serial line ignores all but a handshake, goodbye
    // included. Goodbye needs neither the right number nor a session; the other requests need the
    // right number and, except for the handshake, an open session.
    void Atende(Link& link, const Quadro& quadro) {
        const auto pedido = DecodificaPedido(quadro);
        if (!pedido) {
            Ruim(link, "unknown request, or wrong size or values");
            return;
        }
        const bool ola = std::holds_alternative<PedidoOla>(*pedido);
        if (link.silencio && !ola) return;
        if (std::holds_alternative<PedidoTchau>(*pedido)) {
            FimDeSessao(link);
            if (!link.serial) link.fechar = true;
            return;
        }
        // This is how wrong-number makes registration fail: a terminal configured as 1 has become
        // 2, so a handshake addressed to 1 is refused.
        if (quadro.terminal != meuNumero_) {
            Responde(link, RespostaRecusa{MotivoRecusa::OutroTerminal});
            return;
        }
        if (ola) {
            FimDeSessao(link);
            // Answers still queued for a former user of the serial line go out whole before this
            // one: the library skips them, where a frame cut short would garble the handshake.
            link.silencio = false;
            link.sessao = true;
            // Drawn anew at each handshake; Apaga compares it to refuse a clear that names another
            // session.
            link.sessaoId = aleatorio_();
            Anota("connect");
            Responde(link, RespostaOla{link.sessaoId});
            return;
        }
        if (!link.sessao) {
            Responde(link, RespostaRecusa{MotivoRecusa::SemSessao});
            return;
        }
        if (const auto* data = std::get_if<PedidoData>(&*pedido)) {
            const std::string texto = std::to_string(data->ano) + "-" + DoisDigitos(data->mes) +
                                      "-" + DoisDigitos(data->dia);
            const bool recusa = opcoes_.falhas.recusaData;
            Anota("setdate " + texto + (recusa ? " refused" : ""));
            if (recusa) {
                Responde(link, RespostaRecusa{MotivoRecusa::Recusado});
            } else {
                Responde(link, RespostaData{});
            }
        } else if (const auto* hora = std::get_if<PedidoHora>(&*pedido)) {
            const std::string texto = DoisDigitos(hora->hora) + ":" + DoisDigitos(hora->minuto) +
                                      ":" + DoisDigitos(hora->segundo);
            const bool recusa = opcoes_.falhas.recusaHora;
            Anota("settime " + texto + (recusa ? " refused" : ""));
            if (recusa) {
                Responde(link, RespostaRecusa{MotivoRecusa::Recusado});
            } else {
                Responde(link, RespostaHora{});
            }
        } else if (std::holds_alternative<PedidoDownload>(*pedido)) {
            IniciaDownload(link);
        } else if (const auto* lote = std::get_if<PedidoLote>(&*pedido)) {
            EnviaLote(link, *lote);
        } else if (const auto* apaga = std::get_if<PedidoApaga>(&*pedido)) {
            Apaga(link, *apaga);
        }
    }

    void IniciaDownload(Link& link) {
        const auto& batidas = armazem_.Batidas();
        // The 1 and 0 are primeiro and ultimo of an empty range, kept when there are no records.
        // total is capped and ultimo comes from the last record copied, so a clear of this range
        // spares those beyond the cap.
        Snapshot s{proximoDownload_++,
                   std::uint32_t(std::min<std::size_t>(batidas.size(), kMaxRegistrosPorDownload)),
                   opcoes_.porLote,
                   1,
                   0,
                   {}};
        if (s.total > 0) {
            s.primeiro = batidas.front().sequencia;
            s.ultimo = batidas[s.total - 1].sequencia;
        }
        s.registros.reserve(std::size_t(s.total) * kBytesRegistroNoFio);
        const auto& falhas = opcoes_.falhas;
        for (std::uint32_t i = 0; i < s.total; ++i) {
            const Batida& b = batidas[i];
            std::array<char, kBytesTexto> texto{};
            std::size_t tamanho = b.tamanho;
            std::memcpy(texto.data(), b.texto.data(), tamanho);
            if (falhas.dataRuimEm && *falhas.dataRuimEm == i + 1u) {
                tamanho = sizeof kDataRuim - 1;
                std::memcpy(texto.data(), kDataRuim, tamanho);
            }
            // Comes after the bad date so that both faults can combine: the replaced text is
            // padded as well.
            if (falhas.textoCheio) {
                std::fill(texto.begin() + std::ptrdiff_t(tamanho), texto.end(), ' ');
                tamanho = kBytesTexto;
            }
            EscreveRegistroNoFio(s.registros, b.pessoa,
                                 std::span<const char>(texto.data(), tamanho));
        }
        Anota("download " + std::to_string(s.total));
        Responde(link, RespostaDownload{s.id, s.total, s.porLote, s.primeiro, s.ultimo});
        link.download = std::move(s);
        // Added after the copy, so these get sequence numbers above ultimo, and a clear of
        // primeiro..ultimo leaves them in the store.
        if (!opcoes_.adicionarDuranteDownload.empty()) {
            for (const auto& [pessoa, texto] : opcoes_.adicionarDuranteDownload) {
                armazem_.Acrescenta(pessoa, texto);
            }
            Grava();
        }
    }

    // Any index inside the link's current download is accepted, in any order and more than once,
    // so a peer can ask again for a batch.
    void EnviaLote(Link& link, const PedidoLote& pedido) {
        const Snapshot* s = link.download ? &*link.download : nullptr;
        if (s == nullptr || pedido.download != s->id ||
            pedido.indice >= LotesDoDownload(s->total, s->porLote)) {
            Responde(link, RespostaRecusa{MotivoRecusa::ForaDeOrdem});
            return;
        }
        const std::uint32_t quantidade = RegistrosNoLote(s->total, s->porLote, pedido.indice);
        // Position in records, not bytes: with porLote 100, indice 2 starts at record 200 of the
        // copy, counting from 0.
        const std::size_t primeiro = std::size_t(pedido.indice) * s->porLote;
        const std::size_t antes = link.saida.size();
        Responde(link, RespostaLote{s->id, pedido.indice, quantidade,
                                    std::span<const std::uint8_t>(
                                        s->registros.data() + primeiro * kBytesRegistroNoFio,
                                        std::size_t(quantidade) * kBytesRegistroNoFio)});
        const auto& corta = opcoes_.falhas.cortaApos;
        // registrosEnviados_ counts across links and downloads. With drop-after=150 and 100 sent,
        // a second batch of 100 gives vao 50, so the answer just queued is cut to its headers and
        // 50 records. Up to the cut the count never exceeds *corta, so the subtraction cannot
        // wrap.
        if (corta && !jaCortou_ && registrosEnviados_ + quantidade >= *corta) {
            const std::uint64_t vao = *corta - registrosEnviados_;
            if (vao < quantidade) {
                link.saida.resize(antes + kBytesCabecalho + kBytesCabecalhoLote +
                                  std::size_t(vao) * kBytesRegistroNoFio);
            }
            jaCortou_ = true;
            Avisa("cutting the link after " + std::to_string(*corta) + " records (drop-after)");
            // Resets link.download, so s dangles from here on and must not be used.
            FimDeSessao(link);
            // fechar lets the shortened batch go out before closing; the serial line stays open
            // and goes deaf instead.
            if (link.serial) {
                link.silencio = true;
            } else {
                link.fechar = true;
            }
        }
        registrosEnviados_ += quantidade;
    }

    // A request for zero records passes without comparing session numbers, erases nothing and is
    // answered with 0. Otherwise it must name the current session, so a clear left over from an
    // earlier one is refused. The store is saved before the answer is queued.
    void Apaga(Link& link, const PedidoApaga& pedido) {
        if (pedido.quantidade > 0 && pedido.sessao != link.sessaoId) {
            Responde(link, RespostaRecusa{MotivoRecusa::Recusado});
            return;
        }
        const std::uint64_t apagadas =
            pedido.quantidade > 0 ? armazem_.ApagaFaixa(pedido.primeiro, pedido.ultimo) : 0;
        if (apagadas > 0) Grava();
        Anota("clear " + std::to_string(apagadas));
        Responde(link, RespostaApagados{std::uint32_t(apagadas)});
    }

    // A failed save is reported, and the terminal goes on with the records in memory.
    void Grava() {
        std::string erro;
        if (!armazem_.Grava(&erro)) Avisa("records not saved: " + erro);
    }

    const Opcoes& opcoes_;
    // Set once a test has had what it needed the late answers for: delay-ms no longer applies.
    const volatile std::sig_atomic_t* semAtraso_ = nullptr;
    Armazem& armazem_;
    const std::int32_t meuNumero_;
    int escuta_ = -1;
    int mestre_ = -1;
    int escravo_ = -1;
    std::string nomeEscravo_;
    std::string caminhoSerial_;
    std::vector<std::unique_ptr<Link>> links_;
    std::mt19937 aleatorio_{std::random_device{}()};
    std::uint32_t proximoDownload_ = 1;
    std::uint64_t registrosEnviados_ = 0;
    bool jaCortou_ = false;
};

}  // namespace

// Blocks until *parar becomes nonzero or poll fails. False means that setup failed, with *erro
// filled. On return the destructor closes the descriptors and removes the serial link.
bool ServeTerminal(const Opcoes& opcoes, Armazem& armazem, const volatile std::sig_atomic_t* parar,
                   const volatile std::sig_atomic_t* semAtraso, std::string* erro) {
    Terminal terminal(opcoes, armazem);
    if (!terminal.Prepara(erro)) return false;
    terminal.Serve(parar, semAtraso);
    return true;
}

}  // namespace tc400
