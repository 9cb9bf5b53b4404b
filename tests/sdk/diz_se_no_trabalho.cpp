// Writes "1" on its standard output when a job object holds it as its own code begins, "0" when
// none does, and ends. Windows; plain Win32.
#include <windows.h>

#include <cstdio>

int main() {
    BOOL noTrabalho = FALSE;
    if (!IsProcessInJob(GetCurrentProcess(), nullptr, &noTrabalho)) return 2;
    std::fputs(noTrabalho ? "1" : "0", stdout);
    return 0;
}
