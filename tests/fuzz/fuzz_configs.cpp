// The settings file reader: any bytes as a settings file are read (the window must open on
// them), give a type the list has, and what was read saves and reads back unchanged.

#include <cstdint>
#include <cstdlib>

#include "arquivo_temporario.h"
#include "terminal/configs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString arquivo = fuzz::Pasta() + "config012.ini";
    fuzz::Grava(arquivo, dados, tamanho);

    const LeituraDeConfigs lida = LerConfigs(arquivo);
    if (lida.estado != LeituraDeConfigs::Lido) std::abort();
    const Configuracoes& v = lida.valores;
    if (v.tipo != TipoTcpIp && v.tipo != TipoSerial) std::abort();
    for (const QString* texto : {&v.ip, &v.porta}) {
        if (texto->contains(u'\r') || texto->contains(u'\n')) std::abort();
    }
    (void)NumeroDaPorta(v.porta);

    // Saving what was read and reading it again gives the same settings.
    const QString copia = fuzz::Pasta() + "config013.ini";
    QString erro;
    if (!GravaConfigs(copia, v, &erro)) std::abort();
    const LeituraDeConfigs relida = LerConfigs(copia);
    if (relida.estado != LeituraDeConfigs::Lido || !(relida.valores == v)) std::abort();
    return 0;
}
