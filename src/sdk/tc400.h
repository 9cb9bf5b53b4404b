#pragma once
// The terminal vendor's library: the nine functions the program calls. The library is loaded by
// name at the first call, from the program folder first (tc400.dll / libtc400.so), then from the
// system's library path; each function is looked up at its own first call, as a by-name import
// is, so a library lacking one still serves the others. A library built for the other word size
// (the vendor's 32-bit one, for this 64-bit program) is reached through the bridge tc400-ponte in
// the program folder, which loads it in a process of its own; TC400_PONTE=1 takes the bridge
// whatever the library. A missing library, bridge or function ends the program with an error
// report naming what is missing.
//
// Results: 0 is failure for every function; the link calls' results may be ignored, as a failed
// link shows in the result of the next call that talks to the terminal. A 0 that is no answer of
// the library's (a bridge that died) is told apart by FalhaDaBibliotecaTc400.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "journal/desfecho.h"

/// Registers terminal `terminal` at the IP address `enderecoIp` (NUL-ended text). 0: not reached.
std::int32_t CKT_RegisterNet(std::int32_t terminal, const char* enderecoIp);
/// Registers terminal `terminal` on serial port COM`porta`. 0: not reached.
std::int32_t CKT_RegisterSno(std::int32_t terminal, std::int32_t porta);
/// Releases the terminal's registration. 0: it had none.
std::int32_t CKT_UnregisterSnoNet(std::int32_t terminal);
/// Sets the terminal's date. 0: not set.
std::int32_t CKT_SetDeviceDate(std::int32_t terminal, std::int16_t ano, std::uint8_t mes,
                               std::uint8_t dia);
/// Sets the terminal's time of day. 0: not set.
std::int32_t CKT_SetDeviceTime(std::int32_t terminal, std::uint8_t hora, std::uint8_t minuto,
                               std::uint8_t segundo);
/// Starts downloading the terminal's clocking records. 0: not started; else `*handle` is set.
std::int32_t CKT_GetClockingRecordEx(std::int32_t terminal, std::int32_t* handle);
/// Takes the next batch of a download: 0 failure (the batch is not to be looked at); 1 this batch
/// is the last; any other value: more follow. `*total` records in the download (when above 0),
/// `*quantidade` 40-byte records at address `*lote`, handed back with CKT_FreeMemory.
std::int32_t CKT_GetClockingRecordProgress(std::int32_t handle, std::int32_t* total,
                                           std::int32_t* quantidade, std::uintptr_t* lote);
/// Hands a batch back to the library.
std::int32_t CKT_FreeMemory(std::uintptr_t lote);
/// Has the terminal erase the records downloaded (the program passes 0, 0). 0: not answered.
std::int32_t CKT_ClearClockingRecord(std::int32_t terminal, std::int32_t modo1, std::int32_t modo2);

/// The nine functions as one table: the loaded library's, or a test's fake.
struct FuncoesTc400 {
    std::function<std::int32_t(std::int32_t, const char*)> RegisterNet;
    std::function<std::int32_t(std::int32_t, std::int32_t)> RegisterSno;
    std::function<std::int32_t(std::int32_t)> UnregisterSnoNet;
    std::function<std::int32_t(std::int32_t, std::int16_t, std::uint8_t, std::uint8_t)>
        SetDeviceDate;
    std::function<std::int32_t(std::int32_t, std::uint8_t, std::uint8_t, std::uint8_t)>
        SetDeviceTime;
    std::function<std::int32_t(std::int32_t, std::int32_t*)> GetClockingRecordEx;
    std::function<std::int32_t(std::int32_t, std::int32_t*, std::int32_t*, std::uintptr_t*)>
        GetClockingRecordProgress;
    std::function<std::int32_t(std::uintptr_t)> FreeMemory;
    std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t)> ClearClockingRecord;
    /// Why the library itself failed, for the operator; nothing while it serves. Only a library
    /// reached through the bridge can fail so and leave the program running: one that crashes
    /// or hangs in process takes the program with it. Empty: it never fails so.
    std::function<std::optional<QString>()> Falha;
};

/// The report, for the operator in the chosen language, of a terminal library that failed rather
/// than answered: through the bridge, it ended unexpectedly, answered nonsense or did not answer
/// within TC400_PONTE_LIMITE_MS, naming the library. Every call has then answered 0 and every
/// later one does at once, which callers would otherwise take for a terminal that did not answer.
/// Nothing while the library serves, and before it is loaded (this never loads it).
std::optional<QString> FalhaDaBibliotecaTc400();

/// Test seam: while set, the nine functions call `falsas` instead of the library (a member left
/// empty answers 0). std::nullopt restores the real library, loaded anew at the next call.
void DefineFuncoesTc400(std::optional<FuncoesTc400> falsas);

/// The program folder (CaminhoApp, or the executable's folder while CaminhoApp is not set),
/// ending with the native separator; empty when neither is known.
QString PastaDoProgramaTc400();

/// The error report for a library `biblioteca` that lacks the function `funcao`.
QString FuncaoAusenteTc400(const QString& biblioteca, const char* funcao);

/// Where the library is looked for, in order: the program folder's file (CaminhoApp, or the
/// executable's folder while CaminhoApp is not set), then the bare name for the system's path.
QStringList CandidatosTc400();

/// The nine functions of the first of `candidatos` that loads, each looked up at its first call
/// (a missing one then ends the program with an error report naming it). A candidate built for
/// the other word size, or TC400_PONTE=1, gives the nine through the bridge instead. Nothing when
/// no candidate loads, or the bridge is missing or cannot load the library; `*erro` then says what
/// is missing, for the operator, in the chosen language, and `*desfecho` (when given) whose fault
/// it was (erro-biblioteca, erro-ponte).
std::optional<FuncoesTc400> CarregaTc400(const QStringList& candidatos, QString* erro,
                                         Desfecho* desfecho = nullptr);
