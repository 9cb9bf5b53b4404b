#pragma once
// Which file a name or an open file is, whatever the form of the name: a file renamed, deleted or
// replaced while open, or a program reached by another path, is told by it. One implementation
// per platform (identidadedoarquivo_posix.cpp, _windows.cpp).

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>

struct IdentidadeDoArquivo {
    quint64 volume = 0;
    quint64 indice = 0;
    /// The names the file has: none once it was deleted while open.
    quint64 ligacoes = 0;

    /// The same file, whatever its names.
    bool operator==(const IdentidadeDoArquivo& outra) const {
        return volume == outra.volume && indice == outra.indice;
    }
};

/// The file `caminho` leads to (a link followed). None when it leads to nothing, with `*erro`
/// left alone; none with the system's reason in `*erro` when the system cannot tell.
std::optional<IdentidadeDoArquivo> IdentidadeDoNome(const QString& caminho, QString* erro);

/// The file open on `alca` (a descriptor on POSIX, a HANDLE on Windows); none, with the system's
/// reason, when the system cannot tell.
std::optional<IdentidadeDoArquivo> IdentidadeDaAlca(std::intptr_t alca, QString* erro);
