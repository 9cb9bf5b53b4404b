// The frames between the program and the bridge: every call and answer comes out as it went in,
// including the widths of the arguments (a signed 16-bit year, unsigned 8-bit hours, a 64-bit
// address); and frames that are not sound are refused without reading past what was given.

#include "ponte_fio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tc400::ponte;

// Splits a whole frame into its header and payload and decodes the header.
std::optional<Cabecalho> Cabecalho(const std::vector<std::uint8_t>& quadro, std::size_t maxima) {
    return LeCabecalho(std::span(quadro).first(std::min(quadro.size(), kBytesCabecalho)), maxima);
}

std::span<const std::uint8_t> Carga(const std::vector<std::uint8_t>& quadro) {
    return std::span(quadro).subspan(kBytesCabecalho);
}

std::optional<Pedido> IdaEVolta(const Pedido& pedido) {
    std::vector<std::uint8_t> quadro;
    if (!EscrevePedido(quadro, pedido)) return std::nullopt;
    const auto cabecalho = Cabecalho(quadro, kMaxCargaPedido);
    if (!cabecalho) return std::nullopt;
    return DecodificaPedido(*cabecalho, Carga(quadro));
}

TEST(PonteFio, CadaPedidoVoltaComoFoiComAsLargurasDosArgumentos) {
    const std::vector<Pedido> pedidos = {
        {Chamada::RegisterNet, {-7}, "192.168.0.10 "},
        {Chamada::RegisterNet, {12}, ""},
        {Chamada::RegisterSno, {12, -3}},
        {Chamada::UnregisterSnoNet, {2147483647}},
        {Chamada::SetDeviceDate, {12, -32768, 255, 31}},
        {Chamada::SetDeviceTime, {12, 23, 59, 255}},
        {Chamada::GetClockingRecordEx, {12, -1}},
        {Chamada::GetClockingRecordProgress, {5, -2147483647 - 1, 100}},
        {Chamada::FreeMemory, {std::int64_t(0xfedcba9876543210u)}},
        {Chamada::ClearClockingRecord, {12, 0, 0}},
    };
    for (const Pedido& pedido : pedidos) {
        const auto volta = IdaEVolta(pedido);
        ASSERT_TRUE(volta) << NomeDaFuncao(pedido.chamada);
        EXPECT_EQ(volta->chamada, pedido.chamada);
        EXPECT_EQ(volta->numeros, pedido.numeros) << NomeDaFuncao(pedido.chamada);
        EXPECT_EQ(volta->texto, pedido.texto);
    }
    // Values wider than their argument are cut to its width, as the call itself would.
    EXPECT_EQ(IdaEVolta({Chamada::SetDeviceTime, {12, 256 + 8, -1, 0}})->numeros,
              (std::array<std::int64_t, 4>{12, 8, 255, 0}));
}

TEST(PonteFio, UmaSondaLevaOLoteInteiroEOsOutrosSoOResultado) {
    std::vector<std::uint8_t> registros(3 * kBytesRegistro);
    for (std::size_t i = 0; i < registros.size(); ++i) registros[i] = std::uint8_t(i * 7);
    struct Caso {
        Resposta resposta;
        std::size_t bytesDoLote;
    };
    const std::vector<Caso> casos = {
        {{Chamada::GetClockingRecordProgress, Estado::Feito, {2, 300, 3, 0x1000}, registros}, 120},
        // A failed poll, an empty batch or no address: the batch does not travel.
        {{Chamada::GetClockingRecordProgress, Estado::Feito, {0, 300, 3, 0x1000}}, 0},
        {{Chamada::GetClockingRecordProgress, Estado::Feito, {1, 0, 0, 0x1000}}, 0},
        {{Chamada::GetClockingRecordProgress, Estado::Feito, {1, 5, 5, 0}}, 0},
        {{Chamada::GetClockingRecordEx, Estado::Feito, {1, 77}}, 0},
        {{Chamada::SetDeviceDate, Estado::FuncaoAusente}, 0},
        {{Chamada::Apresentacao, Estado::SemBiblioteca, {}, {}, "libtc400.so: no such file"}, 0},
    };
    for (const Caso& caso : casos) {
        std::vector<std::uint8_t> quadro;
        EscreveResposta(quadro, caso.resposta);
        const auto cabecalho = Cabecalho(quadro, kMaxCargaResposta);
        ASSERT_TRUE(cabecalho);
        const auto volta = DecodificaResposta(caso.resposta.chamada, *cabecalho, Carga(quadro));
        ASSERT_TRUE(volta) << NomeDaFuncao(caso.resposta.chamada);
        EXPECT_EQ(volta->estado, caso.resposta.estado);
        EXPECT_EQ(volta->numeros, caso.resposta.numeros);
        EXPECT_EQ(volta->texto, caso.resposta.texto);
        ASSERT_EQ(volta->lote.size(), caso.bytesDoLote);
        EXPECT_TRUE(std::equal(volta->lote.begin(), volta->lote.end(), registros.begin()));
    }
}

// Each case spoils a sound frame; the decoder must refuse it.
struct Estrago {
    const char* nome;
    bool pedido;  // a request, else a poll's answer
    std::function<void(std::vector<std::uint8_t>&)> estraga;
};

void PoeU32(std::vector<std::uint8_t>& q, std::size_t onde, std::uint32_t valor) {
    for (int i = 0; i < 4; ++i) q[onde + i] = std::uint8_t(valor >> (8 * i));
}

TEST(PonteFio, QuadrosEstragadosSaoRecusados) {
    const std::vector<Estrago> estragos = {
        {"bad magic", true, [](auto& q) { q[0] = 'X'; }},
        {"unknown call", true, [](auto& q) { q[2] = 13; }},
        {"unknown state", true, [](auto& q) { q[3] = 4; }},
        {"request with a state", true, [](auto& q) { q[3] = 1; }},
        {"length past any request", true, [](auto& q) { PoeU32(q, 4, kMaxCargaPedido + 1); }},
        {"payload shorter than announced", true, [](auto& q) { q.pop_back(); }},
        {"payload too short for the call", true,
         [](auto& q) {
             q.resize(kBytesCabecalho + 3);  // not even the terminal number
             PoeU32(q, 4, 3);
         }},
        {"NUL inside the address", true, [](auto& q) { q[kBytesCabecalho + 6] = 0; }},
        {"batch count past the largest batch", false,
         [](auto& q) { PoeU32(q, kBytesCabecalho + 8, std::uint32_t(kMaxRegistrosPorLote + 1)); }},
        {"batch count above the bytes sent", false,
         [](auto& q) { PoeU32(q, kBytesCabecalho + 8, 3); }},
        {"answer to another call", false, [](auto& q) { q[2] = 1; }},
        {"answer with the bridge's state", false, [](auto& q) { q[3] = 3; }},
    };
    for (const Estrago& estrago : estragos) {
        std::vector<std::uint8_t> quadro;
        if (estrago.pedido) {
            ASSERT_TRUE(EscrevePedido(quadro, {Chamada::RegisterNet, {12}, "10.0.0.5"}));
        } else {
            const std::vector<std::uint8_t> lote(2 * kBytesRegistro, 1);
            EscreveResposta(
                quadro,
                {Chamada::GetClockingRecordProgress, Estado::Feito, {2, 2, 2, 0x1000}, lote});
        }
        estrago.estraga(quadro);
        const auto cabecalho =
            Cabecalho(quadro, estrago.pedido ? kMaxCargaPedido : kMaxCargaResposta);
        if (!cabecalho) continue;  // refused at the header
        const auto carga = std::span(quadro).subspan(
            kBytesCabecalho,
            std::min<std::size_t>(cabecalho->tamanho, quadro.size() - kBytesCabecalho));
        if (estrago.pedido) {
            EXPECT_FALSE(DecodificaPedido(*cabecalho, carga)) << estrago.nome;
        } else {
            EXPECT_FALSE(DecodificaResposta(Chamada::GetClockingRecordProgress, *cabecalho, carga))
                << estrago.nome;
        }
    }
    // A text that would not fit is not sent at all.
    std::vector<std::uint8_t> quadro;
    EXPECT_FALSE(
        EscrevePedido(quadro, {Chamada::RegisterNet, {12}, std::string(kMaxTexto + 1, '1')}));
    EXPECT_TRUE(quadro.empty());
}

}  // namespace
