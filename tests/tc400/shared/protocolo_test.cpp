// The frame format and both sides' decoders, fed sound, broken and random bytes.

#include "protocolo.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace tc400;

namespace {

// The terminal number is part of the bytes, so a test that writes a decoded request again to
// compare it must pass the same number as before.
std::vector<std::uint8_t> QuadroDePedido(const Pedido& pedido, std::int32_t terminal = 12) {
    std::vector<std::uint8_t> bytes;
    EscrevePedido(bytes, terminal, pedido);
    return bytes;
}

std::vector<std::uint8_t> QuadroDeResposta(const Resposta& resposta, std::int32_t terminal = 12) {
    std::vector<std::uint8_t> bytes;
    EscreveResposta(bytes, terminal, resposta);
    return bytes;
}

// Goes round the typed writers, so a test can pair a code with a payload that no typed request or
// answer would give, such as a date of three bytes. The frame itself is sound, which leaves the
// refusal to the decoder.
std::vector<std::uint8_t> QuadroCru(std::uint8_t codigo, std::vector<std::uint8_t> carga) {
    std::vector<std::uint8_t> bytes;
    EscreveQuadro(bytes, Codigo(codigo), 12, carga);
    return bytes;
}

// Runs both stages, first the frame reader and then the decoder of the content. An empty result
// does not tell which of them refused; tests that care call LeQuadro themselves.
std::optional<Pedido> LePedido(const std::vector<std::uint8_t>& bytes) {
    const auto leitura = LeQuadro(bytes, kMaxCargaPedido);
    if (leitura.estado != EstadoLeitura::Completo) return std::nullopt;
    return DecodificaPedido(leitura.quadro);
}

std::optional<Resposta> LeResposta(const std::vector<std::uint8_t>& bytes) {
    const auto leitura = LeQuadro(bytes, kMaxCargaResposta);
    if (leitura.estado != EstadoLeitura::Completo) return std::nullopt;
    return DecodificaResposta(leitura.quadro);
}

// Gives only the records, without a count, so the caller can announce a different number. The
// seconds use i % 10 to keep the text at 19 characters for any quantity: record 12 has number 1012
// and the time 2026-12-16 08:00:02.
std::vector<std::uint8_t> RegistrosNoFio(std::uint32_t quantidade) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < quantidade; ++i) {
        const std::string texto = "2026-12-16 08:00:0" + std::to_string(i % 10);
        EscreveRegistroNoFio(bytes, std::int32_t(1000 + i), texto);
    }
    return bytes;
}

}  // namespace

TEST(Protocolo, EveryRequestComesBackAsItWasWrittenWithItsTerminalNumber) {
    // The erase requests sit on the edges of what is accepted. The range 5 to 1000004 holds
    // exactly the 1000000 records it counts, and the range 1 to 0 is how an empty one is written,
    // with a count of 0.
    const std::vector<Pedido> pedidos = {
        PedidoOla{},
        PedidoData{2024, 2, 29},
        PedidoHora{23, 59, 59},
        PedidoDownload{},
        PedidoLote{7, 123456},
        PedidoApaga{0xdeadbeef, 5, 1'000'004, 1'000'000},
        PedidoApaga{1, 1, 0, 0},
        PedidoTchau{},
    };
    // The decoded request is written again and compared as bytes, which covers the fields of every
    // kind of request without comparing them one by one. The terminal number is negative to show
    // that its sign survives the trip.
    for (const Pedido& pedido : pedidos) {
        const auto bytes = QuadroDePedido(pedido, -7);
        const auto leitura = LeQuadro(bytes, kMaxCargaPedido);
        ASSERT_EQ(leitura.estado, EstadoLeitura::Completo) << pedido.index();
        EXPECT_EQ(leitura.tamanho, bytes.size());
        EXPECT_EQ(leitura.quadro.terminal, -7);
        const auto lido = DecodificaPedido(leitura.quadro);
        ASSERT_TRUE(lido) << pedido.index();
        EXPECT_EQ(QuadroDePedido(*lido, -7), bytes) << pedido.index();
    }
}

TEST(Protocolo, EveryAnswerComesBackAsItWasWritten) {
    const auto registros = RegistrosNoFio(3);
    // As with the erase requests, the download ranges fit their totals exactly: 11 to 10010 holds
    // 10000 records, and a total of 0 goes with the range 1 to 0. The batch announces 3 records
    // because three were built above.
    const std::vector<Resposta> respostas = {
        RespostaOla{42},
        RespostaData{},
        RespostaHora{},
        RespostaDownload{3, 10000, 100, 11, 10010},
        RespostaDownload{4, 0, 100, 1, 0},
        RespostaLote{3, 99, 3, registros},
        RespostaApagados{10000},
        RespostaRecusa{MotivoRecusa::OutroTerminal},
    };
    for (const Resposta& resposta : respostas) {
        const auto bytes = QuadroDeResposta(resposta);
        const auto lida = LeResposta(bytes);
        ASSERT_TRUE(lida) << resposta.index();
        EXPECT_EQ(QuadroDeResposta(*lida), bytes) << resposta.index();
    }
}

TEST(Protocolo, AFrameCutAnywhereIsIncompleteNeverAccepted) {
    const auto bytes = QuadroDeResposta(RespostaLote{1, 0, 2, RegistrosNoFio(2)});
    // Starts at 0, so an empty input also counts as incomplete and not as invalid: a reader on a
    // live link must keep waiting in that state. The full size is left out because that frame
    // would be complete.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const auto leitura =
            LeQuadro(std::span<const std::uint8_t>(bytes.data(), n), kMaxCargaResposta);
        EXPECT_EQ(leitura.estado, EstadoLeitura::Incompleto) << n << " bytes";
    }
}

// Frames that are not ours, refused from the first byte that shows it (so garbage is never waited
// upon), or once whole (checksum).
TEST(Protocolo, FramesThatAreNotOursAreRefused) {
    const auto sao = QuadroDePedido(PedidoData{2026, 12, 16});
    struct Caso {
        const char* nome;
        std::function<void(std::vector<std::uint8_t>&)> estraga;
    };
    // The first four cases show in the header: magic in bytes 0 and 1, version in byte 2, length
    // from byte 8. The other three leave a plausible header and are caught by the checksum; the
    // changed terminal number shows that it covers the header as well as the payload.
    const std::vector<Caso> casos = {
        {"bad first magic byte", [](auto& b) { b[0] = 'X'; }},
        {"bad second magic byte", [](auto& b) { b[1] = 0; }},
        {"unknown version", [](auto& b) { b[2] = 2; }},
        {"payload longer than the side allows", [](auto& b) { b[8] = 0xff, b[9] = 0xff; }},
        {"payload byte changed", [](auto& b) { b[kBytesCabecalho] ^= 1; }},
        {"terminal number changed", [](auto& b) { b[4] ^= 1; }},
        {"checksum changed", [](auto& b) { b.back() ^= 0x80; }},
    };
    for (const auto& caso : casos) {
        auto bytes = sao;
        caso.estraga(bytes);
        const auto leitura = LeQuadro(bytes, kMaxCargaPedido);
        EXPECT_EQ(leitura.estado, EstadoLeitura::Invalido) << caso.nome;
        // A refusal must come with a text that says why.
        EXPECT_NE(leitura.motivo, nullptr) << caso.nome;
    }
    // A header claiming too long a payload is refused before the payload arrives.
    auto cabecalho = QuadroDeResposta(RespostaOla{1});
    // The length is little-endian from byte 8, so 0x40 in byte 10 alone means 0x40 * 65536 =
    // 4194304 bytes.
    cabecalho[8] = 0;
    cabecalho[9] = 0;
    cabecalho[10] = 0x40;  // 4 MiB
    // Cuts off the payload and the checksum. With an acceptable length these same bytes would be
    // incomplete, so only the length check can make the result invalid.
    cabecalho.resize(kBytesCabecalho);
    EXPECT_EQ(LeQuadro(cabecalho, kMaxCargaResposta).estado, EstadoLeitura::Invalido);
}

// Sound frames whose content makes no sense: each side refuses them.
TEST(Protocolo, RequestsThatMakeNoSenseAreRefused) {
    // Raw frames serve for wrong codes and sizes, typed ones for wrong values. In the short date,
    // 0xea 0x07 is 2026 with the low byte first, then comes the month, and the day is lacking. The
    // last case counts 11 records in the range 1 to 10, which has room for 10.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> casos = {
        {"unknown code", QuadroCru(0x42, {})},
        {"an answer code sent as a request", QuadroCru(0x81, {0, 0, 0, 0})},
        {"hello with a payload", QuadroCru(0x01, {1})},
        {"date too short", QuadroCru(0x02, {0xea, 0x07, 12})},
        {"month 13", QuadroDePedido(PedidoData{2026, 13, 1})},
        {"February 29 of a common year", QuadroDePedido(PedidoData{2026, 2, 29})},
        {"day 0", QuadroDePedido(PedidoData{2026, 1, 0})},
        {"year 0", QuadroDePedido(PedidoData{0, 1, 1})},
        {"negative year", QuadroDePedido(PedidoData{-5, 1, 1})},
        {"hour 24", QuadroDePedido(PedidoHora{24, 0, 0})},
        {"second 60", QuadroDePedido(PedidoHora{12, 0, 60})},
        {"time too long", QuadroCru(0x03, {1, 2, 3, 4})},
        {"batch request too short", QuadroCru(0x05, {1, 0, 0, 0})},
        {"erase range inverted", QuadroDePedido(PedidoApaga{1, 10, 5, 1})},
        {"erase range smaller than its count", QuadroDePedido(PedidoApaga{1, 1, 10, 11})},
    };
    for (const auto& [nome, bytes] : casos) {
        EXPECT_FALSE(LePedido(bytes)) << nome;
    }
}

TEST(Protocolo, AnswersThatMakeNoSenseAreRefused) {
    // Takes the announced count and the number of records really present apart, so that they can
    // disagree: lote(3, 2) says 3 in its third field and is followed by two records.
    auto lote = [](std::uint32_t anunciados, std::uint32_t presentes) {
        std::vector<std::uint8_t> carga;
        AcrescentaU32(carga, 1);
        AcrescentaU32(carga, 0);
        AcrescentaU32(carga, anunciados);
        const auto registros = RegistrosNoFio(presentes);
        carga.insert(carga.end(), registros.begin(), registros.end());
        return QuadroCru(0x85, carga);
    };
    // Writes the fields in wire order, three of 32 bits and two of 64, 28 bytes in all. Each case
    // should spoil one thing only: the total 0x80000000, one more than a signed 32-bit count can
    // hold, comes with a range wide enough for it.
    auto download = [](std::uint32_t total, std::uint32_t porLote, std::uint64_t primeiro,
                       std::uint64_t ultimo) {
        std::vector<std::uint8_t> carga;
        AcrescentaU32(carga, 1);
        AcrescentaU32(carga, total);
        AcrescentaU32(carga, porLote);
        AcrescentaU64(carga, primeiro);
        AcrescentaU64(carga, ultimo);
        return QuadroCru(0x84, carga);
    };
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> casos = {
        {"unknown code", QuadroCru(0x90, {})},
        {"a request code sent as an answer", QuadroCru(0x01, {})},
        {"hello answer too short", QuadroCru(0x81, {1, 2})},
        {"date answer with a payload", QuadroCru(0x82, {0})},
        {"batch announcing more records than it carries", lote(3, 2)},
        {"batch carrying more records than it announces", lote(2, 3)},
        {"empty batch", lote(0, 0)},
        {"batch above the largest batch", lote(kMaxRegistrosPorLote + 1, 0)},
        {"download of batches of 0 records", download(10, 0, 1, 10)},
        {"download of batches above the largest", download(10, kMaxRegistrosPorLote + 1, 1, 10)},
        {"download total above what a count holds", download(0x80000000u, 100, 1, 0xffffffffffull)},
        {"download range too small for its total", download(10, 100, 1, 9)},
        {"download range inverted", download(10, 100, 10, 1)},
        {"refusal for no reason we know", QuadroCru(0xff, {9})},
        {"refusal with no reason", QuadroCru(0xff, {})},
    };
    for (const auto& [nome, bytes] : casos) {
        EXPECT_FALSE(LeResposta(bytes)) << nome;
    }
}

TEST(Protocolo, BatchSizesSplitTheDownloadExactly) {
    struct Caso {
        std::uint32_t total, porLote, lotes, ultimo;
    };
    // A partly filled last batch counts as a batch: 101 records by 100 make 2, the last with 1.
    // The largest total, 2147483647 by 10000, makes 214748 full batches and one more with the
    // remaining 3647.
    for (const Caso c :
         {Caso{0, 100, 0, 0}, Caso{1, 100, 1, 1}, Caso{100, 100, 1, 100}, Caso{101, 100, 2, 1},
          Caso{10000, 100, 100, 100}, Caso{0x7fffffff, 10000, 214749, 3647}}) {
        EXPECT_EQ(LotesDoDownload(c.total, c.porLote), c.lotes) << c.total;
        // Batches are numbered from 0, so the last is lotes - 1. An empty download has no last
        // batch, and the unsigned subtraction would wrap to a huge index.
        if (c.lotes > 0) {
            EXPECT_EQ(RegistrosNoLote(c.total, c.porLote, c.lotes - 1), c.ultimo);
        }
        // The index just past the end must give 0 records, which for an empty download is already
        // batch 0.
        EXPECT_EQ(RegistrosNoLote(c.total, c.porLote, c.lotes), 0u) << c.total;
    }
}

// Random bytes, and random sound frames (right checksum, any code and payload), into the frame
// reader and both decoders: nothing crashes, nothing reads past what it was given, and whatever a
// decoder accepts is written back to the very same bytes.
TEST(Protocolo, RandomBytesNeverGetPastTheDecodersUnchecked) {
    // The fixed seed makes a failure repeatable with the same standard library; another one may
    // draw different values from the same distributions.
    std::mt19937 aleatorio(20261216);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> tamanho(0, 120);
    const std::vector<std::uint8_t> codigos = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x81,
                                               0x82, 0x83, 0x84, 0x85, 0x86, 0xff, 0x00, 0x7f};
    int aceitos = 0;
    for (int i = 0; i < 30000; ++i) {
        std::vector<std::uint8_t> bytes;
        if (i % 2 == 0) {
            bytes.resize(std::size_t(tamanho(aleatorio)));
            for (auto& b : bytes) b = std::uint8_t(byte(aleatorio));
            // Every fourth round gets the right magic and version, if there is room for them, so
            // that the reader goes on to judge the length and the checksum instead of stopping at
            // the first byte.
            if (bytes.size() >= 3 && i % 4 == 0) bytes[0] = 'T', bytes[1] = '4', bytes[2] = 1;
        } else {
            std::vector<std::uint8_t> carga(std::size_t(tamanho(aleatorio)) % 40);
            for (auto& b : carga) b = std::uint8_t(byte(aleatorio));
            // Random payloads would hardly ever form a batch answer, so a third of the framed
            // rounds get its shape: 12 bytes, then 0 to 2 records of 24. The count in bytes 8 to
            // 11 is made to match, so 60 bytes give (60 - 12) / 24 = 2.
            if (i % 6 == 1) carga.resize(12 + 24 * (byte(aleatorio) % 3));
            if (i % 6 == 1)
                carga[8] = std::uint8_t((carga.size() - 12) / 24), carga[9] = 0, carga[10] = 0,
                carga[11] = 0;
            EscreveQuadro(bytes, Codigo(codigos[std::size_t(byte(aleatorio)) % codigos.size()]),
                          byte(aleatorio), carga);
        }
        for (const std::size_t maximo : {kMaxCargaPedido, kMaxCargaResposta}) {
            // An exact-size copy, so a read past the end shows under the sanitizers.
            const std::vector<std::uint8_t> copia(bytes);
            const auto leitura = LeQuadro(copia, maximo);
            if (leitura.estado != EstadoLeitura::Completo) continue;
            ASSERT_LE(leitura.tamanho, copia.size());
            // The reader reports one frame and may leave bytes after it, so only the frame's own
            // bytes are compared with what is written back.
            const std::vector<std::uint8_t> inteiro(
                copia.begin(), copia.begin() + std::ptrdiff_t(leitura.tamanho));
            if (const auto pedido = DecodificaPedido(leitura.quadro)) {
                ++aceitos;
                EXPECT_EQ(QuadroDePedido(*pedido, leitura.quadro.terminal), inteiro);
                // Equal bytes alone would not prove the check of the values, since month 13 would
                // also be written back unchanged.
                if (const auto* d = std::get_if<PedidoData>(&*pedido)) {
                    EXPECT_TRUE(DataValida(d->ano, d->mes, d->dia));
                }
                if (const auto* h = std::get_if<PedidoHora>(&*pedido)) {
                    EXPECT_TRUE(HoraValida(h->hora, h->minuto, h->segundo));
                }
            }
            if (const auto resposta = DecodificaResposta(leitura.quadro)) {
                ++aceitos;
                EXPECT_EQ(QuadroDeResposta(*resposta, leitura.quadro.terminal), inteiro);
                // Whoever walks the records goes by the count, so it must agree with the bytes
                // that are there.
                if (const auto* l = std::get_if<RespostaLote>(&*resposta)) {
                    EXPECT_EQ(l->registros.size(),
                              std::size_t(l->quantidade) * kBytesRegistroNoFio);
                }
            }
        }
    }
    // The random frames did reach past the checksum into the decoders.
    EXPECT_GT(aceitos, 100);
}
