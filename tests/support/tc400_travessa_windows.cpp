#include <windows.h>

#include "tc400_travessa_original.h"

// This library takes the stand-in's file name, tc400.dll: the stand-in lies beside it under
// another, found in the folder of the program that loads it.
void* FuncaoDoOriginal(const char* nome) {
    static const HMODULE biblioteca = ::LoadLibraryW(L"tc400_original.dll");
    return reinterpret_cast<void*>(::GetProcAddress(biblioteca, nome));
}
