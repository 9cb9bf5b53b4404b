// Presses Enter on the message box of one program on an X server, as the operator answers it:
//
//   responde_caixa PID TITLE
//
// The key is sent to that program's visible window named TITLE (found by its _NET_WM_PID) and to
// no other, whatever has the focus: the tests of one test program share a server, and a key typed
// into the focused window (xdotool does so when the target has the focus) lands in whichever box
// took the focus last. Exit status 0 once the key went, 1 while there is no such window yet, 2
// when the server or the arguments are wrong.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A window that goes away between finding it and sending to it is not a failure of the test's:
// the next try finds none.
int IgnoraErro(Display*, XErrorEvent*) { return 0; }

long PidDaJanela(Display* tela, Window janela, Atom pidAtom) {
    Atom tipo = None;
    int formato = 0;
    unsigned long itens = 0, resto = 0;
    unsigned char* dados = nullptr;
    long pid = -1;
    if (XGetWindowProperty(tela, janela, pidAtom, 0, 1, False, XA_CARDINAL, &tipo, &formato, &itens,
                           &resto, &dados) == Success &&
        tipo == XA_CARDINAL && formato == 32 && itens == 1) {
        pid = *reinterpret_cast<long*>(dados);
    }
    if (dados != nullptr) XFree(dados);
    return pid;
}

bool EhACaixa(Display* tela, Window janela, long pid, const char* titulo, Atom pidAtom) {
    XWindowAttributes atributos;
    if (!XGetWindowAttributes(tela, janela, &atributos) || atributos.map_state != IsViewable) {
        return false;
    }
    if (PidDaJanela(tela, janela, pidAtom) != pid) return false;
    char* nome = nullptr;
    const bool mesmoNome = XFetchName(tela, janela, &nome) && std::strcmp(nome, titulo) == 0;
    if (nome != nullptr) XFree(nome);
    return mesmoNome;
}

// Depth first from `janela`: the program's top-level windows are the root's children without a
// window manager, and lower down with one.
Window Procura(Display* tela, Window janela, long pid, const char* titulo, Atom pidAtom) {
    Window raiz = 0, pai = 0, *filhos = nullptr;
    unsigned int quantos = 0;
    if (!XQueryTree(tela, janela, &raiz, &pai, &filhos, &quantos)) return 0;
    std::vector<Window> lista(filhos, filhos + quantos);
    if (filhos != nullptr) XFree(filhos);
    for (Window filho : lista) {
        if (EhACaixa(tela, filho, pid, titulo, pidAtom)) return filho;
        if (Window achada = Procura(tela, filho, pid, titulo, pidAtom)) return achada;
    }
    return 0;
}

void EnviaTecla(Display* tela, Window janela, unsigned int tecla, int tipo) {
    XKeyEvent evento{};
    evento.type = tipo;
    evento.display = tela;
    evento.window = janela;
    evento.root = DefaultRootWindow(tela);
    evento.subwindow = None;
    evento.time = CurrentTime;
    evento.same_screen = True;
    evento.keycode = tecla;
    XSendEvent(tela, janela, True, tipo == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&evento));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: responde_caixa PID TITLE\n");
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    Display* tela = XOpenDisplay(nullptr);
    if (tela == nullptr) {
        std::fprintf(stderr, "responde_caixa: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoraErro);
    const Atom pidAtom = XInternAtom(tela, "_NET_WM_PID", False);
    const Window caixa = Procura(tela, DefaultRootWindow(tela), pid, argv[2], pidAtom);
    if (caixa == 0) {
        XCloseDisplay(tela);
        return 1;
    }
    const unsigned int enter = XKeysymToKeycode(tela, XK_Return);
    EnviaTecla(tela, caixa, enter, KeyPress);
    EnviaTecla(tela, caixa, enter, KeyRelease);
    XSync(tela, False);
    XCloseDisplay(tela);
    return 0;
}
