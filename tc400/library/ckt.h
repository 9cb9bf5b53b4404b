#pragma once
// The nine functions of the stand-in terminal library, with C linkage, named and shaped as the
// vendor's: 32-bit results, 0 for failure. The program does not include this file: it loads the
// library by name (src/sdk/tc400.h); the driver and the library itself do.
//
// Every wait on a link lasts at most $TC400_TIMEOUT_MS milliseconds (default 3000, read at each
// registration): a terminal that cannot be reached, stays silent or goes away makes the call
// answer 0, and its link is dropped until it is registered again.

#include <cstdint>

#include "ckt_tipos.h"

// On Windows the names leave the library through tc400.def, undecorated, as a vendor ships them.
#if defined(__GNUC__) && !defined(_WIN32)
#define TC400_EXPORTA __attribute__((visibility("default")))
#else
#define TC400_EXPORTA
#endif

extern "C" {

/// Links terminal `terminal` over TCP to the numeric address `enderecoIp`, port 5005 or
/// $TC400_PORT, and checks that the terminal answers to that number. 1 linked, 0 not.
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_RegisterNet(std::int32_t terminal,
                                                       const char* enderecoIp);
/// Links terminal `terminal` over serial port `porta` (the device in $TC400_COM<porta>, else
/// /dev/ttyS<porta-1> or, on Windows, COM<porta>), with the same check. 1 linked, 0 not.
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_RegisterSno(std::int32_t terminal, std::int32_t porta);
/// Closes the terminal's link. 1 closed, 0 when it had none.
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_UnregisterSnoNet(std::int32_t terminal);
/// 1 the terminal took the date, 0 not (no link, refused, impossible date, no answer in time).
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_SetDeviceDate(std::int32_t terminal, std::int16_t ano,
                                                         std::uint8_t mes, std::uint8_t dia);
/// 1 the terminal took the time, 0 not.
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_SetDeviceTime(std::int32_t terminal, std::uint8_t hora,
                                                         std::uint8_t minuto, std::uint8_t segundo);
/// Starts downloading every record the terminal holds now; 1 and `*handle` set, or 0.
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_GetClockingRecordEx(std::int32_t terminal,
                                                               std::int32_t* handle);
/// The next batch of download `handle`: 0 failure (no batch), 1 the last batch, 2 more follow.
/// `*total` records in the download, `*quantidade` 40-byte records at `*lote` (0 when none), to be
/// handed back with CKT_FreeMemory.
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_GetClockingRecordProgress(std::int32_t handle,
                                                                     std::int32_t* total,
                                                                     std::int32_t* quantidade,
                                                                     std::uintptr_t* lote);
/// Releases a batch; 1 released, 0 for an address this library did not hand out (or already took
/// back).
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_FreeMemory(std::uintptr_t lote);
/// Erases on the terminal exactly the records the last complete download on this link delivered
/// (none when there was none). The two modes must be 0. 1 the terminal answered, 0 not.
TC400_EXPORTA std::int32_t CKT_CHAMADA CKT_ClearClockingRecord(std::int32_t terminal,
                                                               std::int32_t modo1,
                                                               std::int32_t modo2);
}
