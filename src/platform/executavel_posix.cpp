#include <QDir>
#include <QFileInfo>

#include "platform/executavel.h"

// The kernel's own link to the running file, as Qt's application path reads it on Linux.
QString ArquivoDoExecutavel() {
    return QDir::toNativeSeparators(
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}
