#include "platform/linhadecomando.h"

#include <QStringList>
#include <optional>

namespace {

bool Separa(QChar c) { return c == u' ' || c == u'\t'; }

bool Barra(QChar c) { return c == u'\\' || c == u'/'; }

// A full path cut in its root (a drive "C:" or a share "\\servidor\pasta") and its parts.
struct Caminho {
    QString raiz;
    QStringList partes;
};

// Adds the parts of `texto` to `caminho` as the system completes them: "." and empty parts say
// nothing, ".." takes off the last part but never the root.
void Acrescenta(Caminho& caminho, QStringView texto) {
    qsizetype inicio = 0;
    while (inicio <= texto.size()) {
        qsizetype fim = inicio;
        while (fim < texto.size() && !Barra(texto[fim])) ++fim;
        const QStringView parte = texto.sliced(inicio, fim - inicio);
        if (parte == u"..") {
            if (!caminho.partes.isEmpty()) caminho.partes.removeLast();
        } else if (!parte.isEmpty() && parte != u".") {
            caminho.partes << parte.toString();
        }
        inicio = fim + 1;
    }
}

bool TemUnidade(QStringView texto) {
    return texto.size() >= 2 && texto[1] == u':' && texto[0].isLetter();
}

// The root of a full path and where its parts start; nothing when `texto` is not a full path.
std::optional<std::pair<QString, qsizetype>> RaizDe(QStringView texto) {
    if (texto.size() >= 2 && Barra(texto[0]) && Barra(texto[1])) {
        // \\servidor\pasta: the share is the root, as a drive is.
        qsizetype fim = 2;
        for (int barras = 0; fim < texto.size(); ++fim) {
            if (Barra(texto[fim]) && ++barras == 2) break;
        }
        QString raiz = texto.first(fim).toString();
        raiz.replace(u'/', u'\\');
        return std::pair{raiz, fim};
    }
    if (TemUnidade(texto) && texto.size() >= 3 && Barra(texto[2])) {
        return std::pair{texto.first(2).toString(), qsizetype(2)};
    }
    return std::nullopt;
}

std::optional<Caminho> CaminhoCompleto(QStringView texto, const QString& pastaAtual) {
    if (const auto raiz = RaizDe(texto)) {
        Caminho caminho{raiz->first, {}};
        Acrescenta(caminho, texto.sliced(raiz->second));
        return caminho;
    }
    const auto raizAtual = RaizDe(pastaAtual);
    if (TemUnidade(texto) &&
        !(raizAtual && raizAtual->first.compare(texto.first(2), Qt::CaseInsensitive) == 0)) {
        // "D:pasta" away from drive D: the system would take D's own current folder, which this
        // process does not know; its root is the likeliest.
        Caminho caminho{texto.first(2).toString(), {}};
        Acrescenta(caminho, texto.sliced(2));
        return caminho;
    }
    if (!raizAtual) return std::nullopt;
    Caminho caminho{raizAtual->first, {}};
    if (TemUnidade(texto)) {
        texto = texto.sliced(2);  // "C:pasta" on drive C: from the current folder
    }
    if (texto.isEmpty() || !Barra(texto[0])) {
        Acrescenta(caminho, QStringView(pastaAtual).sliced(raizAtual->second));
    }
    Acrescenta(caminho, texto);
    return caminho;
}

// The file the system looks for when a command line names `nome`: ".exe" added when the last part
// of the name has no extension of its own.
QString ProgramaProcurado(QStringView nome) {
    qsizetype ultimaParte = nome.size();
    while (ultimaParte > 0 && !Barra(nome[ultimaParte - 1])) --ultimaParte;
    if (nome.sliced(ultimaParte).contains(u'.')) return nome.toString();
    return nome.toString() + QStringLiteral(".exe");
}

// The program's name is read as Windows reads it when it starts a program. Inside quotes, blanks
// belong to it ("C:\Arquivos de Programas\comunicador.exe" 12 COL). Without quotes the system
// tries the line's text up to each blank in turn and runs the first that names a program file;
// the main application may write such a path relative to its own folder, with "/" or ".."
// (Ponto Eletronico\comunicador.exe 12 COL). The process cannot see which file the system found,
// but it knows its own: the first of those texts that names it is the name. A shorter text may
// name some other file (a C:\Program.exe before C:\Program Files\...): had the system found it,
// it would have run that instead, so only this program's own file counts. When no text names it
// (a current folder other than the one the line was written for), the rule of the C runtime: up
// to the first blank.
qsizetype FimDoNome(QStringView linha, const QString& pastaAtual,
                    const NomeiaOPrograma& ehOPrograma) {
    if (linha.startsWith(u'"')) {
        const qsizetype aspas = linha.indexOf(u'"', 1);
        return aspas < 0 ? linha.size() : aspas + 1;
    }
    if (ehOPrograma) {
        for (qsizetype fim = 0; fim <= linha.size(); ++fim) {
            if (fim < linha.size() && !Separa(linha[fim])) continue;
            if (fim == 0) continue;
            const QString caminho =
                CaminhoCompletoNoWindows(ProgramaProcurado(linha.first(fim)), pastaAtual);
            if (!caminho.isEmpty() && ehOPrograma(caminho)) return fim;
        }
    }
    qsizetype i = 0;
    while (i < linha.size() && !Separa(linha[i])) ++i;
    return i;
}

}  // namespace

QString CaminhoCompletoNoWindows(QStringView caminho, const QString& pastaAtual) {
    const auto completo = CaminhoCompleto(caminho, pastaAtual);
    if (!completo) return {};
    return completo->raiz + u'\\' + completo->partes.join(u'\\');
}

QString ArgumentosDaLinhaDeComando(QStringView linha, const QString& pastaAtual,
                                   const NomeiaOPrograma& ehOPrograma) {
    qsizetype i = FimDoNome(linha, pastaAtual, ehOPrograma);
    while (i < linha.size() && Separa(linha[i])) ++i;
    return linha.sliced(i).toString();
}
