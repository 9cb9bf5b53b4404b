/*
 * Builds a function table whose entries all note their call first and take their default answer, 1
 * or 0, from that step. A download keeps its position between polls: opening one rewinds it, and
 * each poll that delivers moves it on by a batch. Batches are real heap memory, tracked by address
 * until given back, so a test can detect leaks and wrong releases.
 */
#include "tc400_falso.h"

#include <algorithm>
#include <cstring>

namespace teste {

Tc400Falso::~Tc400Falso() {
    // Batches that were never given back are freed here.
    for (std::uintptr_t lote : lotes_) delete[] reinterpret_cast<std::uint8_t*>(lote);
}

std::array<std::uint8_t, 40> Tc400Falso::Bytes(const Registro& r) {
    std::array<std::uint8_t, 40> bytes{};
    const auto pessoa = std::uint32_t(r.pessoa);
    // The person goes in at bytes 4 to 7, lowest first: 1234 (0x04D2) becomes D2 04 00 00. Bytes
    // not written stay zero.
    for (int i = 0; i < 4; ++i) bytes[4 + i] = std::uint8_t(pessoa >> (8 * i));
    std::memcpy(bytes.data() + 20, r.texto.data(), std::min<std::size_t>(r.texto.size(), 20));
    return bytes;
}

std::int32_t Tc400Falso::Anota(const std::string& funcao, const std::string& argumentos) {
    chamadas.push_back(argumentos.empty() ? funcao : funcao + " " + argumentos);
    // Runs before the answer is chosen, so a hook that sets a failure already affects this very
    // call.
    if (aoChamar) aoChamar(chamadas.back());
    return falham.count(funcao) || falhaDaBiblioteca ? 0 : 1;
}

FuncoesTc400 Tc400Falso::Tabela() {
    using std::to_string;
    FuncoesTc400 f;
    f.RegisterNet = [this](std::int32_t t, const char* ip) {
        return Anota("CKT_RegisterNet", to_string(t) + " " + (ip ? ip : "(null)"));
    };
    f.RegisterSno = [this](std::int32_t t, std::int32_t porta) {
        return Anota("CKT_RegisterSno", to_string(t) + " " + to_string(porta));
    };
    f.UnregisterSnoNet = [this](std::int32_t t) {
        return Anota("CKT_UnregisterSnoNet", to_string(t));
    };
    f.SetDeviceDate = [this](std::int32_t t, std::int16_t a, std::uint8_t m, std::uint8_t d) {
        return Anota("CKT_SetDeviceDate",
                     to_string(t) + " " + to_string(a) + " " + to_string(m) + " " + to_string(d));
    };
    f.SetDeviceTime = [this](std::int32_t t, std::uint8_t h, std::uint8_t m, std::uint8_t s) {
        return Anota("CKT_SetDeviceTime",
                     to_string(t) + " " + to_string(h) + " " + to_string(m) + " " + to_string(s));
    };
    f.GetClockingRecordEx = [this](std::int32_t t, std::int32_t* handle) {
        if (!Anota("CKT_GetClockingRecordEx", to_string(t))) return 0;
        // Only a successful open rewinds the download; poll numbers start again at 1 with it.
        entregues_ = 0;
        polls_ = 0;
        terminou_ = false;
        *handle = 1;
        return 1;
    };
    f.GetClockingRecordProgress = [this](std::int32_t handle, std::int32_t* total,
                                         std::int32_t* quantidade, std::uintptr_t* lote) {
        // Counted before any failure, so a poll that answers 0 still uses up its number.
        ++polls_;
        if (!Anota("CKT_GetClockingRecordProgress", to_string(handle))) return 0;
        if (handle != 1 || terminou_ || polls_ == pollQueFalha) return 0;
        // Nothing is marked as delivered, so the next poll brings the records this one would have
        // brought.
        if (polls_ == pollSemLote) return 2;
        *total = totalInformado.value_or(std::int32_t(registros.size()));
        // At least one record per batch, or a porLote of 0 would never reach the end. 250 records
        // by 100 come as 100, 100 and 50, answering 2, 2 and 1; with no records the first poll
        // answers 1 with count 0 and address 0.
        const std::size_t n =
            std::min<std::size_t>(std::size_t(std::max(porLote, 1)), registros.size() - entregues_);
        *quantidade = std::int32_t(n);
        *lote = 0;
        if (n > 0) {
            auto* memoria = new std::uint8_t[n * 40];
            for (std::size_t i = 0; i < n; ++i) {
                const auto bytes = Bytes(registros[entregues_ + i]);
                std::memcpy(memoria + i * 40, bytes.data(), 40);
            }
            *lote = reinterpret_cast<std::uintptr_t>(memoria);
            lotes_.insert(*lote);
        }
        // The count stays set and the records still count as delivered; only the memory is gone.
        if (polls_ == pollSemEndereco && *lote != 0) {
            lotes_.erase(*lote);
            delete[] reinterpret_cast<std::uint8_t*>(*lote);
            *lote = 0;
        }
        entregues_ += n;
        terminou_ = entregues_ == registros.size();
        return terminou_ ? 1 : 2;
    };
    f.FreeMemory = [this](std::uintptr_t lote) {
        const std::int32_t r = Anota("CKT_FreeMemory", "");
        // Only an address still in the set is deleted, so a second release is counted rather than
        // freed twice. The memory goes back even when the call is set to answer 0.
        if (lotes_.erase(lote)) {
            delete[] reinterpret_cast<std::uint8_t*>(lote);
        } else {
            ++liberacoesDesconhecidas;
        }
        return r;
    };
    f.ClearClockingRecord = [this](std::int32_t t, std::int32_t a, std::int32_t b) {
        return Anota("CKT_ClearClockingRecord",
                     to_string(t) + " " + to_string(a) + " " + to_string(b));
    };
    f.Falha = [this] { return falhaDaBiblioteca; };
    return f;
}

}  // namespace teste
