// The nine functions of the terminal library, the stand-in library's own (TC400_BIBLIOTECA on
// Linux; tc400_original.dll beside the program on Windows) reached through this one, misbehaving as
// a library we did not write may, on the cue of $TC400_TRAVESSURA (a comma-separated list):
//
//   poll-lento=MS        the first CKT_GetClockingRecordProgress takes MS milliseconds more (and
//                        says so on standard error as it starts waiting)
//   imprime              every call prints a line on standard output, as a debug printf does
//   lote-sem-endereco=N  poll N reports its batch's count with the address left at 0, the
//                        batch handed back to the stand-in first
//   poll-quebra=N        poll N crashes the process (SIGSEGV), as a library's fault would
//   registra=ARQUIVO     every call appends its function's name to ARQUIVO, a line each, as it
//                        starts (a poll adds its result), so that a test sees the order the
//                        library saw
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ckt_tipos.h"
#include "tc400_travessa_original.h"

// Exported by default on Linux; by tc400.def on Windows.
#define EXPORTA extern "C"

namespace {

template <typename Ponteiro>
Ponteiro Real(const char* nome) {
    return reinterpret_cast<Ponteiro>(FuncaoDoOriginal(nome));
}

struct Travessuras {
    long pollLentoMs = 0;
    bool imprime = false;
    long loteSemEndereco = 0;
    long pollQuebra = 0;
    std::string registro;
};

const Travessuras& Pedidas() {
    static const Travessuras pedidas = [] {
        Travessuras t;
        const char* valor = std::getenv("TC400_TRAVESSURA");
        std::string lista = valor != nullptr ? valor : "";
        for (std::size_t inicio = 0; inicio < lista.size();) {
            std::size_t fim = lista.find(',', inicio);
            if (fim == std::string::npos) fim = lista.size();
            const std::string item = lista.substr(inicio, fim - inicio);
            const std::size_t igual = item.find('=');
            const std::string nome = item.substr(0, igual);
            const long numero =
                igual == std::string::npos ? 0 : std::atol(item.c_str() + igual + 1);
            if (nome == "poll-lento") t.pollLentoMs = numero;
            if (nome == "imprime") t.imprime = true;
            if (nome == "lote-sem-endereco") t.loteSemEndereco = numero;
            if (nome == "poll-quebra") t.pollQuebra = numero;
            if (nome == "registra" && igual != std::string::npos)
                t.registro = item.substr(igual + 1);
            inicio = fim + 1;
        }
        return t;
    }();
    return pedidas;
}

void Registra(const std::string& linha) {
    if (Pedidas().registro.empty()) return;
    if (std::FILE* arquivo = std::fopen(Pedidas().registro.c_str(), "a")) {
        std::fprintf(arquivo, "%s\n", linha.c_str());
        std::fclose(arquivo);
    }
}

// Flushed at once, so that the line reaches the descriptor during the call, as an unbuffered
// debug print would.
void Anuncia(const char* funcao) {
    if (!Pedidas().imprime) return;
    std::printf("%s called\n", funcao);
    std::fflush(stdout);
}

void Imprime(const char* funcao) {
    Registra(funcao);
    Anuncia(funcao);
}

}  // namespace

EXPORTA std::int32_t CKT_CHAMADA CKT_RegisterNet(std::int32_t t, const char* ip) {
    Imprime("CKT_RegisterNet");
    return Real<ckt::RegisterNet>("CKT_RegisterNet")(t, ip);
}
EXPORTA std::int32_t CKT_CHAMADA CKT_RegisterSno(std::int32_t t, std::int32_t porta) {
    Imprime("CKT_RegisterSno");
    return Real<ckt::RegisterSno>("CKT_RegisterSno")(t, porta);
}
EXPORTA std::int32_t CKT_CHAMADA CKT_UnregisterSnoNet(std::int32_t t) {
    Imprime("CKT_UnregisterSnoNet");
    return Real<ckt::UnregisterSnoNet>("CKT_UnregisterSnoNet")(t);
}
EXPORTA std::int32_t CKT_CHAMADA CKT_SetDeviceDate(std::int32_t t, std::int16_t a, std::uint8_t m,
                                                   std::uint8_t d) {
    Imprime("CKT_SetDeviceDate");
    return Real<ckt::SetDeviceDate>("CKT_SetDeviceDate")(t, a, m, d);
}
EXPORTA std::int32_t CKT_CHAMADA CKT_SetDeviceTime(std::int32_t t, std::uint8_t h, std::uint8_t m,
                                                   std::uint8_t s) {
    Imprime("CKT_SetDeviceTime");
    return Real<ckt::SetDeviceTime>("CKT_SetDeviceTime")(t, h, m, s);
}
EXPORTA std::int32_t CKT_CHAMADA CKT_GetClockingRecordEx(std::int32_t t, std::int32_t* handle) {
    Imprime("CKT_GetClockingRecordEx");
    return Real<ckt::GetClockingRecordEx>("CKT_GetClockingRecordEx")(t, handle);
}
EXPORTA std::int32_t CKT_CHAMADA CKT_GetClockingRecordProgress(std::int32_t handle,
                                                               std::int32_t* total,
                                                               std::int32_t* quantidade,
                                                               std::uintptr_t* lote) {
    static long polls = 0;
    ++polls;
    Anuncia("CKT_GetClockingRecordProgress");
    if (polls == 1 && Pedidas().pollLentoMs > 0) {
        // Told on standard error, so that a test knows the call is under way.
        std::fprintf(stderr, "tc400_travessa: the poll waits %ld ms\n", Pedidas().pollLentoMs);
        std::fflush(stderr);
        std::this_thread::sleep_for(std::chrono::milliseconds(Pedidas().pollLentoMs));
    }
    if (polls == Pedidas().pollQuebra) std::raise(SIGSEGV);
    const std::int32_t resultado = Real<ckt::GetClockingRecordProgress>(
        "CKT_GetClockingRecordProgress")(handle, total, quantidade, lote);
    Registra("CKT_GetClockingRecordProgress " + std::to_string(resultado));
    if (polls == Pedidas().loteSemEndereco && *lote != 0) {
        Real<ckt::FreeMemory>("CKT_FreeMemory")(*lote);
        *lote = 0;
    }
    return resultado;
}
EXPORTA std::int32_t CKT_CHAMADA CKT_FreeMemory(std::uintptr_t lote) {
    Imprime("CKT_FreeMemory");
    return Real<ckt::FreeMemory>("CKT_FreeMemory")(lote);
}
EXPORTA std::int32_t CKT_CHAMADA CKT_ClearClockingRecord(std::int32_t t, std::int32_t modo1,
                                                         std::int32_t modo2) {
    Imprime("CKT_ClearClockingRecord");
    return Real<ckt::ClearClockingRecord>("CKT_ClearClockingRecord")(t, modo1, modo2);
}
