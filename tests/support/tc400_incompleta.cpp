// Eight of the nine functions of the terminal library: CKT_ClearClockingRecord is missing. The
// eight are the stand-in library's own (TC400_BIBLIOTECA), reached through it, so that a test can
// push the clock through a library that could not clear a terminal. Built with
// TC400_SEM_FREEMEMORY, it is CKT_FreeMemory that is missing and CKT_ClearClockingRecord serves:
// a collection must end at the first batch handed back, before it could clear anything.
#include <dlfcn.h>

#include <cstdint>

#include "ckt_tipos.h"

#define EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

template <typename Ponteiro>
Ponteiro Real(const char* nome) {
    static void* const biblioteca = ::dlopen(TC400_BIBLIOTECA, RTLD_NOW | RTLD_LOCAL);
    return reinterpret_cast<Ponteiro>(::dlsym(biblioteca, nome));
}

}  // namespace

EXPORTA std::int32_t CKT_RegisterNet(std::int32_t t, const char* ip) {
    return Real<ckt::RegisterNet>("CKT_RegisterNet")(t, ip);
}
EXPORTA std::int32_t CKT_RegisterSno(std::int32_t t, std::int32_t porta) {
    return Real<ckt::RegisterSno>("CKT_RegisterSno")(t, porta);
}
EXPORTA std::int32_t CKT_UnregisterSnoNet(std::int32_t t) {
    return Real<ckt::UnregisterSnoNet>("CKT_UnregisterSnoNet")(t);
}
EXPORTA std::int32_t CKT_SetDeviceDate(std::int32_t t, std::int16_t a, std::uint8_t m,
                                       std::uint8_t d) {
    return Real<ckt::SetDeviceDate>("CKT_SetDeviceDate")(t, a, m, d);
}
EXPORTA std::int32_t CKT_SetDeviceTime(std::int32_t t, std::uint8_t h, std::uint8_t m,
                                       std::uint8_t s) {
    return Real<ckt::SetDeviceTime>("CKT_SetDeviceTime")(t, h, m, s);
}
EXPORTA std::int32_t CKT_GetClockingRecordEx(std::int32_t t, std::int32_t* handle) {
    return Real<ckt::GetClockingRecordEx>("CKT_GetClockingRecordEx")(t, handle);
}
EXPORTA std::int32_t CKT_GetClockingRecordProgress(std::int32_t handle, std::int32_t* total,
                                                   std::int32_t* quantidade, std::uintptr_t* lote) {
    return Real<ckt::GetClockingRecordProgress>("CKT_GetClockingRecordProgress")(handle, total,
                                                                                 quantidade, lote);
}
#ifdef TC400_SEM_FREEMEMORY
EXPORTA std::int32_t CKT_ClearClockingRecord(std::int32_t t, std::int32_t modo1,
                                             std::int32_t modo2) {
    return Real<ckt::ClearClockingRecord>("CKT_ClearClockingRecord")(t, modo1, modo2);
}
#else
EXPORTA std::int32_t CKT_FreeMemory(std::uintptr_t lote) {
    return Real<ckt::FreeMemory>("CKT_FreeMemory")(lote);
}
#endif
