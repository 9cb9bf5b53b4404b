// A stand-in for the main application's hands on the export file, for the black-box checks under
// wine: it holds the file open the ways the main application may, deletes, renames or empties it,
// or reads it over and over while a run writes. Plain Win32, no Qt.
//
//   segura_arquivo segura ARQUIVO nada|leitura|leitura-escrita MS   open, say "aberto", wait, close
//   segura_arquivo apaga ARQUIVO                                     DeleteFileW
//   segura_arquivo renomeia ARQUIVO NOVO                             MoveFileExW
//   segura_arquivo esvazia ARQUIVO              empties it in place: CREATE_ALWAYS, sharing all
//   segura_arquivo le ARQUIVO LINHA MS                               reads it again and again
//
// Exit status 0 when the system did what was asked (for "le": no line of LINHA bytes in any view
// was torn or mixed with another), 2 when it refused or a line was, with the system's error code on
// standard output; 1 on misuse.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int Recusado(const char* oque) {
    std::printf("recusado %s %lu\n", oque, static_cast<unsigned long>(GetLastError()));
    return 2;
}

int Segura(const wchar_t* arquivo, const wchar_t* como, DWORD ms) {
    DWORD partilha = 0;
    if (std::wcscmp(como, L"leitura") == 0) {
        partilha = FILE_SHARE_READ;
    } else if (std::wcscmp(como, L"leitura-escrita") == 0) {
        partilha = FILE_SHARE_READ | FILE_SHARE_WRITE;
    } else if (std::wcscmp(como, L"nada") != 0) {
        return 1;
    }
    const HANDLE alca = CreateFileW(arquivo, GENERIC_READ, partilha, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alca == INVALID_HANDLE_VALUE) return Recusado("abrir");
    std::printf("aberto\n");
    std::fflush(stdout);
    Sleep(ms);
    CloseHandle(alca);
    std::printf("fechado\n");
    return 0;
}

// Each view is the whole file read from its start, as a reader that imports it would. Every line
// of `linha` bytes in it must end in CR LF where a line ends; a view that ends inside a line is
// counted apart ("a meio"): it caught a write of the run while it was going in.
int Le(const wchar_t* arquivo, std::size_t linha, DWORD ms) {
    const ULONGLONG fim = GetTickCount64() + ms;
    unsigned long vistas = 0;
    unsigned long rasgadas = 0;
    unsigned long aMeio = 0;
    std::size_t maior = 0;
    std::vector<char> bytes;
    while (GetTickCount64() < fim) {
        const HANDLE alca = CreateFileW(arquivo, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (alca == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_NOT_FOUND) continue;
            return Recusado("abrir");
        }
        bytes.clear();
        char bloco[65536];
        DWORD lidos = 0;
        while (ReadFile(alca, bloco, sizeof bloco, &lidos, nullptr) && lidos > 0) {
            bytes.insert(bytes.end(), bloco, bloco + lidos);
        }
        CloseHandle(alca);
        ++vistas;
        bool inteira = true;
        for (std::size_t fimDaLinha = linha; inteira && fimDaLinha <= bytes.size();
             fimDaLinha += linha) {
            inteira = bytes[fimDaLinha - 2] == '\r' && bytes[fimDaLinha - 1] == '\n';
        }
        if (!inteira) ++rasgadas;
        if (bytes.size() % linha != 0) ++aMeio;
        if (bytes.size() > maior) maior = bytes.size();
    }
    std::printf("vistas %lu rasgadas %lu a-meio %lu maior %zu\n", vistas, rasgadas, aMeio, maior);
    return rasgadas == 0 ? 0 : 2;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const std::wstring comando = argc > 1 ? argv[1] : L"";
    if (comando == L"segura" && argc == 5) {
        return Segura(argv[2], argv[3], DWORD(std::wcstoul(argv[4], nullptr, 10)));
    }
    if (comando == L"apaga" && argc == 3) {
        if (!DeleteFileW(argv[2])) return Recusado("apagar");
        std::printf("apagado\n");
        return 0;
    }
    if (comando == L"renomeia" && argc == 4) {
        if (!MoveFileExW(argv[2], argv[3], MOVEFILE_REPLACE_EXISTING)) return Recusado("renomear");
        std::printf("renomeado\n");
        return 0;
    }
    if (comando == L"esvazia" && argc == 3) {
        // What the C runtime's "w" mode does to a file a run holds: the run's handle shares
        // writing, so the open succeeds and the file keeps its name and identity.
        const HANDLE alca = CreateFileW(argv[2], GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (alca == INVALID_HANDLE_VALUE) return Recusado("esvaziar");
        CloseHandle(alca);
        std::printf("esvaziado\n");
        return 0;
    }
    if (comando == L"le" && argc == 5) {
        const std::size_t linha = std::wcstoul(argv[3], nullptr, 10);
        if (linha < 2) return 1;
        return Le(argv[2], linha, DWORD(std::wcstoul(argv[4], nullptr, 10)));
    }
    std::fprintf(stderr, "usage: see the head of segura_arquivo.cpp\n");
    return 1;
}
