#include "platform/linhadecomando.h"

namespace {
bool Separa(QChar c) { return c == u' ' || c == u'\t'; }
}  // namespace

// The program's name is read as Windows reads it for the C runtime: inside quotes, blanks belong
// to it ("C:\Arquivos de Programas\comunicador.exe" 12 COL).
QString ArgumentosDaLinhaDeComando(QStringView linha) {
    qsizetype i = 0;
    if (i < linha.size() && linha[i] == u'"') {
        ++i;
        while (i < linha.size() && linha[i] != u'"') ++i;
        if (i < linha.size()) ++i;  // the closing quote
    } else {
        while (i < linha.size() && !Separa(linha[i])) ++i;
    }
    while (i < linha.size() && Separa(linha[i])) ++i;
    return linha.sliced(i).toString();
}
