#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/processo_da_ponte.h"

extern char** environ;

namespace {

// How long the bridge gets to end by itself once its input is closed.
constexpr int kEsperaPeloFimMs = 3000;

// One socket pair stands for both standard streams: a write to a bridge that died then fails
// with EPIPE (MSG_NOSIGNAL) instead of ending the program by SIGPIPE, as a pipe would.
class ProcessoPosix final : public ProcessoDaPonte {
public:
    ProcessoPosix(pid_t pid, int soquete) : pid_(pid), soquete_(soquete) {}

    ~ProcessoPosix() override {
        ::shutdown(soquete_, SHUT_WR);
        for (int i = 0; i < kEsperaPeloFimMs && pid_ > 0; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
            if (pid_ > 0) QThread::msleep(1);
        }
        Mata();
        ::close(soquete_);
    }

    bool Escreve(const std::uint8_t* bytes, std::size_t quantos) override {
        while (quantos > 0) {
            const ssize_t n = ::send(soquete_, bytes, quantos, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes += n;
            quantos -= std::size_t(n);
        }
        return true;
    }

    bool Le(std::uint8_t* destino, std::size_t quantos, const QDeadlineTimer& prazo) override {
        while (quantos > 0) {
            if (inicio_ == fim_ && !Recebe(prazo)) return false;
            const std::size_t n = std::min(quantos, fim_ - inicio_);
            std::memcpy(destino, entrada_.data() + inicio_, n);
            inicio_ += n;
            destino += n;
            quantos -= n;
        }
        return true;
    }

    void Mata() override {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    // Waits for the bridge's next bytes and takes all that came, a header and its payload
    // together as a rule: one wait and one read per answer.
    bool Recebe(const QDeadlineTimer& prazo) {
        inicio_ = fim_ = 0;
        for (;;) {
            pollfd p{soquete_, POLLIN, 0};
            const int r = ::poll(&p, 1, int(prazo.remainingTime()));
            if (r == 0) return false;  // no answer in time
            if (r < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            const ssize_t n = ::recv(soquete_, entrada_.data(), entrada_.size(), MSG_DONTWAIT);
            if (n > 0) {
                fim_ = std::size_t(n);
                return true;
            }
            if (n == 0) return false;  // the bridge ended
            if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        }
    }

    pid_t pid_;
    int soquete_;
    std::vector<std::uint8_t> entrada_ = std::vector<std::uint8_t>(64 * 1024);
    std::size_t inicio_ = 0;
    std::size_t fim_ = 0;
};

}  // namespace

std::unique_ptr<ProcessoDaPonte> ProcessoDaPonte::Inicia(const QString& programa,
                                                         const QStringList& argumentos,
                                                         QString* erro) {
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) {
        *erro = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    std::vector<std::string> textos{programa.toLocal8Bit().toStdString()};
    for (const QString& argumento : argumentos)
        textos.push_back(argumento.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (auto& texto : textos) argv.push_back(texto.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, par[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, par[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int r = ::posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(par[1]);
    if (r != 0) {
        ::close(par[0]);
        *erro = QString::fromLocal8Bit(std::strerror(r));
        return nullptr;
    }
    return std::make_unique<ProcessoPosix>(pid, par[0]);
}
