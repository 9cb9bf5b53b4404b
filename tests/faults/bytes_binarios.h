#pragma once
// Contents of a file that should hold a few text lines but holds something else.

#include <QByteArray>
#include <QtGlobal>

namespace falhas {

/// Bytes that are no text: every byte value, NULs, lone CRs and LFs, in a scrambled order.
inline QByteArray BytesBinarios(int tamanho) {
    QByteArray bytes(tamanho, '\0');
    quint32 estado = 2463534242u;
    for (char& b : bytes) {
        estado ^= estado << 13;
        estado ^= estado >> 17;
        estado ^= estado << 5;
        b = char(estado);
    }
    // Starts like no number and no "[LANGUAGE]" line could.
    bytes[0] = '\x89';
    return bytes;
}

}  // namespace falhas
