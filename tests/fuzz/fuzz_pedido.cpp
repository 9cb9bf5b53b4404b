// The terminal's side of the link: whatever a program sends, the frame reader and the request
// decoder either refuse it or understand a request that, written again, is the very same frame.

#include <cstdlib>

#include "quadro_do_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::vector<std::uint8_t> bytes = fuzz::BytesDoLink(dados, tamanho);
    fuzz::LeQuadros(
        bytes, tc400::kMaxCargaPedido,
        [](const tc400::Quadro& quadro, std::span<const std::uint8_t> original) {
            const auto pedido = tc400::DecodificaPedido(quadro);
            if (!pedido) return;
            std::vector<std::uint8_t> escrito;
            tc400::EscrevePedido(escrito, quadro.terminal, *pedido);
            if (!std::equal(escrito.begin(), escrito.end(), original.begin(), original.end())) {
                std::abort();
            }
        });
    return 0;
}
