// tc400-driver: downloads every record of one terminal through the stand-in library, hands each
// batch back, and prints how many records came in how long. The floor of the collection
// benchmark: the program cannot collect faster than the library alone delivers. With --write, a
// second floor: it also appends as many bytes as a run writes (an export line, 46 characters
// and CR LF, a record; one write a batch) and puts them on disk before the clear, as a run must.
// The lines are all alike: the floor moves the bytes, it does not format them.
//
//   tc400-driver [--number N] (--net ADDRESS | --com N) [--clear] [--write FILE]
// TC400_PORT and TC400_COM<n> reach the simulator as they would the program.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arquivo_do_driver.h"
#include "ckt.h"

namespace {

constexpr std::size_t kBytesDaLinha = 48;  // 46 characters and CR LF
constexpr char kLinha[kBytesDaLinha + 1] = "0000000000000000000123/01/201708:05E0000000012\r\n";
static_assert(sizeof(kLinha) == kBytesDaLinha + 1);

}  // namespace

int main(int argc, char** argv) {
    std::int32_t numero = 1;
    std::string endereco;
    std::int32_t com = 0;
    bool apaga = false;
    std::string caminho;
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
        } else if (a == "--write" && i + 1 < argc) {
            caminho = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: tc400-driver [--number N] (--net ADDRESS | --com N) [--clear] "
                         "[--write FILE]\n");
            return 2;
        }
    }
    if (endereco.empty() == (com == 0)) {
        std::fprintf(stderr, "tc400-driver: give one of --net ADDRESS or --com N\n");
        return 2;
    }
    std::unique_ptr<ArquivoDoDriver> arquivo;
    if (!caminho.empty() && !(arquivo = ArquivoDoDriver::Abre(caminho))) {
        std::fprintf(stderr, "tc400-driver: %s cannot be opened for writing\n", caminho.c_str());
        return 1;
    }
    std::vector<char> linhas;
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
        if (arquivo && quantidade > 0) {
            // The lines are all alike: the buffer is filled once, as far as the largest batch.
            const std::size_t bytes = std::size_t(quantidade) * kBytesDaLinha;
            while (linhas.size() < bytes) {
                linhas.insert(linhas.end(), kLinha, kLinha + kBytesDaLinha);
            }
            if (!arquivo->Acrescenta(linhas.data(), bytes)) {
                std::fprintf(stderr, "tc400-driver: %s could not be written\n", caminho.c_str());
                return 1;
            }
        }
    } while (resposta != 1);
    if (arquivo && !arquivo->Sincroniza()) {
        std::fprintf(stderr, "tc400-driver: %s could not be put on disk\n", caminho.c_str());
        return 1;
    }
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
