#pragma once
// A scratch folder for the fuzz targets that read files: the input is written to a file there
// and read back through the program's own reader, as the program would read it.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

namespace fuzz {

/// The scratch folder, made on first use and kept for the life of the fuzzer.
inline const QString& Pasta() {
    static QTemporaryDir* pasta = [] {
        // In memory where the system offers it: the settings are saved with a sync to disk, which
        // on a real disk would take most of each run.
        const QString memoria = QStringLiteral("/dev/shm");
        auto* p = QFileInfo(memoria).isWritable()
                      ? new QTemporaryDir(memoria + QStringLiteral("/fuzz-XXXXXX"))
                      : new QTemporaryDir;
        if (!p->isValid()) std::abort();
        return p;
    }();
    static const QString caminho = pasta->path() + "/";
    return caminho;
}

/// Writes `bytes` as the whole content of `caminho`; aborts when it cannot (the fuzzer would
/// otherwise test nothing).
inline void Grava(const QString& caminho, const uint8_t* bytes, size_t tamanho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(reinterpret_cast<const char*>(bytes), qint64(tamanho)) != qint64(tamanho)) {
        std::abort();
    }
}

}  // namespace fuzz
