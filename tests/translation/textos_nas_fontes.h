#pragma once
// The texts the program hands to the translation, found in its sources: the literal pieces passed
// to Traduz (and to TraduzNaPlataforma, the platform's way to it) in the code, and the texts of the
// windows' forms, which TraduzForm passes on.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TextoNaFonte {
    QString texto;
    QString onde;  // file:line
};

struct TextosNaFonte {
    QList<TextoNaFonte> textos;
    /// file:line of each call whose text is not a literal, so that no check can read it.
    QStringList ilegiveis;

    void Junta(const TextosNaFonte& outros) {
        textos += outros.textos;
        ilegiveis += outros.ilegiveis;
    }
};

/// The texts of the C++ source `codigo` (named `arquivo`) given to Traduz or TraduzNaPlataforma:
/// a string literal, adjacent literals joined, bare or inside QStringLiteral or QString::fromUtf8.
/// Comments are passed over, and so are the functions' own declarations. A call given anything
/// else is listed in `ilegiveis`.
TextosNaFonte TextosDoCodigo(const QString& codigo, const QString& arquivo);

/// The texts of the Designer form `ui` (named `arquivo`): every <string> not marked notr="true",
/// as Qt marks the texts that are not for translating (style sheets).
TextosNaFonte TextosDoFormulario(const QByteArray& ui, const QString& arquivo);

/// The texts of every .cpp, .h and .ui under `pasta`, but for those under `pasta`/translation:
/// the translation passes on texts it is given, which come from the others. File names are given
/// from `pasta` on.
TextosNaFonte TextosDasFontes(const QString& pasta);
