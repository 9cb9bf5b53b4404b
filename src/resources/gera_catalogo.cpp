// Build tool: turns the translator-edited catalogue (catalogo.tsv) into C++ data compiled into the
// program, so that loading the catalogue costs no parsing at start. It checks every rule the
// translation relies on and stops the build, naming the line, when one is broken.
//
// Usage: gera_catalogo <catalogo.tsv> <saida.cpp>

#include <QFile>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "resources/catalogo.h"

namespace {

struct Entrada {
    QString portugues, ingles, espanhol;
};

struct ItemDoIndice {
    QString maiusculas;
    int entrada;
};

[[noreturn]] void Falha(const QString& arquivo, int linha, const QString& motivo) {
    std::fprintf(stderr, "%s:%d: %s\n", qPrintable(arquivo), linha, qPrintable(motivo));
    std::exit(1);
}

// The texts one after another, as they will lie in the program; each table entry names its place.
class Textos {
public:
    QByteArray Texto(const QString& texto) {
        const QByteArray lugar =
            "{" + QByteArray::number(todos_.size()) + ", " + QByteArray::number(texto.size()) + "}";
        todos_ += texto;
        return lugar;
    }

    // An array of UTF-16 code units rather than one string literal: some compilers cap the
    // length of a literal far below the catalogue's.
    QByteArray Definicao() const {
        QByteArray saida = "const char16_t kTextosDoCatalogo[] = {";
        for (qsizetype i = 0; i < todos_.size(); ++i) {
            saida += i % 24 == 0 ? "\n    " : " ";
            saida += QByteArray::number(todos_[i].unicode()) + ",";
        }
        return saida + "\n    0};\n";
    }

private:
    QString todos_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gera_catalogo <catalogo.tsv> <saida.cpp>\n");
        return 2;
    }
    const QString origem = QString::fromLocal8Bit(argv[1]);
    QFile arquivo(origem);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        Falha(origem, 0, arquivo.errorString());
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString conteudo = utf8.decode(arquivo.readAll());
    if (utf8.hasError()) {
        Falha(origem, 0, "not valid UTF-8");
    }

    QList<Entrada> entradas;
    QHash<QString, int> vistas;  // Portuguese in capitals -> line
    const QStringList linhas = conteudo.split(u'\n');
    for (int n = 0; n < linhas.size(); ++n) {
        QString linha = linhas[n];
        if (linha.endsWith(u'\r')) {
            linha.chop(1);
        }
        if (linha.isEmpty() || linha.startsWith(u'#')) {
            continue;
        }
        const int numeroDaLinha = n + 1;
        const QStringList campos = linha.split(u'\t');
        if (campos.size() != 4) {
            Falha(origem, numeroDaLinha,
                  QString("expected 4 fields separated by TAB, found %1").arg(campos.size()));
        }
        const int esperado = entradas.size() + 1;
        if (campos[0] != QString::number(esperado)) {
            Falha(origem, numeroDaLinha,
                  QString("expected entry number %1, found \"%2\"").arg(esperado).arg(campos[0]));
        }
        for (int c = 1; c < 4; ++c) {
            if (campos[c].isEmpty()) {
                Falha(origem, numeroDaLinha, QString("field %1 is empty").arg(c + 1));
            }
            for (QChar ch : campos[c]) {
                if (ch.category() == QChar::Other_Control) {
                    Falha(origem, numeroDaLinha,
                          QString("field %1 holds a control character").arg(c + 1));
                }
            }
        }
        const QString maiusculas = campos[1].toUpper();
        if (vistas.contains(maiusculas)) {
            Falha(origem, numeroDaLinha,
                  QString("Portuguese text \"%1\" already on line %2 (letter case is ignored)")
                      .arg(campos[1])
                      .arg(vistas.value(maiusculas)));
        }
        vistas.insert(maiusculas, numeroDaLinha);
        entradas.append({campos[1], campos[2], campos[3]});
    }
    if (entradas.size() != kEntradasNoCatalogo) {
        Falha(origem, linhas.size(),
              QString("expected %1 entries, found %2")
                  .arg(kEntradasNoCatalogo)
                  .arg(entradas.size()));
    }

    QList<ItemDoIndice> indice;
    for (int i = 0; i < entradas.size(); ++i) {
        indice.append({entradas[i].portugues.toUpper(), i + 1});
    }
    // The same comparison the program uses to search the index.
    std::stable_sort(indice.begin(), indice.end(), [](const auto& a, const auto& b) {
        return QStringView(a.maiusculas).compare(QStringView(b.maiusculas)) < 0;
    });

    Textos textos;
    QByteArray tabelas;
    tabelas += "const EntradaDoCatalogo kEntradasDoCatalogo[kEntradasNoCatalogo] = {\n";
    for (const auto& e : entradas) {
        // One statement each: the texts take their places in the order of the entry.
        const QByteArray portugues = textos.Texto(e.portugues);
        const QByteArray ingles = textos.Texto(e.ingles);
        const QByteArray espanhol = textos.Texto(e.espanhol);
        tabelas += "    {" + portugues + ", " + ingles + ", " + espanhol + "},\n";
    }
    tabelas += "};\n\nconst ItemDoIndiceDoCatalogo kIndiceDoCatalogo[kEntradasNoCatalogo] = {\n";
    for (const auto& item : indice) {
        const QByteArray maiusculas = textos.Texto(item.maiusculas);
        tabelas += "    {" + maiusculas + ", " + QByteArray::number(item.entrada) + "},\n";
    }
    tabelas += "};\n";

    QByteArray saida;
    saida += "// Generated by gera_catalogo from catalogo.tsv at build time. Do not edit.\n";
    saida += "#include \"resources/catalogo_dados.h\"\n\n";
    saida += textos.Definicao() + "\n" + tabelas;

    QSaveFile destino(QString::fromLocal8Bit(argv[2]));
    if (!destino.open(QIODevice::WriteOnly) || destino.write(saida) != saida.size() ||
        !destino.commit()) {
        Falha(destino.fileName(), 0, destino.errorString());
    }
    return 0;
}
