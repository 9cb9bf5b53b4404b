#include <windows.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include "sdk/tc400_palavra.h"

namespace {

constexpr quint16 kOutraMaquina =
    sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;

// The file the system would load for `candidato`: a path as it is, a bare name found as the
// system finds a library.
QString Arquivo(const QString& candidato) {
    QString arquivo = QDir::toNativeSeparators(candidato);
    if (!arquivo.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) {
        arquivo += QLatin1String(".dll");
    }
    if (arquivo.contains(QLatin1Char('\\'))) return arquivo;
    wchar_t caminho[MAX_PATH];
    const DWORD n = ::SearchPathW(nullptr, reinterpret_cast<const wchar_t*>(arquivo.utf16()),
                                  nullptr, MAX_PATH, caminho, nullptr);
    return n > 0 && n < MAX_PATH ? QString::fromWCharArray(caminho, int(n)) : QString();
}

}  // namespace

// Read from the file's PE header (its machine), not from the system's reason, which comes in the
// user's language; and without loading the file a second time, which would run the library's
// start-up code again.
bool EDeOutraPalavra(const QString& candidato) {
    const QString caminho = Arquivo(candidato);
    QFile arquivo(caminho);
    if (caminho.isEmpty() || !arquivo.open(QIODevice::ReadOnly)) return false;
    const QByteArray dos = arquivo.read(0x40);
    if (dos.size() < 0x40 || !dos.startsWith("MZ")) return false;
    const quint32 pe = qFromLittleEndian<quint32>(dos.constData() + 0x3C);
    if (!arquivo.seek(pe)) return false;
    const QByteArray cabecalho = arquivo.read(6);
    if (cabecalho.size() < 6 || !cabecalho.startsWith(QByteArray("PE\0\0", 4))) return false;
    return qFromLittleEndian<quint16>(cabecalho.constData() + 4) == kOutraMaquina;
}
