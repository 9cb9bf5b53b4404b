/*
 * Takes device and inode from stat for a name or fstat for a descriptor, so both identities of one
 * file compare equal.
 */
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/identidadedoarquivo.h"

namespace {

IdentidadeDoArquivo Identidade(const struct stat& estado) {
    return {quint64(estado.st_dev), quint64(estado.st_ino), quint64(estado.st_nlink)};
}

}  // namespace

std::optional<IdentidadeDoArquivo> IdentidadeDoNome(const QString& caminho, QString* erro) {
    struct stat estado;
    if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0) {
        // ENOTDIR is absence too: when /a is a plain file, /a/b leads to nothing.
        if (errno != ENOENT && errno != ENOTDIR)
            *erro = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    return Identidade(estado);
}

std::optional<IdentidadeDoArquivo> IdentidadeDaAlca(std::intptr_t alca, QString* erro) {
    struct stat estado;
    // Unlike the lookup by name, every failure here writes `*erro`, so it must not be null.
    if (::fstat(int(alca), &estado) != 0) {
        *erro = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    return Identidade(estado);
}
