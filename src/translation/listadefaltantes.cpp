#include "translation/listadefaltantes.h"

#include <QFileInfo>

#include "platform/arquivotexto.h"
#include "platform/programa.h"

QString CaminhoDaListaDeFaltantes() { return CaminhoApp + QStringLiteral("korvalen-trad.txt"); }

bool RegistraTextoFaltante(const QString& janela, const QString& texto) {
    const QString linha = janela + u';' + texto;
    // Compare with the line as the file will hold it: a character outside the code page comes
    // back as "?", and must still be found on the next run.
    const QString noArquivo = DecodificaAnsi(CodificaAnsi(linha)).toUpper();

    const QString caminho = CaminhoDaListaDeFaltantes();
    if (QFileInfo::exists(caminho)) {
        const auto linhas = LeLinhasAnsi(caminho);
        if (!linhas) {
            return false;
        }
        for (const QString& existente : *linhas) {
            if (existente.toUpper() == noArquivo) {
                return true;
            }
        }
    }
    return AcrescentaLinhaAnsi(caminho, linha);
}
