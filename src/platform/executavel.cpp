/*
 * Keeps the executable's path through its last separator; without one, returns empty.
 */
#include "platform/executavel.h"

#include <QDir>

QString PastaDoExecutavel() {
    const QString arquivo = ArquivoDoExecutavel();
    const qsizetype separador = arquivo.lastIndexOf(QDir::separator());
    return separador < 0 ? QString() : arquivo.left(separador + 1);
}
