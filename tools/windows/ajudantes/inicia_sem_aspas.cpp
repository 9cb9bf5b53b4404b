// Starts a program the way a careless caller does, with a command line whose program path,
// blanks and all, stands without quotes:
//
//   inicia_sem_aspas PROGRAMA ARGUMENTOS...    runs "PROGRAMA ARGUMENTOS..." and waits for it
//
// PROGRAMA may be relative to the current folder, which the program started inherits, as the
// main application may write it from its own folder.
//
// Windows, given no application name, finds such a program by cutting the line at each blank in
// turn until a file of that name (with ".exe" added) exists, and hands the line on as written.
// wine finds it the same way but puts quotes around the path it found, so this helper does the
// finding itself and gives CreateProcessW the program found as the application name: the program
// then gets the line exactly as written from GetCommandLineW, as on Windows. Exit status: the
// program's, or 125 when it could not be started. Plain Win32, no Qt.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool Existe(const std::wstring& caminho) {
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY);
}

// The program Windows would run for `linha`: its text up to a blank, the shortest first.
std::wstring ProgramaDaLinha(const std::wstring& linha) {
    for (std::size_t fim = linha.find(L' ');; fim = linha.find(L' ', fim + 1)) {
        std::wstring nome = linha.substr(0, fim);
        if (Existe(nome + L".exe")) return nome + L".exe";
        if (Existe(nome)) return nome;
        if (fim == std::wstring::npos) return {};
    }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: inicia_sem_aspas PROGRAMA ARGUMENTOS...\n");
        return 125;
    }
    std::wstring linha = argv[1];
    for (int i = 2; i < argc; ++i) {
        linha += L' ';
        linha += argv[i];
    }
    const std::wstring programa = ProgramaDaLinha(linha);
    if (programa.empty()) {
        std::fprintf(stderr, "no program found in the line\n");
        return 125;
    }
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo{};
    if (!CreateProcessW(programa.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &inicio, &processo)) {
        std::fprintf(stderr, "CreateProcessW failed: %lu\n",
                     static_cast<unsigned long>(GetLastError()));
        return 125;
    }
    WaitForSingleObject(processo.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(processo.hProcess, &status);
    CloseHandle(processo.hThread);
    CloseHandle(processo.hProcess);
    return int(status);
}
