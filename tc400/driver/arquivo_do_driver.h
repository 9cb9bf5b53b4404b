#pragma once
// The one file tc400-driver writes with --write: bytes appended at its end and put on disk once,
// as the program's export file is, with nothing else around them. One file per platform
// (arquivo_do_driver_posix.cpp, arquivo_do_driver_windows.cpp).

#include <cstddef>
#include <memory>
#include <string>

class ArquivoDoDriver {
public:
    /// Opens `caminho` for appending, creating it; nothing when the system refuses.
    static std::unique_ptr<ArquivoDoDriver> Abre(const std::string& caminho);
    ~ArquivoDoDriver();

    /// Appends all `quantos` bytes. False when the system wrote fewer.
    bool Acrescenta(const char* bytes, std::size_t quantos);
    /// Puts what was appended on disk. False when the system could not.
    bool Sincroniza();

private:
    struct Sistema;
    explicit ArquivoDoDriver(std::unique_ptr<Sistema> sistema);
    std::unique_ptr<Sistema> sistema_;
};
