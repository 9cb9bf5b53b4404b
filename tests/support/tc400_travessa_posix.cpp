/*
 * Looks functions up by name in TC400_BIBLIOTECA, opened once on first use.
 */
#include <dlfcn.h>

#include "tc400_travessa_original.h"

void* FuncaoDoOriginal(const char* nome) {
    static void* const biblioteca = ::dlopen(TC400_BIBLIOTECA, RTLD_NOW | RTLD_LOCAL);
    return ::dlsym(biblioteca, nome);
}
