#include "platform/arquivotexto.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "platform/arquivocomum.h"
#include "platform/arquivodeacrescimo.h"
#include "platform/codigoansi.h"

namespace {

constexpr char kFimDeLinha[] = "\r\n";

QString Explica(const QString& caminho, const QString& motivo) {
    return QStringLiteral("%1: %2").arg(caminho, motivo);
}

}  // namespace

QByteArray CodificaAnsi(QStringView texto) {
    // No ANSI code page holds a character beyond the first 65,536, and Windows' own conversion
    // would make two "?" of one: it is one "?" here, on every platform.
    QString semPares;
    if (std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isSurrogate(); })) {
        semPares.reserve(texto.size());
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const bool par =
                texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
            semPares += par || texto[i].isSurrogate() ? QChar(u'?') : texto[i];
            i += par ? 1 : 0;
        }
        texto = semPares;
    }
    return CodificaNoCodigoAnsi(texto);
}

QString DecodificaAnsi(QByteArrayView bytes) { return DecodificaDoCodigoAnsi(bytes); }

std::optional<QStringList> LeLinhasAnsi(const QString& caminho, QString* erro,
                                        qint64 limiteDeBytes) {
    QString motivo;
    const std::optional<QByteArray> lidos = LeArquivoComum(caminho, limiteDeBytes, &motivo);
    if (!lidos) {
        if (erro != nullptr) {
            *erro = Explica(caminho, motivo);
        }
        return std::nullopt;
    }
    const QByteArray& bytes = *lidos;
    QStringList linhas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            linhas << DecodificaAnsi(QByteArrayView(bytes).sliced(inicio, i - inicio));
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            inicio = i + 1;
        }
    }
    if (inicio < bytes.size()) {
        linhas << DecodificaAnsi(QByteArrayView(bytes).sliced(inicio));
    }
    return linhas;
}

// One write of the whole line at the end of the file as it is at that moment: lines that parallel
// runs append never overwrite one another, as with Qt's append mode, which on Windows moves to the
// end once, when the file is opened, and then writes there.
bool AcrescentaLinhaAnsi(const QString& caminho, const QString& linha, QString* erro) {
    const QByteArray bytes = CodificaAnsi(linha) + kFimDeLinha;
    ArquivoDeAcrescimo arquivo;
    QString motivo;
    const bool certo = arquivo.Abre(caminho, &motivo) &&
                       arquivo.Escreve(bytes.constData(), std::size_t(bytes.size()), &motivo) &&
                       arquivo.Fecha(&motivo);
    if (!certo && erro != nullptr) {
        *erro = Explica(caminho, motivo);
    }
    return certo;
}

bool GravaLinhasAnsi(const QString& caminho, const QStringList& linhas, QString* erro) {
    QByteArray bytes;
    for (const QString& linha : linhas) {
        bytes += CodificaAnsi(linha);
        bytes += kFimDeLinha;
    }
    // A folder, a device or a named pipe in the file's place is left as it is: the new file would
    // take its name away from it, or the writing would go nowhere.
    const QFileInfo existente(caminho);
    if (existente.exists() && !existente.isFile()) {
        if (erro != nullptr) {
            *erro = Explica(caminho, NaoEhArquivoComum());
        }
        return false;
    }
    QSaveFile arquivo(caminho);
    // The explicit flush: a short write while flushing (disk full, file size limit) is not seen by
    // commit(), which would then put the truncated file in the old one's place.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() ||
        !arquivo.flush() || !arquivo.commit()) {
        if (erro != nullptr) {
            *erro = Explica(caminho, arquivo.errorString());
        }
        return false;
    }
    return true;
}
