#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/processo_da_ponte.h"

namespace {

// How long the bridge gets to end by itself once its input is closed.
constexpr int kEsperaPeloFimMs = 3000;

// One socket pair stands for both standard streams: a write to a bridge that died then fails
// with EPIPE (MSG_NOSIGNAL) instead of ending the program by SIGPIPE, as a pipe would.
class ProcessoPosix final : public ProcessoDaPonte {
public:
    ProcessoPosix(pid_t pid, int soquete) : pid_(pid), soquete_(soquete) {}

    ~ProcessoPosix() override {
        // Its input ends, and so does any write of a bridge still fetching ahead for a run that
        // no longer reads.
        ::shutdown(soquete_, SHUT_RDWR);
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
            // No answer in time; only once the deadline has passed, as the caller tells a bridge
            // that did not answer from one that ended by it.
            if (r == 0 && prazo.hasExpired()) return false;
            if (r == 0) continue;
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
    // Where the child tells why it could not run the bridge; a successful exec closes it.
    int aviso[2];
    if (::pipe2(aviso, O_CLOEXEC) != 0) {
        *erro = QString::fromLocal8Bit(std::strerror(errno));
        ::close(par[0]);
        ::close(par[1]);
        return nullptr;
    }
    // Everything the child needs is made before the fork: between fork and exec it may only call
    // what is safe in a copy of a threaded process.
    std::vector<std::string> textos{programa.toLocal8Bit().toStdString()};
    for (const QString& argumento : argumentos)
        textos.push_back(argumento.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (auto& texto : textos) argv.push_back(texto.data());
    argv.push_back(nullptr);
    const pid_t programaPid = ::getpid();

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The main application may kill the program in the middle of a call: the bridge, still
        // inside the library, must not outlive it holding the serial port or the link. The
        // request holds across exec; a program that died before it was made is seen at once.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == programaPid &&
            ::dup2(par[1], STDIN_FILENO) >= 0 && ::dup2(par[1], STDOUT_FILENO) >= 0) {
            ::execvp(argv[0], argv.data());
        }
        const int motivo = errno;
        [[maybe_unused]] const ssize_t n = ::write(aviso[1], &motivo, sizeof motivo);
        ::_exit(127);
    }
    const int falhaDoFork = errno;
    ::close(par[1]);
    ::close(aviso[1]);
    if (pid < 0) {
        ::close(aviso[0]);
        ::close(par[0]);
        *erro = QString::fromLocal8Bit(std::strerror(falhaDoFork));
        return nullptr;
    }
    int motivo = 0;
    ssize_t n;
    while ((n = ::read(aviso[0], &motivo, sizeof motivo)) < 0 && errno == EINTR) {
    }
    ::close(aviso[0]);
    if (n == sizeof motivo) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(par[0]);
        *erro = QString::fromLocal8Bit(std::strerror(motivo));
        return nullptr;
    }
    return std::make_unique<ProcessoPosix>(pid, par[0]);
}
