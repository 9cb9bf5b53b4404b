/*
 * Finds translatable texts by scanning source files as text, without compiling them.
 * TextosDasFontes walks the folder, hands each file to the form reader or the code reader
 * according to its extension, and merges the results. Code first passes through SemComentarios,
 * and regular expressions then locate the calls and read their literals. What cannot be read goes
 * to ilegiveis with its place, so a caller can tell a source without texts from one that could not
 * be checked.
 */
#include "textos_nas_fontes.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The code with every comment blanked out, line ends kept, so that positions and line numbers
// stay those of the file and no comment passes for a call.
QString SemComentarios(const QString& codigo) {
    QString limpo = codigo;
    enum { Codigo, Texto, Caractere, Linha, Bloco } estado = Codigo;
    for (qsizetype i = 0; i < limpo.size(); ++i) {
        const QChar c = limpo[i];
        const QChar proximo = i + 1 < limpo.size() ? limpo[i + 1] : QChar();
        switch (estado) {
            case Codigo:
                if (c == u'"') {
                    estado = Texto;
                } else if (c == u'\'' && !(i > 0 && limpo[i - 1].isDigit())) {  // not 10'000
                    estado = Caractere;
                } else if (c == u'/' && (proximo == u'/' || proximo == u'*')) {
                    estado = proximo == u'/' ? Linha : Bloco;
                    limpo[i] = limpo[i + 1] = u' ';
                    ++i;
                }
                break;
            case Texto:
            case Caractere:
                if (c == u'\\') {
                    // Skips the escaped character, so that \" does not end the string and the
                    // second backslash of a pair does not escape what follows.
                    ++i;
                } else if (c == (estado == Texto ? u'"' : u'\'')) {
                    estado = Codigo;
                }
                break;
            case Linha:
                if (c == u'\n') {
                    estado = Codigo;
                } else {
                    limpo[i] = u' ';
                }
                break;
            case Bloco:
                if (c == u'*' && proximo == u'/') {
                    limpo[i] = limpo[i + 1] = u' ';
                    ++i;
                    estado = Codigo;
                } else if (c != u'\n') {
                    limpo[i] = u' ';
                }
                break;
        }
    }
    return limpo;
}

QString SemEscapes(QStringView literal) {
    QString texto;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] == u'\\' && i + 1 < literal.size()) {
            // Only \n and \t turn into control characters; other escaped characters are kept
            // without the backslash, so \" gives a plain quote.
            const QChar c = literal[++i];
            texto += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        } else {
            texto += literal[i];
        }
    }
    return texto;
}

int LinhaEm(const QString& codigo, qsizetype posicao) {
    return int(QStringView(codigo).first(posicao).count(u'\n')) + 1;
}

}  // namespace

TextosNaFonte TextosDoCodigo(const QString& codigo, const QString& arquivo) {
    // Group 1 matches only when QString stands right before the name, which marks a declaration.
    // The lookbehind rejects longer names ending in Traduz and names qualified with "::".
    static const QRegularExpression chamada(
        QStringLiteral(R"re((QString\s+)?(?<![\w:])(?:Traduz|TraduzNaPlataforma)\s*\(\s*)re"));
    // \G ties the match to the offset given to match(), so a wrapper or literal further on in the
    // file is not mistaken for this call's argument.
    static const QRegularExpression envolto(
        QStringLiteral(R"re(\G(?:QStringLiteral|QString::fromUtf8)\s*\(\s*)re"));
    static const QRegularExpression literais(
        QStringLiteral(R"re(\G(?:u?"(?:[^"\\\n]|\\.)*"\s*)+)re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));

    const QString limpo = SemComentarios(codigo);
    TextosNaFonte achados;
    for (auto chamadas = chamada.globalMatch(limpo); chamadas.hasNext();) {
        const auto achada = chamadas.next();
        if (achada.capturedLength(1) > 0) continue;  // the function's own declaration
        const QString onde =
            QStringLiteral("%1:%2").arg(arquivo).arg(LinhaEm(limpo, achada.capturedStart()));
        qsizetype inicio = achada.capturedEnd();
        const auto dentro = envolto.match(limpo, inicio);
        if (dentro.hasMatch()) inicio = dentro.capturedEnd();
        const auto juntos = literais.match(limpo, inicio);
        // A call such as Traduz(nome) ends up here, since its text is known only at run time.
        if (!juntos.hasMatch()) {
            achados.ilegiveis << onde;
            continue;
        }
        QString texto;
        // Each piece is unescaped and appended without a separator, as the compiler joins them:
        // "Porta " "COM" gives "Porta COM". A comment between pieces is already blanks and does
        // not break the run.
        for (auto partes = literal.globalMatch(juntos.captured()); partes.hasNext();) {
            texto += SemEscapes(partes.next().capturedView(1));
        }
        achados.textos.append({texto, onde});
    }
    return achados;
}

TextosNaFonte TextosDoFormulario(const QByteArray& ui, const QString& arquivo) {
    TextosNaFonte achados;
    QXmlStreamReader leitor(ui);
    while (!leitor.atEnd()) {
        leitor.readNext();
        // A string without the notr attribute yields an empty value here and is therefore kept.
        if (!leitor.isStartElement() || leitor.name() != u"string" ||
            leitor.attributes().value(QLatin1String("notr")) == u"true") {
            continue;
        }
        // Taken before readElementText, which moves the reader on to the closing tag, so a text of
        // several lines is reported where it starts.
        const auto linha = leitor.lineNumber();
        const QString texto = leitor.readElementText();
        if (!texto.isEmpty()) {
            achados.textos.append({texto, QStringLiteral("%1:%2").arg(arquivo).arg(linha)});
        }
    }
    // An XML error also ends the loop above; texts found before it are kept and the error is added
    // beside them.
    if (leitor.hasError()) {
        achados.ilegiveis << QStringLiteral("%1:%2: %3")
                                 .arg(arquivo)
                                 .arg(leitor.lineNumber())
                                 .arg(leitor.errorString());
    }
    return achados;
}

TextosNaFonte TextosDasFontes(const QString& pasta) {
    TextosNaFonte achados;
    QDirIterator arquivos(pasta, {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        const QString caminho = arquivos.next();
        const QString nome = QDir(pasta).relativeFilePath(caminho);
        // The relative path uses forward slashes on every platform, and only the translation
        // folder directly under pasta is skipped.
        if (nome.startsWith(u"translation/")) continue;
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            // An unreadable file is recorded rather than passed over, or its texts would go
            // missing unnoticed.
            achados.ilegiveis << nome + QStringLiteral(": ") + arquivo.errorString();
            continue;
        }
        const QByteArray bytes = arquivo.readAll();
        // Forms go in as raw bytes because the XML reader works out their encoding; code is
        // decoded as UTF-8.
        achados.Junta(nome.endsWith(u".ui") ? TextosDoFormulario(bytes, nome)
                                            : TextosDoCodigo(QString::fromUtf8(bytes), nome));
    }
    return achados;
}
