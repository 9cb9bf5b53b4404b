#pragma once
// A fake terminal library for window tests: it records every call as a line, answers from its
// settings, hands out records in batches as the real library does, and fails on cue.
//
//   teste::Tc400Falso falso;
//   falso.registros = {{1234, "2026-12-16 08:05:00"}};
//   falso.falham = {"CKT_SetDeviceTime"};
//   DefineFuncoesTc400(falso.Tabela());   ...   DefineFuncoesTc400(std::nullopt);

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/tc400.h"

namespace teste {

class Tc400Falso {
public:
    struct Registro {
        std::int32_t pessoa;
        std::string texto;  // copied to offset 20, at most 20 bytes; NUL-ended when shorter
    };

    ~Tc400Falso();

    /// One line per call, arguments in order: "CKT_RegisterNet 12 10.0.0.5",
    /// "CKT_SetDeviceDate 12 2026 12 16", "CKT_SetDeviceTime 12 8 5 0",
    /// "CKT_GetClockingRecordEx 12", "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
    /// "CKT_ClearClockingRecord 12 0 0", "CKT_UnregisterSnoNet 12", "CKT_RegisterSno 12 3".
    std::vector<std::string> chamadas;
    /// Functions (by name, e.g. "CKT_SetDeviceDate") that answer 0.
    std::set<std::string> falham;
    /// What the download delivers, `porLote` records per batch.
    std::vector<Registro> registros;
    std::int32_t porLote = 100;
    /// The poll (1-based) that answers 0 instead of delivering its batch.
    std::optional<int> pollQueFalha;
    /// The poll (1-based) that answers "more follow" without touching the total, the count or the
    /// address, as some library might.
    std::optional<int> pollSemLote;
    /// The poll (1-based) that reports its batch's count but leaves the address at 0, its batch
    /// already handed back, as some library might.
    std::optional<int> pollSemEndereco;
    /// The total every poll reports; the number of records when not set.
    std::optional<std::int32_t> totalInformado;
    /// Called after each call is recorded, with its line: lets a test act in the middle of a run.
    std::function<void(const std::string&)> aoChamar;
    /// Once set, the library has failed as one behind a bridge that died does, this text its
    /// report (FalhaDaBibliotecaTc400): the call that set it (from aoChamar) and every later one
    /// answer 0.
    std::optional<QString> falhaDaBiblioteca;

    /// The nine functions bound to this object; it must outlive their use.
    FuncoesTc400 Tabela();

    /// CKT_FreeMemory calls with an address not handed out, or already given back.
    int liberacoesDesconhecidas = 0;

    /// Batches handed out and not yet given back with CKT_FreeMemory.
    int LotesPendentes() const { return int(lotes_.size()); }
    /// The 40-byte form of `r`, as a batch carries it.
    static std::array<std::uint8_t, 40> Bytes(const Registro& r);

private:
    std::int32_t Anota(const std::string& funcao, const std::string& argumentos);

    std::size_t entregues_ = 0;
    int polls_ = 0;
    bool terminou_ = false;
    std::set<std::uintptr_t> lotes_;
};

}  // namespace teste
