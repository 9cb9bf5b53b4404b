#pragma once
// The shape of the nine functions as the vendor ships them: 32-bit results and the standard
// 32-bit calling convention (callee pops its arguments) on 32-bit x86, the only convention there
// is elsewhere. Shared by the stand-in library that defines them, the bridge that calls them by
// address and the program's loader, so that the three can never disagree on a stack size.

#include <cstdint>

#if defined(__i386__) || defined(_M_IX86)
#if defined(_MSC_VER)
#define CKT_CHAMADA __stdcall
#else
#define CKT_CHAMADA __attribute__((stdcall))
#endif
#else
#define CKT_CHAMADA
#endif

namespace ckt {

using RegisterNet = std::int32_t(CKT_CHAMADA*)(std::int32_t, const char*);
using RegisterSno = std::int32_t(CKT_CHAMADA*)(std::int32_t, std::int32_t);
using UnregisterSnoNet = std::int32_t(CKT_CHAMADA*)(std::int32_t);
using SetDeviceDate = std::int32_t(CKT_CHAMADA*)(std::int32_t, std::int16_t, std::uint8_t,
                                                 std::uint8_t);
using SetDeviceTime = std::int32_t(CKT_CHAMADA*)(std::int32_t, std::uint8_t, std::uint8_t,
                                                 std::uint8_t);
using GetClockingRecordEx = std::int32_t(CKT_CHAMADA*)(std::int32_t, std::int32_t*);
using GetClockingRecordProgress = std::int32_t(CKT_CHAMADA*)(std::int32_t, std::int32_t*,
                                                             std::int32_t*, std::uintptr_t*);
using FreeMemory = std::int32_t(CKT_CHAMADA*)(std::uintptr_t);
using ClearClockingRecord = std::int32_t(CKT_CHAMADA*)(std::int32_t, std::int32_t, std::int32_t);

}  // namespace ckt
