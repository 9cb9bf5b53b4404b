#include "platform/tc400_palavra.h"

// The dynamic loader tells a library of the other class in its own words, which QLibrary passes
// on: "wrong ELF class: ELFCLASS32".
bool EDeOutraPalavra(const QString&, const QString& erroDaCarga) {
    return erroDaCarga.contains(QLatin1String("wrong ELF class"));
}
