// tc400-driver: downloads every record of one terminal through the stand-in library, hands each
// batch back, and prints how many records came in how long. The floor of the collection
// benchmark: the program cannot collect faster than the library alone delivers.
//
//   tc400-driver [--number N] (--net ADDRESS | --com N) [--clear]
// TC400_PORT and TC400_COM<n> reach the simulator as they would the program.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ckt.h"

int main(int argc, char** argv) {
    std::int32_t numero = 1;
    std::string endereco;
    std::int32_t com = 0;
    bool apaga = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--number" && i + 1 < argc) {
            numero = std::atoi(argv[++i]);
        } else if (a == "--net" && i + 1 < argc) {
            endereco = argv[++i];
        } else if (a == "--com" && i + 1 < argc) {
            com = std::atoi(argv[++i]);
        } else if (a == "--clear") {
            apaga = true;
        } else {
            std::fprintf(stderr,
                         "usage: tc400-driver [--number N] (--net ADDRESS | --com N) [--clear]\n");
            return 2;
        }
    }
    if (endereco.empty() == (com == 0)) {
        std::fprintf(stderr, "tc400-driver: give one of --net ADDRESS or --com N\n");
        return 2;
    }
    const auto inicio = std::chrono::steady_clock::now();
    const std::int32_t registrado =
        com != 0 ? CKT_RegisterSno(numero, com) : CKT_RegisterNet(numero, endereco.c_str());
    if (!registrado) {
        std::fprintf(stderr, "tc400-driver: terminal %d did not answer\n", numero);
        return 1;
    }
    std::int32_t handle = 0;
    if (!CKT_GetClockingRecordEx(numero, &handle)) {
        std::fprintf(stderr, "tc400-driver: the download did not start\n");
        return 1;
    }
    std::int64_t registros = 0;
    std::int64_t lotes = 0;
    std::uint64_t soma = 0;  // touches every record, as the program's copy would
    std::int32_t resposta = 0;
    do {
        std::int32_t total = 0;
        std::int32_t quantidade = 0;
        std::uintptr_t lote = 0;
        resposta = CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote);
        if (resposta == 0) {
            std::fprintf(stderr, "tc400-driver: the download failed after %lld records\n",
                         static_cast<long long>(registros));
            return 1;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(lote);
        for (std::int32_t i = 0; i < quantidade; ++i) {
            std::int32_t pessoa = 0;
            std::memcpy(&pessoa, p + std::size_t(i) * 40 + 4, 4);
            soma += std::uint32_t(pessoa);
        }
        registros += quantidade;
        ++lotes;
        if (lote != 0) CKT_FreeMemory(lote);
    } while (resposta != 1);
    const auto fimDownload = std::chrono::steady_clock::now();
    if (apaga && !CKT_ClearClockingRecord(numero, 0, 0)) {
        std::fprintf(stderr, "tc400-driver: the clear was not answered\n");
    }
    CKT_UnregisterSnoNet(numero);
    const double segundos = std::chrono::duration<double>(fimDownload - inicio).count();
    std::printf("records %lld batches %lld seconds %.3f records/s %.0f checksum %llu\n",
                static_cast<long long>(registros), static_cast<long long>(lotes), segundos,
                segundos > 0 ? double(registros) / segundos : 0.0,
                static_cast<unsigned long long>(soma));
    return 0;
}
