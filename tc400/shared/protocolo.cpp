/*
 * Reads and writes the checksummed little-endian frames exchanged with a terminal. Writing goes
 * through ComecaQuadro, the payload's appends and TerminaQuadro, which fills in the length and
 * adds the CRC. Reading takes two steps: LeQuadro finds one whole frame at the start of the bytes,
 * then DecodificaPedido or DecodificaResposta checks the payload against the frame's code. The
 * decoders refuse a wrong length or value by returning nothing, while the writers do not validate
 * what they are given. A decoded frame and a batch's records are views into the caller's buffer,
 * so they last only while its bytes stay put.
 */
#include "protocolo.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace tc400 {

namespace {

// CRC-32 table for the reflected polynomial, which takes the lowest bit first. Entry 128 shifts
// down to 1 in seven steps, and the eighth gives 0xedb88320 itself.
constexpr std::array<std::uint32_t, 256> TabelaCrc() {
    std::array<std::uint32_t, 256> tabela{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        tabela[i] = c;
    }
    return tabela;
}
constexpr auto kTabelaCrc = TabelaCrc();

void EscreveU32Em(std::vector<std::uint8_t>& saida, std::size_t posicao, std::uint32_t valor) {
    for (int i = 0; i < 4; ++i) {
        saida[posicao + i] = std::uint8_t(valor >> (8 * i));
    }
}

}  // namespace

// Inverting on entry and on exit lets a result be passed back as `crc`: the two inversions cancel,
// and bytes given in pieces yield the same sum as in one go.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    crc = ~crc;
    for (std::uint8_t b : bytes) {
        crc = kTabelaCrc[(crc ^ b) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

void AcrescentaU16(std::vector<std::uint8_t>& saida, std::uint16_t valor) {
    saida.push_back(std::uint8_t(valor));
    saida.push_back(std::uint8_t(valor >> 8));
}

void AcrescentaU32(std::vector<std::uint8_t>& saida, std::uint32_t valor) {
    for (int i = 0; i < 4; ++i) {
        saida.push_back(std::uint8_t(valor >> (8 * i)));
    }
}

void AcrescentaU64(std::vector<std::uint8_t>& saida, std::uint64_t valor) {
    AcrescentaU32(saida, std::uint32_t(valor));
    AcrescentaU32(saida, std::uint32_t(valor >> 32));
}

// Looks only at the start of `bytes`. Incompleto means that nothing so far rules out a frame and
// more must be read; `tamanho` is 0 except for Completo, when it says how many bytes the caller
// must consume.
Leitura LeQuadro(std::span<const std::uint8_t> bytes, std::size_t cargaMaxima) {
    Leitura leitura{EstadoLeitura::Incompleto, {}, 0, nullptr};
    auto invalido = [&](const char* motivo) {
        leitura.estado = EstadoLeitura::Invalido;
        leitura.motivo = motivo;
        return leitura;
    };
    // Refuse as early as the bytes allow, so garbage is never waited on.
    if (bytes.size() >= 1 && bytes[0] != kMagia0) return invalido("bad magic");
    if (bytes.size() >= 2 && bytes[1] != kMagia1) return invalido("bad magic");
    if (bytes.size() >= 3 && bytes[2] != kVersao) return invalido("unknown version");
    if (bytes.size() < kBytesCabecalho) return leitura;
    const std::uint32_t carga = LeU32(bytes.data() + 8);
    // Refused before the payload is awaited: a damaged length could otherwise keep the reader
    // waiting for bytes that do not come.
    if (carga > cargaMaxima) return invalido("payload too long");
    const std::size_t tamanho = kBytesCabecalho + carga + kBytesCauda;
    if (bytes.size() < tamanho) return leitura;
    // The checksum covers header and payload but not itself, so a damaged terminal number is
    // caught too.
    const std::uint32_t crc = LeU32(bytes.data() + kBytesCabecalho + carga);
    if (crc != Crc32(bytes.first(kBytesCabecalho + carga))) return invalido("bad checksum");
    leitura.estado = EstadoLeitura::Completo;
    leitura.quadro.codigo = Codigo(bytes[3]);
    leitura.quadro.terminal = std::int32_t(LeU32(bytes.data() + 4));
    leitura.quadro.carga = bytes.subspan(kBytesCabecalho, carga);
    leitura.tamanho = tamanho;
    return leitura;
}

// Returns an index and not a pointer, since later appends may move the vector. Several frames can
// follow one another in one buffer.
std::size_t ComecaQuadro(std::vector<std::uint8_t>& saida, Codigo codigo, std::int32_t terminal) {
    const std::size_t inicio = saida.size();
    saida.push_back(kMagia0);
    saida.push_back(kMagia1);
    saida.push_back(kVersao);
    saida.push_back(std::uint8_t(codigo));
    AcrescentaU32(saida, std::uint32_t(terminal));
    AcrescentaU32(saida, 0);
    return inicio;
}

void TerminaQuadro(std::vector<std::uint8_t>& saida, std::size_t inicio) {
    const std::size_t carga = saida.size() - inicio - kBytesCabecalho;
    // The length has to be in place before the sum is taken, because the sum covers it.
    EscreveU32Em(saida, inicio + 8, std::uint32_t(carga));
    const std::uint32_t crc =
        Crc32(std::span<const std::uint8_t>(saida.data() + inicio, saida.size() - inicio));
    AcrescentaU32(saida, crc);
}

void EscreveQuadro(std::vector<std::uint8_t>& saida, Codigo codigo, std::int32_t terminal,
                   std::span<const std::uint8_t> carga) {
    const std::size_t inicio = ComecaQuadro(saida, codigo, terminal);
    saida.insert(saida.end(), carga.begin(), carga.end());
    TerminaQuadro(saida, inicio);
}

bool DataValida(int ano, int mes, int dia) {
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1) return false;
    static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, the latter through the rule of 400; 1900 is divisible by 100
    // but not by 400 and is none.
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return dia <= kDias[mes - 1] + (mes == 2 && bissexto ? 1 : 0);
}

bool HoraValida(int hora, int minuto, int segundo) {
    return hora >= 0 && hora < 24 && minuto >= 0 && minuto < 60 && segundo >= 0 && segundo < 60;
}

std::optional<Pedido> DecodificaPedido(const Quadro& quadro) {
    const auto& c = quadro.carga;
    const std::uint8_t* p = c.data();
    switch (quadro.codigo) {
        case Codigo::Ola:
            if (c.size() != 0) return std::nullopt;
            return PedidoOla{};
        case Codigo::DefineData: {
            if (c.size() != 4) return std::nullopt;
            // Bytes e8 07 give 232 + 7 * 256 = 2024. A year field of 32768 or more turns negative,
            // and DataValida refuses it.
            PedidoData data{std::int16_t(std::uint16_t(p[0] | p[1] << 8)), p[2], p[3]};
            if (!DataValida(data.ano, data.mes, data.dia)) return std::nullopt;
            return data;
        }
        case Codigo::DefineHora: {
            if (c.size() != 3) return std::nullopt;
            PedidoHora hora{p[0], p[1], p[2]};
            if (!HoraValida(hora.hora, hora.minuto, hora.segundo)) return std::nullopt;
            return hora;
        }
        case Codigo::IniciaDownload:
            if (c.size() != 0) return std::nullopt;
            return PedidoDownload{};
        case Codigo::PedeLote:
            if (c.size() != 8) return std::nullopt;
            // Neither number can be judged without knowing the running download, so all values
            // pass here.
            return PedidoLote{LeU32(p), LeU32(p + 4)};
        case Codigo::Apaga: {
            if (c.size() != 24) return std::nullopt;
            PedidoApaga apaga{LeU32(p), LeU64(p + 4), LeU64(p + 12), LeU32(p + 20)};
            // The range must have room for `quantidade` numbers: 3 from 10 on need an `ultimo` of
            // 12 or more, and 20 passes too, so gaps are allowed. With 0 records the range is not
            // looked at, which also keeps `quantidade - 1` from wrapping.
            if (apaga.quantidade > 0 && (apaga.ultimo < apaga.primeiro ||
                                         apaga.ultimo - apaga.primeiro < apaga.quantidade - 1)) {
                return std::nullopt;
            }
            return apaga;
        }
        case Codigo::Tchau:
            if (c.size() != 0) return std::nullopt;
            return PedidoTchau{};
        default:
            return std::nullopt;
    }
}

// The order and width of the fields in each branch must match what DecodificaPedido reads for the
// same code.
void EscrevePedido(std::vector<std::uint8_t>& saida, std::int32_t terminal, const Pedido& pedido) {
    std::visit(
        [&](const auto& p) {
            using T = std::decay_t<decltype(p)>;
            std::size_t inicio = 0;
            if constexpr (std::is_same_v<T, PedidoOla>) {
                inicio = ComecaQuadro(saida, Codigo::Ola, terminal);
            } else if constexpr (std::is_same_v<T, PedidoData>) {
                inicio = ComecaQuadro(saida, Codigo::DefineData, terminal);
                AcrescentaU16(saida, std::uint16_t(p.ano));
                saida.push_back(p.mes);
                saida.push_back(p.dia);
            } else if constexpr (std::is_same_v<T, PedidoHora>) {
                inicio = ComecaQuadro(saida, Codigo::DefineHora, terminal);
                saida.push_back(p.hora);
                saida.push_back(p.minuto);
                saida.push_back(p.segundo);
            } else if constexpr (std::is_same_v<T, PedidoDownload>) {
                inicio = ComecaQuadro(saida, Codigo::IniciaDownload, terminal);
            } else if constexpr (std::is_same_v<T, PedidoLote>) {
                inicio = ComecaQuadro(saida, Codigo::PedeLote, terminal);
                AcrescentaU32(saida, p.download);
                AcrescentaU32(saida, p.indice);
            } else if constexpr (std::is_same_v<T, PedidoApaga>) {
                inicio = ComecaQuadro(saida, Codigo::Apaga, terminal);
                AcrescentaU32(saida, p.sessao);
                AcrescentaU64(saida, p.primeiro);
                AcrescentaU64(saida, p.ultimo);
                AcrescentaU32(saida, p.quantidade);
            } else {
                // The last branch takes what is left: a new kind of request without a branch of
                // its own stops the build here.
                static_assert(std::is_same_v<T, PedidoTchau>);
                inicio = ComecaQuadro(saida, Codigo::Tchau, terminal);
            }
            TerminaQuadro(saida, inicio);
        },
        pedido);
}

std::uint32_t LotesDoDownload(std::uint32_t total, std::uint32_t porLote) {
    if (porLote == 0) return 0;
    // Rounds up without `total + porLote - 1`, which could overflow: 101 records at 50 a batch
    // give 2 + 1 = 3 batches.
    return total / porLote + (total % porLote != 0 ? 1 : 0);
}

std::uint32_t RegistrosNoLote(std::uint32_t total, std::uint32_t porLote, std::uint32_t indice) {
    // Also covers a `porLote` of 0, and leaves `total - inicio` below at 1 or more.
    if (indice >= LotesDoDownload(total, porLote)) return 0;
    const std::uint64_t inicio = std::uint64_t(indice) * porLote;
    // Batches are full but for the last, which may be short: batch 2 of 101 records at 50 starts
    // at 100 and holds min(50, 1) = 1.
    return std::uint32_t(std::min<std::uint64_t>(porLote, total - inicio));
}

std::optional<Resposta> DecodificaResposta(const Quadro& quadro) {
    const auto& c = quadro.carga;
    const std::uint8_t* p = c.data();
    switch (quadro.codigo) {
        case Codigo::OlaAceito:
            if (c.size() != 4) return std::nullopt;
            return RespostaOla{LeU32(p)};
        case Codigo::DataDefinida:
            if (c.size() != 0) return std::nullopt;
            return RespostaData{};
        case Codigo::HoraDefinida:
            if (c.size() != 0) return std::nullopt;
            return RespostaHora{};
        case Codigo::DownloadIniciado: {
            if (c.size() != 28) return std::nullopt;
            RespostaDownload r{LeU32(p), LeU32(p + 4), LeU32(p + 8), LeU64(p + 12), LeU64(p + 20)};
            if (r.total > kMaxRegistrosPorDownload) return std::nullopt;
            if (r.porLote == 0 || r.porLote > kMaxRegistrosPorLote) return std::nullopt;
            // Same rule as for Apaga: the range may have gaps but must have room for `total`
            // numbers, and an empty download leaves it unchecked.
            if (r.total > 0 && (r.ultimo < r.primeiro || r.ultimo - r.primeiro < r.total - 1)) {
                return std::nullopt;
            }
            return r;
        }
        case Codigo::Lote: {
            if (c.size() < kBytesCabecalhoLote) return std::nullopt;
            RespostaLote r{LeU32(p), LeU32(p + 4), LeU32(p + 8), {}};
            // Bounded before the multiplication below; a batch with no records is refused as well.
            if (r.quantidade == 0 || r.quantidade > kMaxRegistrosPorLote) return std::nullopt;
            if (c.size() != kBytesCabecalhoLote + std::size_t(r.quantidade) * kBytesRegistroNoFio) {
                return std::nullopt;
            }
            r.registros = c.subspan(kBytesCabecalhoLote);
            return r;
        }
        case Codigo::Apagados:
            if (c.size() != 4) return std::nullopt;
            return RespostaApagados{LeU32(p)};
        case Codigo::Recusado:
            if (c.size() != 1 || p[0] < 1 || p[0] > 4) return std::nullopt;
            return RespostaRecusa{MotivoRecusa(p[0])};
        default:
            return std::nullopt;
    }
}

void EscreveRegistroNoFio(std::vector<std::uint8_t>& saida, std::int32_t pessoa,
                          std::span<const char> texto) {
    AcrescentaU32(saida, std::uint32_t(pessoa));
    // Longer text is cut to kBytesTexto and shorter text is padded with zeros, so every record
    // takes the same room. A text that fills the field has no NUL after it.
    const std::size_t n = std::min(texto.size(), kBytesTexto);
    const std::size_t fim = saida.size();
    saida.resize(fim + kBytesTexto, 0);
    std::memcpy(saida.data() + fim, texto.data(), n);
}

void EscreveResposta(std::vector<std::uint8_t>& saida, std::int32_t terminal,
                     const Resposta& resposta) {
    std::visit(
        [&](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            std::size_t inicio = 0;
            if constexpr (std::is_same_v<T, RespostaOla>) {
                inicio = ComecaQuadro(saida, Codigo::OlaAceito, terminal);
                AcrescentaU32(saida, r.sessao);
            } else if constexpr (std::is_same_v<T, RespostaData>) {
                inicio = ComecaQuadro(saida, Codigo::DataDefinida, terminal);
            } else if constexpr (std::is_same_v<T, RespostaHora>) {
                inicio = ComecaQuadro(saida, Codigo::HoraDefinida, terminal);
            } else if constexpr (std::is_same_v<T, RespostaDownload>) {
                inicio = ComecaQuadro(saida, Codigo::DownloadIniciado, terminal);
                AcrescentaU32(saida, r.download);
                AcrescentaU32(saida, r.total);
                AcrescentaU32(saida, r.porLote);
                AcrescentaU64(saida, r.primeiro);
                AcrescentaU64(saida, r.ultimo);
            } else if constexpr (std::is_same_v<T, RespostaLote>) {
                inicio = ComecaQuadro(saida, Codigo::Lote, terminal);
                AcrescentaU32(saida, r.download);
                AcrescentaU32(saida, r.indice);
                // Written as given: it has to match the bytes in `registros`, or
                // DecodificaResposta refuses the batch.
                AcrescentaU32(saida, r.quantidade);
                saida.insert(saida.end(), r.registros.begin(), r.registros.end());
            } else if constexpr (std::is_same_v<T, RespostaApagados>) {
                inicio = ComecaQuadro(saida, Codigo::Apagados, terminal);
                AcrescentaU32(saida, r.quantidade);
            } else {
                static_assert(std::is_same_v<T, RespostaRecusa>);
                inicio = ComecaQuadro(saida, Codigo::Recusado, terminal);
                saida.push_back(std::uint8_t(r.motivo));
            }
            TerminaQuadro(saida, inicio);
        },
        resposta);
}

}  // namespace tc400
