/*
 * Appends to a file through a Win32 handle held from a successful open until the destructor;
 * written bytes may stay in the system's cache until the flush.
 */
#include <windows.h>

#include "arquivo_do_driver.h"

struct ArquivoDoDriver::Sistema {
    HANDLE arquivo;
};

std::unique_ptr<ArquivoDoDriver> ArquivoDoDriver::Abre(const std::string& caminho) {
    // Append access without general write access puts each write at the file's end, so no seek is
    // needed.
    const HANDLE arquivo =
        ::CreateFileA(caminho.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) return nullptr;
    return std::unique_ptr<ArquivoDoDriver>(
        new ArquivoDoDriver(std::make_unique<Sistema>(arquivo)));
}

ArquivoDoDriver::ArquivoDoDriver(std::unique_ptr<Sistema> sistema) : sistema_(std::move(sistema)) {}

ArquivoDoDriver::~ArquivoDoDriver() { ::CloseHandle(sistema_->arquivo); }

bool ArquivoDoDriver::Acrescenta(const char* bytes, std::size_t quantos) {
    while (quantos > 0) {
        // WriteFile takes a 32-bit count, and the cast alone would turn 4 GiB into 0: 2.5 GiB goes
        // as 1, 1 and 0.5.
        const DWORD pedaco = DWORD(quantos > (1u << 30) ? (1u << 30) : quantos);
        DWORD escritos = 0;
        if (!::WriteFile(sistema_->arquivo, bytes, pedaco, &escritos, nullptr) || escritos == 0) {
            return false;
        }
        bytes += escritos;
        quantos -= escritos;
    }
    return true;
}

bool ArquivoDoDriver::Sincroniza() { return ::FlushFileBuffers(sistema_->arquivo) != 0; }
