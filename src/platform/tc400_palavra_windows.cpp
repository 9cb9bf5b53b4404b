#include <windows.h>

#include <QDir>

#include "platform/tc400_palavra.h"

// QLibrary passes the system's reason on as translated text: the file is tried once more here to
// read the reason's code. A 32-bit DLL in a 64-bit process fails with ERROR_BAD_EXE_FORMAT.
bool EDeOutraPalavra(const QString& candidato, const QString&) {
    QString arquivo = QDir::toNativeSeparators(candidato);
    if (!arquivo.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) {
        arquivo += QLatin1String(".dll");
    }
    const HMODULE biblioteca =
        ::LoadLibraryExW(reinterpret_cast<const wchar_t*>(arquivo.utf16()), nullptr, 0);
    if (biblioteca != nullptr) {
        ::FreeLibrary(biblioteca);
        return false;
    }
    return ::GetLastError() == ERROR_BAD_EXE_FORMAT;
}
