// Both ends of the bridge's pipe: whatever arrives, the header reader and the decoders either
// refuse it or understand a request or an answer that keeps within its bounds and, written again,
// is the very same frame. The first byte picks the side and, for an answer, the call it answers.

#include <algorithm>
#include <cstdlib>

#include "ponte_fio.h"

using namespace tc400::ponte;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho < 1 + kBytesCabecalho) return 0;
    const bool pedido = (dados[0] & 0x80) == 0;
    const auto esperada = Chamada((dados[0] & 0x7f) % (kUltimaChamada + 1));
    const std::span<const std::uint8_t> quadro(dados + 1, tamanho - 1);
    const auto cabecalho =
        LeCabecalho(quadro.first(kBytesCabecalho), pedido ? kMaxCargaPedido : kMaxCargaResposta);
    if (!cabecalho) return 0;
    // The reader waits for as many bytes as the header announced: give no more than there are.
    if (quadro.size() - kBytesCabecalho < cabecalho->tamanho) return 0;
    const auto carga = quadro.subspan(kBytesCabecalho, cabecalho->tamanho);
    std::vector<std::uint8_t> escrito;
    if (pedido) {
        const auto p = DecodificaPedido(*cabecalho, carga);
        if (!p) return 0;
        if (p->texto.size() > kMaxTexto || !EscrevePedido(escrito, *p)) std::abort();
    } else {
        const auto r = DecodificaResposta(esperada, *cabecalho, carga);
        if (!r) return 0;
        // The program copies this many bytes out of the answer.
        const bool dentro =
            r->lote.empty() || (r->lote.data() >= carga.data() &&
                                r->lote.data() + r->lote.size() <= carga.data() + carga.size());
        if (r->lote.size() > std::size_t(kMaxRegistrosPorLote) * kBytesRegistro ||
            r->lote.size() % kBytesRegistro != 0 || !dentro) {
            std::abort();
        }
        EscreveResposta(escrito, *r);
    }
    const auto original = quadro.first(kBytesCabecalho + cabecalho->tamanho);
    if (!std::equal(escrito.begin(), escrito.end(), original.begin(), original.end())) {
        std::abort();
    }
    return 0;
}
