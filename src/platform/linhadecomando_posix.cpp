/*
 * Rebuilds the argument text from argv, decoding each argument from the local 8-bit encoding.
 */
#include <QStringList>

#include "platform/linhadecomando.h"

QString TextoDosArgumentos(int argc, char* argv[]) {
    QStringList argumentos;
    for (int i = 1; i < argc; ++i) {
        argumentos << QString::fromLocal8Bit(argv[i]);
    }
    return argumentos.join(u' ');
}
