// The library's side of the link: whatever a terminal (or anything on its port) answers, the
// frame reader and the answer decoder either refuse it or understand an answer that keeps within
// its bounds and, written again, is the very same frame.

#include <cstdlib>

#include "quadro_do_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::vector<std::uint8_t> bytes = fuzz::BytesDoLink(dados, tamanho);
    fuzz::LeQuadros(
        bytes, tc400::kMaxCargaResposta,
        [](const tc400::Quadro& quadro, std::span<const std::uint8_t> original) {
            const auto resposta = tc400::DecodificaResposta(quadro);
            if (!resposta) return;
            if (const auto* lote = std::get_if<tc400::RespostaLote>(&*resposta)) {
                // The library copies this many records out of the frame.
                if (lote->quantidade == 0 || lote->quantidade > tc400::kMaxRegistrosPorLote ||
                    lote->registros.size() !=
                        std::size_t(lote->quantidade) * tc400::kBytesRegistroNoFio) {
                    std::abort();
                }
            }
            if (const auto* d = std::get_if<tc400::RespostaDownload>(&*resposta)) {
                if (d->porLote == 0 ||
                    tc400::LotesDoDownload(d->total, d->porLote) * std::uint64_t(d->porLote) <
                        d->total) {
                    std::abort();
                }
            }
            std::vector<std::uint8_t> escrito;
            tc400::EscreveResposta(escrito, quadro.terminal, *resposta);
            if (!std::equal(escrito.begin(), escrito.end(), original.begin(), original.end())) {
                std::abort();
            }
        });
    return 0;
}
