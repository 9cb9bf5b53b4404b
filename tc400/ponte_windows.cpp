/*
 * Loads the library and moves raw bytes over standard input and output with direct Win32 calls.
 * AbreBiblioteca tries the executable's folder first and then the bare name, and gathers the
 * reason of each failure through Ansi and Motivo. The handle it returns is what FuncaoDaBiblioteca
 * needs to look up a function. Reads may come back short, while writes go on until all bytes are
 * out or one fails.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "ponte_sistema.h"

namespace tc400::ponte {

namespace {

constexpr const wchar_t* kArquivo = L"tc400.dll";

std::wstring PastaDoExecutavel() {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and n equals the buffer size, so only n below it means a
        // whole path; otherwise the buffer doubles, from 260 to 520 and on.
        const DWORD n = ::GetModuleFileNameW(nullptr, caminho.data(), DWORD(caminho.size()));
        if (n == 0) return {};
        if (n < caminho.size()) {
            caminho.resize(n);
            break;
        }
        caminho.resize(caminho.size() * 2);
    }
    // Keeps the trailing separator; with none found, npos + 1 wraps to 0 and the folder is empty.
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

void* AbreBiblioteca(std::string* arquivo, std::string* erro) {
    erro->clear();
    for (const std::wstring& candidato : {PastaDoExecutavel() + kArquivo, std::wstring(kArquivo)}) {
        if (HMODULE biblioteca = ::LoadLibraryW(candidato.c_str())) {
            *arquivo = Ansi(candidato);
            return biblioteca;
        }
        // Read before Ansi and Motivo run, since their own system calls could replace the error
        // code.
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
}

std::size_t LeEntrada(std::uint8_t* destino, std::size_t maximo) {
    DWORD n = 0;
    const DWORD pedido = DWORD(std::min<std::size_t>(maximo, 1 << 30));
    if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), destino, pedido, &n, nullptr)) return 0;
    return n;
}

bool EscreveSaida(const std::uint8_t* origem, std::size_t quantos) {
    const HANDLE saida = ::GetStdHandle(STD_OUTPUT_HANDLE);
    while (quantos > 0) {
        DWORD n = 0;
        // A pipe may take only part; a write of 0 bytes counts as a failure, or the loop might
        // never end.
        if (!::WriteFile(saida, origem, DWORD(quantos), &n, nullptr) || n == 0) return false;
        origem += n;
        quantos -= n;
    }
    return true;
}

}  // namespace tc400::ponte
