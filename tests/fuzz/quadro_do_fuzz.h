#pragma once
// How the link fuzzers turn their input into bytes on the link. A frame's checksum stops almost
// every random input at the first check, so half the inputs get a sound frame built around them
// (code, terminal number and payload from the input, length and checksum computed) and reach the
// decoder of the payload; the other half go to the frame reader as they are.

#include <cstdint>
#include <span>
#include <vector>

#include "protocolo.h"

namespace fuzz {

inline std::vector<std::uint8_t> BytesDoLink(const uint8_t* dados, size_t tamanho) {
    if (tamanho == 0) return {};
    const std::span<const std::uint8_t> resto(dados + 1, tamanho - 1);
    if ((dados[0] & 1) == 0 || resto.size() < 5) {
        return {resto.begin(), resto.end()};
    }
    std::vector<std::uint8_t> quadro;
    const std::int32_t terminal = std::int32_t(tc400::LeU32(resto.data() + 1));
    tc400::EscreveQuadro(quadro, tc400::Codigo(resto[0]), terminal, resto.subspan(5));
    return quadro;
}

/// Reads every frame in `bytes` as a receiver does, calling `trata` for each sound one; stops at
/// the first invalid or incomplete one. Aborts when the reader claims more than it was given.
template <typename Trata>
void LeQuadros(std::span<const std::uint8_t> bytes, std::size_t cargaMaxima, Trata trata) {
    while (!bytes.empty()) {
        const tc400::Leitura leitura = tc400::LeQuadro(bytes, cargaMaxima);
        if (leitura.estado != tc400::EstadoLeitura::Completo) return;
        if (leitura.tamanho > bytes.size() ||
            leitura.tamanho < tc400::kBytesCabecalho + tc400::kBytesCauda ||
            leitura.quadro.carga.size() > cargaMaxima) {
            std::abort();
        }
        trata(leitura.quadro, bytes.first(leitura.tamanho));
        bytes = bytes.subspan(leitura.tamanho);
    }
}

}  // namespace fuzz
