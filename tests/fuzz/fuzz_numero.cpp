// The leading-number reading (settings files, port numbers) and "reads as a number" (the language
// file, the terminal number, the texts translation leaves alone): any text, checked against each
// other and against the C library's own reading of the plain forms.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numbers/conversoes.h"

namespace {

// The first byte picks how the rest becomes text: one character per byte (Latin-1, where every
// character the readers care about lies) or UTF-16, to reach every other character.
QString Texto(const uint8_t* dados, size_t tamanho) {
    if (tamanho == 0) return {};
    if (dados[0] & 1) {
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(dados + 1),
                                  qsizetype((tamanho - 1) / 2));
    }
    return QString::fromLatin1(reinterpret_cast<const char*>(dados + 1), qsizetype(tamanho - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString texto = Texto(dados, tamanho);

    const double inicial = ValorInicial(texto);
    if (std::isnan(inicial)) std::abort();

    const std::optional<double> numero = NumeroDoTexto(texto);
    if (LeComoNumero(texto) != numero.has_value()) std::abort();
    if (numero) {
        if (std::isnan(*numero)) std::abort();
        // Only spaces may surround a whole number, and the leading reading passes over them.
        if (inicial != *numero) std::abort();
        // The same number as the C library reads it (which also takes forms refused here).
        const std::string ascii = texto.trimmed().toStdString();
        errno = 0;
        const double referencia = std::strtod(ascii.c_str(), nullptr);
        const bool subnormal = std::fpclassify(referencia) == FP_SUBNORMAL;
        if (!subnormal && referencia != 0.0 && referencia != *numero) std::abort();
        if (referencia == 0.0 && *numero != 0.0) std::abort();
    }

    for (double valor : {inicial, numero.value_or(0.0)}) {
        const std::optional<qint32> inteiro = ArredondaParaInteiro(valor);
        if (!inteiro) {
            if (std::isfinite(valor) && valor > -2147483648.5 && valor < 2147483647.5) {
                std::abort();
            }
            continue;
        }
        const double distancia = std::fabs(valor - double(*inteiro));
        if (distancia > 0.5) std::abort();
        if (distancia == 0.5 && *inteiro % 2 != 0) std::abort();
    }
    return 0;
}
