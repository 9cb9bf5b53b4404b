#include <windows.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "sdk/tc400.h"
#include "sdk/tc400_palavra.h"

namespace {

constexpr quint16 kOutraMaquina =
    sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;

template <typename Consulta>
QString PastaDoSistema(Consulta consulta) {
    wchar_t pasta[MAX_PATH];
    const UINT n = consulta(pasta, MAX_PATH);
    return n > 0 && n < MAX_PATH ? QString::fromWCharArray(pasta, int(n)) : QString();
}

// Where the bridge's system searches a library asked for by its bare name, in its order: the
// bridge's own folder (the program's), its system folder (SysWOW64, as this 64-bit program sees
// the 32-bit bridge's System32), the old 16-bit system folder, the Windows folder, PATH. Never
// the current folder, which the bridge takes out of its search as the program does.
QStringList PastasDaBuscaDaPonte() {
    const QString windows = PastaDoSistema(::GetWindowsDirectoryW);
    QStringList pastas{PastaDoProgramaTc400()};
    if (sizeof(void*) == 8) {
        pastas << PastaDoSistema(::GetSystemWow64DirectoryW);
    } else if (!windows.isEmpty()) {
        pastas << windows + QLatin1String("\\Sysnative");  // a 64-bit bridge's System32
    }
    if (!windows.isEmpty()) pastas << windows + QLatin1String("\\System") << windows;
    pastas << qEnvironmentVariable("PATH").split(QLatin1Char(';'));
    pastas.removeAll(QString());
    return pastas;
}

// The file the bridge would load for `candidato`: a path as it is, a bare name where the bridge's
// system finds it.
QString Arquivo(const QString& candidato) {
    QString arquivo = QDir::toNativeSeparators(candidato);
    if (!arquivo.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) {
        arquivo += QLatin1String(".dll");
    }
    if (arquivo.contains(QLatin1Char('\\'))) return arquivo;
    for (const QString& pasta : PastasDaBuscaDaPonte()) {
        const QString caminho = QDir(QDir::fromNativeSeparators(pasta)).filePath(arquivo);
        if (QFileInfo(caminho).isFile()) return caminho;
    }
    return {};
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
