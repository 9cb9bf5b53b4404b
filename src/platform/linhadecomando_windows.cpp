#include <windows.h>

#include <QDir>
#include <optional>

#include "platform/executavel.h"
#include "platform/identidadedoarquivo.h"
#include "platform/linhadecomando.h"

// argv has lost what the main application wrote between the arguments (two blanks, quotes);
// the raw command line has it. A path in it is the program's own file when it names the
// module's file: by its name (any letter case, as NTFS), or else by the file's identity, which
// also holds for the short (8.3) form of the name and any other path to the same file.
QString TextoDosArgumentos(int, char*[]) {
    const QString nomeDoModulo = ArquivoDoExecutavel();
    QString semMotivo;
    const auto identidadeDoModulo =
        nomeDoModulo.isEmpty() ? std::nullopt : IdentidadeDoNome(nomeDoModulo, &semMotivo);
    const NomeiaOPrograma ehOPrograma = [&](const QString& caminho) {
        if (caminho.compare(nomeDoModulo, Qt::CaseInsensitive) == 0) return true;
        QString motivo;
        return identidadeDoModulo && IdentidadeDoNome(caminho, &motivo) == identidadeDoModulo;
    };
    return ArgumentosDaLinhaDeComando(QString::fromWCharArray(GetCommandLineW()),
                                      QDir::toNativeSeparators(QDir::currentPath()), ehOPrograma);
}
