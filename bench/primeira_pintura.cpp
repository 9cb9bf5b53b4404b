// primeira-pintura: starts a program on the X display in $DISPLAY and measures, from outside, how
// long it takes from the start of the process to the first frame of its window on the screen,
// then how much memory it held at its peak.
//
//   primeira-pintura [--depois MS] [--prazo MS] -- PROGRAM [ARGUMENTS...]
//
// The clock starts just before fork(). A top-level window being mapped (MapNotify on the root) is
// not yet a painted window: on a display whose root is black and whose windows have no background
// of their own (Qt's), the window shows black until the program has put its first frame there.
// So from the map on, a small block at the window's top left is read back every half millisecond
// until some pixel in it is not black: that is the first paint. The block is background in every
// window measured. After the paint the program is given --depois milliseconds (default 200) to
// settle, is ended with SIGTERM unless it ended by itself, and wait4() gives its peak resident set
// (ru_maxrss, the figure /usr/bin/time -v reports), with the processor time it used in all
// (user and system), which a busy machine inflates less than the time on the clock.
//
// bench/mede.py runs it on each window and on janela-nua's floors, in turns, and judges each
// window's first paint against its fonts floor.
//
// Prints one line: "mapa_ms M pintura_ms P pico_kib K cpu_ms C fim exit:N|signal:N", or on
// failure a line on standard error and exit status 1 (the program ended or the deadline passed
// with no paint).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kLadoDoBloco = 8;

double AgoraMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// X errors (a window gone between the map and the read) are expected and answered by the caller.
int IgnoraErro(Display*, XErrorEvent*) { return 0; }

bool BlocoPintado(Display* tela, Window janela) {
    XWindowAttributes atributos{};
    if (!XGetWindowAttributes(tela, janela, &atributos) || atributos.map_state != IsViewable) {
        return false;
    }
    const int largura = std::min(kLadoDoBloco, atributos.width);
    const int altura = std::min(kLadoDoBloco, atributos.height);
    XImage* imagem =
        XGetImage(tela, janela, 0, 0, unsigned(largura), unsigned(altura), AllPlanes, ZPixmap);
    if (imagem == nullptr) return false;
    bool pintado = false;
    for (int y = 0; y < altura && !pintado; ++y) {
        for (int x = 0; x < largura && !pintado; ++x) {
            pintado = (XGetPixel(imagem, x, y) & 0xFFFFFF) != 0;
        }
    }
    XDestroyImage(imagem);
    return pintado;
}

struct Fim {
    bool terminou = false;
    int status = 0;
    long picoKib = 0;
    double cpuMs = 0;
};

// Reaps the child when it has ended (without waiting unless `espera`).
void Colhe(pid_t filho, bool espera, Fim* fim) {
    if (fim->terminou) return;
    int status = 0;
    rusage uso{};
    const pid_t r = wait4(filho, &status, espera ? 0 : WNOHANG, &uso);
    if (r == filho) {
        fim->terminou = true;
        fim->status = status;
        fim->picoKib = uso.ru_maxrss;
        const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
        fim->cpuMs = ms(uso.ru_utime) + ms(uso.ru_stime);
    }
}

std::string TextoDoFim(const Fim& fim) {
    if (WIFSIGNALED(fim.status)) return "signal:" + std::to_string(WTERMSIG(fim.status));
    return "exit:" + std::to_string(WEXITSTATUS(fim.status));
}

}  // namespace

int main(int argc, char* argv[]) {
    double depoisMs = 200;
    double prazoMs = 10000;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--depois" && i + 1 < argc) {
            depoisMs = std::atof(argv[++i]);
        } else if (a == "--prazo" && i + 1 < argc) {
            prazoMs = std::atof(argv[++i]);
        } else if (a == "--") {
            ++i;
            break;
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr,
                     "usage: primeira-pintura [--depois MS] [--prazo MS] -- PROGRAM [ARGS...]\n");
        return 2;
    }

    Display* tela = XOpenDisplay(nullptr);
    if (tela == nullptr) {
        std::fprintf(stderr, "primeira-pintura: cannot open the display \"%s\"\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    XSetErrorHandler(IgnoraErro);
    const int conexao = ConnectionNumber(tela);
    fcntl(conexao, F_SETFD, FD_CLOEXEC);
    const Window raiz = DefaultRootWindow(tela);
    XSelectInput(tela, raiz, SubstructureNotifyMask);
    XSync(tela, True);

    const double inicio = AgoraMs();
    const pid_t filho = fork();
    if (filho < 0) {
        std::perror("primeira-pintura: fork");
        return 1;
    }
    if (filho == 0) {
        execvp(argv[i], argv + i);
        std::fprintf(stderr, "primeira-pintura: cannot run %s: %s\n", argv[i],
                     std::strerror(errno));
        _exit(127);
    }

    Fim fim;
    Window janela = 0;
    double mapaMs = -1;
    double pinturaMs = -1;
    const double prazo = inicio + prazoMs;
    while (pinturaMs < 0 && !fim.terminou && AgoraMs() < prazo) {
        while (janela == 0 && XPending(tela) > 0) {
            XEvent evento;
            XNextEvent(tela, &evento);
            if (evento.type == MapNotify && evento.xmap.event == raiz &&
                !evento.xmap.override_redirect) {
                janela = evento.xmap.window;
                mapaMs = AgoraMs() - inicio;
            }
        }
        if (janela != 0) {
            if (BlocoPintado(tela, janela)) {
                pinturaMs = AgoraMs() - inicio;
                break;
            }
            usleep(500);
        } else {
            pollfd espera{conexao, POLLIN, 0};
            poll(&espera, 1, 5);
        }
        Colhe(filho, false, &fim);
    }

    if (pinturaMs >= 0) {
        const double ate = AgoraMs() + depoisMs;
        while (!fim.terminou && AgoraMs() < ate) {
            usleep(2000);
            Colhe(filho, false, &fim);
        }
    }
    if (!fim.terminou) {
        kill(filho, SIGTERM);
        Colhe(filho, true, &fim);
    }
    XCloseDisplay(tela);

    if (pinturaMs < 0) {
        std::fprintf(stderr, "primeira-pintura: %s showed no painted window (%s, %s)\n", argv[i],
                     janela == 0 ? "no window mapped" : "mapped, never painted",
                     fim.terminou ? ("ended " + TextoDoFim(fim)).c_str() : "deadline passed");
        return 1;
    }
    std::printf("mapa_ms %.2f pintura_ms %.2f pico_kib %ld cpu_ms %.1f fim %s\n", mapaMs, pinturaMs,
                fim.picoKib, fim.cpuMs, TextoDoFim(fim).c_str());
    return 0;
}
