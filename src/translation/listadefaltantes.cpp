#include "translation/listadefaltantes.h"

#include <algorithm>

#include "platform/arquivodeacrescimo.h"
#include "platform/arquivotexto.h"
#include "platform/programa.h"

QString CaminhoDaListaDeFaltantes() { return CaminhoApp + QStringLiteral("korvalen-trad.txt"); }

bool RegistraTextoFaltante(const QString& janela, const QString& texto) {
    const QString linha = janela + u';' + texto;
    // Compare with the line as the file will hold it: a character outside the code page comes
    // back as "?", and must still be found on the next run.
    const QByteArray bytes = CodificaAnsi(linha) + "\r\n";
    const QString noArquivo = DecodificaAnsi(bytes.chopped(2)).toUpper();

    // Runs started together (the main application collects from several terminals at once) may
    // meet the same missing text at the same moment: each looks for the line and appends it while
    // holding the lock they take turns through, so the line is written once, and in one write at
    // the end of the file, so no run's line overwrites another's.
    ArquivoDeAcrescimo lista;
    QString motivo;
    if (!lista.Abre(CaminhoDaListaDeFaltantes(), &motivo) || !lista.Trava(&motivo)) {
        return false;
    }
    const auto linhas = LeLinhasAnsi(CaminhoDaListaDeFaltantes());
    bool certo = linhas.has_value();
    if (certo && std::none_of(linhas->cbegin(), linhas->cend(), [&](const QString& existente) {
            return existente.toUpper() == noArquivo;
        })) {
        certo = lista.Escreve(bytes.constData(), std::size_t(bytes.size()), &motivo);
    }
    lista.Destrava();
    return lista.Fecha(&motivo) && certo;
}
