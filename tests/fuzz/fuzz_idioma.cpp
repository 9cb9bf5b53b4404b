// The language file reader: any bytes as cfglan.ini give Portuguese, English or Spanish, and the
// catalogue is loaded exactly when the language is not Portuguese.

#include <QDir>
#include <cstdint>
#include <cstdlib>

#include "arquivo_temporario.h"
#include "program/programa.h"
#include "resources/catalogo.h"
#include "translation/idioma.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    // The program folder is app/ inside the scratch folder; cfglan.ini lies in its parent.
    static const bool pronto = [] {
        CaminhoApp = fuzz::Pasta() + "app/";
        return QDir().mkpath(CaminhoApp);
    }();
    if (!pronto) std::abort();
    fuzz::Grava(fuzz::Pasta() + "cfglan.ini", dados, tamanho);

    LerIdioma();

    if (Idioma > 2) std::abort();
    const bool carregado = QtdTextos == kEntradasNoCatalogo &&
                           TextosOriginais.size() == kEntradasNoCatalogo + 1 &&
                           TextosTraduzidos.size() == kEntradasNoCatalogo + 1;
    if (carregado != (Idioma != 0)) std::abort();
    if (Idioma == 0 && (!TextosOriginais.isEmpty() || QtdTextos != 0)) std::abort();
    return 0;
}
