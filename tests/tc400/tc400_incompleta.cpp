// Eight of the nine functions of the terminal library: CKT_ClearClockingRecord is missing.
#include <cstdint>

// C linkage keeps each function's name unmangled, so that a lookup by plain name finds it, and
// default visibility exports it even when the library is built with hidden symbols.
#define EXPORTA extern "C" __attribute__((visibility("default")))

EXPORTA std::int32_t CKT_RegisterNet(std::int32_t, const char*) { return 0; }
EXPORTA std::int32_t CKT_RegisterSno(std::int32_t, std::int32_t) { return 0; }
EXPORTA std::int32_t CKT_UnregisterSnoNet(std::int32_t) { return 0; }
EXPORTA std::int32_t CKT_SetDeviceDate(std::int32_t, std::int16_t, std::uint8_t, std::uint8_t) {
    return 0;
}
EXPORTA std::int32_t CKT_SetDeviceTime(std::int32_t, std::uint8_t, std::uint8_t, std::uint8_t) {
    return 0;
}
// Returns 0 without writing through the pointer, so the caller's variable keeps the value it had
// before.
EXPORTA std::int32_t CKT_GetClockingRecordEx(std::int32_t, std::int32_t*) { return 0; }
EXPORTA std::int32_t CKT_GetClockingRecordProgress(std::int32_t, std::int32_t*, std::int32_t*,
                                                   std::uintptr_t*) {
    return 0;
}
EXPORTA std::int32_t CKT_FreeMemory(std::uintptr_t) { return 0; }
