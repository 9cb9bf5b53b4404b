#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "ponte_sistema.h"

namespace tc400::ponte {

namespace {

constexpr const wchar_t* kArquivo = L"tc400.dll";

// Where the frames go: a duplicate of the standard output the program gave, once
// PreparaEntradaESaida has pointed standard output itself at standard error.
HANDLE saidaDosQuadros = INVALID_HANDLE_VALUE;

// Standard error, or the null device when the program gave none.
HANDLE SaidaDeErro() {
    const HANDLE erro = ::GetStdHandle(STD_ERROR_HANDLE);
    if (erro != nullptr && erro != INVALID_HANDLE_VALUE) return erro;
    return ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
}

std::wstring PastaDoExecutavel() {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, caminho.data(), DWORD(caminho.size()));
        if (n == 0) return {};
        if (n < caminho.size()) {
            caminho.resize(n);
            break;
        }
        caminho.resize(caminho.size() * 2);
    }
    return caminho.substr(0, caminho.find_last_of(L"\\/") + 1);
}

// The system's text for `codigo`, in the system's ANSI code page, as the program reads it.
std::string Motivo(DWORD codigo) {
    char* texto = nullptr;
    const DWORD n = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, codigo, 0, reinterpret_cast<char*>(&texto), 0, nullptr);
    std::string motivo = n > 0 ? std::string(texto, n) : "error " + std::to_string(codigo);
    if (texto != nullptr) ::LocalFree(texto);
    while (!motivo.empty() && (motivo.back() == '\r' || motivo.back() == '\n')) motivo.pop_back();
    return motivo;
}

std::string Ansi(const std::wstring& texto) {
    const int n = ::WideCharToMultiByte(CP_ACP, 0, texto.c_str(), int(texto.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string ansi(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0) {
        ::WideCharToMultiByte(CP_ACP, 0, texto.c_str(), int(texto.size()), ansi.data(), n, nullptr,
                              nullptr);
    }
    return ansi;
}

}  // namespace

void TiraAPastaAtualDaBusca() {
    // A tc400.dll put in the current folder, or a library the terminal library asks for by name,
    // would otherwise run here. A folder set here takes the current folder's place in the search
    // and keeps the rest (SetDefaultDllDirectories would drop PATH); our own folder rather than
    // "", which Windows reads the same way but wine, under which the checks run, does not.
    ::SetDllDirectoryW(PastaDoExecutavel().c_str());
}

void* AbreBiblioteca(std::string* arquivo, std::string* erro) {
    erro->clear();
    for (const std::wstring& candidato : {PastaDoExecutavel() + kArquivo, std::wstring(kArquivo)}) {
        if (HMODULE biblioteca = ::LoadLibraryW(candidato.c_str())) {
            *arquivo = Ansi(candidato);
            return biblioteca;
        }
        const DWORD codigo = ::GetLastError();
        if (!erro->empty()) *erro += "; ";
        *erro += Ansi(candidato) + ": " + Motivo(codigo);
    }
    return nullptr;
}

void* FuncaoDaBiblioteca(void* biblioteca, const char* nome) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(biblioteca), nome));
}

void PreparaEntradaESaida() {
    // A pipe carries no signal: a write to a program that went away just fails.
    //
    // The library may print on standard output (a debug printf, a puts): one stray byte among the
    // frames and the program gives the bridge up. The frames keep a handle of their own; the
    // system's standard output and the C runtime's descriptor 1, from which a library's runtime
    // takes its own when it is loaded, go to standard error.
    const HANDLE processo = ::GetCurrentProcess();
    const HANDLE saida = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE quadros = nullptr;
    if (!::DuplicateHandle(processo, saida, processo, &quadros, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        saidaDosQuadros = saida;
        return;
    }
    saidaDosQuadros = quadros;
    const HANDLE erro = SaidaDeErro();
    ::SetStdHandle(STD_OUTPUT_HANDLE, erro);
    std::fflush(stdout);
    HANDLE copia = nullptr;
    int descritor = -1;
    if (::DuplicateHandle(processo, erro, processo, &copia, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        descritor = ::_open_osfhandle(reinterpret_cast<intptr_t>(copia), _O_WRONLY | _O_BINARY);
        if (descritor < 0) ::CloseHandle(copia);
    }
    // With nowhere else to go, descriptor 1 is closed rather than left on the frames.
    if (descritor < 0 || ::_dup2(descritor, 1) != 0) ::_close(1);
    if (descritor >= 0) ::_close(descritor);
}

std::size_t LeEntrada(std::uint8_t* destino, std::size_t maximo) {
    DWORD n = 0;
    const DWORD pedido = DWORD(std::min<std::size_t>(maximo, 1 << 30));
    if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), destino, pedido, &n, nullptr)) return 0;
    return n;
}

bool EntradaPronta() {
    DWORD disponiveis = 0;
    // A pipe that failed or ended is ready too: the read that follows tells what it was.
    if (!::PeekNamedPipe(::GetStdHandle(STD_INPUT_HANDLE), nullptr, 0, nullptr, &disponiveis,
                         nullptr)) {
        return true;
    }
    return disponiveis > 0;
}

bool EscreveSaida(const std::uint8_t* origem, std::size_t quantos) {
    while (quantos > 0) {
        DWORD n = 0;
        if (!::WriteFile(saidaDosQuadros, origem, DWORD(quantos), &n, nullptr) || n == 0)
            return false;
        origem += n;
        quantos -= n;
    }
    return true;
}

}  // namespace tc400::ponte
