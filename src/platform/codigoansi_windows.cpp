#include <windows.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/codigoansi.h"

// Qt's System converter is the ANSI code page on Windows (it goes through the system's own
// conversion, with no ICU needed): the same bytes the main application reads and writes.
QString NomeDoCodigoAnsi() { return QString::number(GetACP()); }

QByteArray CodificaNoCodigoAnsi(QStringView texto) {
    QStringEncoder codificador(QStringConverter::System);
    QByteArray bytes = codificador.encode(texto);
    if (!codificador.hasError()) {
        return bytes;
    }
    // Rare: some character has no place in the code page. Go one character at a time.
    bytes.clear();
    for (const QChar caractere : texto) {
        QStringEncoder umCaractere(QStringConverter::System);
        const QByteArray codificado = umCaractere.encode(QStringView(&caractere, 1));
        bytes += umCaractere.hasError() ? QByteArray("?") : codificado;
    }
    return bytes;
}

QString DecodificaDoCodigoAnsi(QByteArrayView bytes) {
    QStringDecoder decodificador(QStringConverter::System);
    return decodificador.decode(bytes);
}

bool CodigoAnsiDisponivel() {
    return QStringEncoder(QStringConverter::System).isValid() &&
           QStringDecoder(QStringConverter::System).isValid();
}
