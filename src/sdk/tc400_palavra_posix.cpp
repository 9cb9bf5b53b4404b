#include <elf.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "sdk/tc400_palavra.h"

namespace {

constexpr char kOutraClasse = sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64;

// The file the dynamic loader would meet for `candidato`: a path as it is; for a bare name, the
// first libNAME.so in the folders where a library of the other class would stop the search
// (LD_LIBRARY_PATH, then the system's own folders; the loader's cache keeps each class apart).
QString Arquivo(const QString& candidato) {
    if (candidato.contains(QLatin1Char('/'))) return candidato;
    const QString nome = QStringLiteral("lib%1.so").arg(candidato);
    QStringList pastas =
        qEnvironmentVariable("LD_LIBRARY_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    pastas << QStringLiteral("/lib") << QStringLiteral("/usr/lib");
    for (const QString& pasta : pastas) {
        const QString caminho = QDir(pasta).filePath(nome);
        if (QFileInfo(caminho).isFile()) return caminho;
    }
    return {};
}

}  // namespace

// Read from the file's ELF class byte, not from the loader's reason, which comes in the user's
// language ("wrong ELF class" is "classe ELF errada" in Portuguese).
bool EDeOutraPalavra(const QString& candidato) {
    const QString caminho = Arquivo(candidato);
    QFile arquivo(caminho);
    if (caminho.isEmpty() || !arquivo.open(QIODevice::ReadOnly)) return false;
    const QByteArray identificacao = arquivo.read(EI_NIDENT);
    return identificacao.size() == EI_NIDENT && identificacao.startsWith(ELFMAG) &&
           identificacao[EI_CLASS] == kOutraClasse;
}
