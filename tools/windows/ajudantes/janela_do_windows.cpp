/* What Windows itself holds of one of the program's windows, for the black-box checks under wine:
 * the frame styles (read from the window, not from a picture of it) and the close requests a user
 * can make (the title bar's X and the system menu's Close).
 *
 *   janela_do_windows.exe estilos CAPTION   prints "sysmenu=1 caption=1 minimizebox=0 ..."
 *   janela_do_windows.exe fecha CAPTION     posts WM_CLOSE
 *   janela_do_windows.exe menu CAPTION      posts WM_SYSCOMMAND SC_CLOSE
 *
 * The window is the visible top-level window whose caption is exactly CAPTION, waited for up to
 * 60 s. Exit status 0 when found, 2 when no such window showed, 1 on a wrong call. Built with
 * MinGW-w64 (-municode: the caption arrives as UTF-16, whatever the code page). */
#include <cstdio>
#include <cwchar>
#include <windows.h>

struct Busca {
    const wchar_t* titulo;
    HWND achada;
};

static BOOL CALLBACK Compara(HWND janela, LPARAM parametro) {
    struct Busca* busca = (struct Busca*)parametro;
    wchar_t titulo[512];
    if (!IsWindowVisible(janela)) return TRUE;
    if (GetWindowTextW(janela, titulo, 512) <= 0) return TRUE;
    if (wcscmp(titulo, busca->titulo) != 0) return TRUE;
    busca->achada = janela;
    return FALSE;
}

static HWND Acha(const wchar_t* titulo) {
    struct Busca busca = {titulo, NULL};
    for (int tentativa = 0; tentativa < 600 && !busca.achada; ++tentativa) {
        EnumWindows(Compara, (LPARAM)&busca);
        if (!busca.achada) Sleep(100);
    }
    return busca.achada;
}

static int Tem(LONG_PTR estilo, LONG_PTR bits) { return (estilo & bits) == bits; }

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fwprintf(stderr, L"usage: janela_do_windows.exe estilos|fecha|menu CAPTION\n");
        return 1;
    }
    HWND janela = Acha(argv[2]);
    if (!janela) {
        fwprintf(stderr, L"no visible window with that caption\n");
        return 2;
    }
    if (wcscmp(argv[1], L"estilos") == 0) {
        const LONG_PTR estilo = GetWindowLongPtrW(janela, GWL_STYLE);
        printf("sysmenu=%d caption=%d minimizebox=%d maximizebox=%d thickframe=%d\n",
               Tem(estilo, WS_SYSMENU), Tem(estilo, WS_CAPTION), Tem(estilo, WS_MINIMIZEBOX),
               Tem(estilo, WS_MAXIMIZEBOX), Tem(estilo, WS_THICKFRAME));
    } else if (wcscmp(argv[1], L"fecha") == 0) {
        PostMessageW(janela, WM_CLOSE, 0, 0);
    } else if (wcscmp(argv[1], L"menu") == 0) {
        PostMessageW(janela, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        fwprintf(stderr, L"unknown request\n");
        return 1;
    }
    fflush(stdout);
    return 0;
}
