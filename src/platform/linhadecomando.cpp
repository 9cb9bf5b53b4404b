#include "platform/linhadecomando.h"

namespace {

bool Separa(QChar c) { return c == u' ' || c == u'\t'; }

// The program's name is read as Windows reads it for the C runtime: inside quotes, blanks belong
// to it ("C:\Arquivos de Programas\comunicador.exe" 12 COL). Without quotes Windows still finds a
// program whose path holds blanks (C:\Arquivos de Programas\comunicador.exe 12 COL), where that
// rule would take "de" for the terminal number: the program's own path, when the line begins with
// it, is the name, whole.
qsizetype FimDoNome(QStringView linha, const QStringList& nomesDoPrograma) {
    for (const QString& nome : nomesDoPrograma) {
        if (!nome.isEmpty() && linha.startsWith(nome, Qt::CaseInsensitive) &&
            (linha.size() == nome.size() || Separa(linha[nome.size()]))) {
            return nome.size();
        }
    }
    if (linha.startsWith(u'"')) {
        const qsizetype aspas = linha.indexOf(u'"', 1);
        return aspas < 0 ? linha.size() : aspas + 1;
    }
    qsizetype i = 0;
    while (i < linha.size() && !Separa(linha[i])) ++i;
    return i;
}

}  // namespace

QString ArgumentosDaLinhaDeComando(QStringView linha, const QStringList& nomesDoPrograma) {
    qsizetype i = FimDoNome(linha, nomesDoPrograma);
    while (i < linha.size() && Separa(linha[i])) ++i;
    return linha.sliced(i).toString();
}
