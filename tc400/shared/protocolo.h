#pragma once
// How the stand-in library and the terminal simulator speak. Every exchange is one frame:
//
//   'T' '4' | version (1) | code (1) | terminal number (int32) | payload length (uint32) |
//   payload | CRC-32 of everything before it (uint32)
//
// all little-endian. The library asks, the terminal answers every request with exactly one frame,
// in order; the library may have several batch requests under way at once. Nothing here does I/O,
// so the decoders can be fed any bytes (tests, fuzzing): they check length and sense and refuse,
// never trust.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace tc400 {

inline constexpr std::uint8_t kMagia0 = 'T';
inline constexpr std::uint8_t kMagia1 = '4';
inline constexpr std::uint8_t kVersao = 1;
inline constexpr std::size_t kBytesCabecalho = 12;
inline constexpr std::size_t kBytesCauda = 4;

/// A record as it travels: person number (int32) and the terminal's date-and-time text, 20 bytes,
/// NUL-padded when shorter.
inline constexpr std::size_t kBytesRegistroNoFio = 24;
inline constexpr std::size_t kBytesTexto = 20;
inline constexpr std::uint32_t kMaxRegistrosPorLote = 10000;
inline constexpr std::uint32_t kMaxRegistrosPorDownload = 0x7fffffff;

inline constexpr std::size_t kMaxCargaPedido = 32;
inline constexpr std::size_t kBytesCabecalhoLote = 12;
inline constexpr std::size_t kMaxCargaResposta =
    kBytesCabecalhoLote + kMaxRegistrosPorLote * kBytesRegistroNoFio;

enum class Codigo : std::uint8_t {
    // Library to terminal.
    Ola = 0x01,
    DefineData = 0x02,
    DefineHora = 0x03,
    IniciaDownload = 0x04,
    PedeLote = 0x05,
    Apaga = 0x06,
    Tchau = 0x07,  // no answer: the library closes the link right after it
    // Terminal to library.
    OlaAceito = 0x81,
    DataDefinida = 0x82,
    HoraDefinida = 0x83,
    DownloadIniciado = 0x84,
    Lote = 0x85,
    Apagados = 0x86,
    Recusado = 0xff,
};

/// A frame whose header, length and CRC are sound. `carga` points into the bytes it was read from.
struct Quadro {
    Codigo codigo;
    std::int32_t terminal;
    std::span<const std::uint8_t> carga;
};

enum class EstadoLeitura { Completo, Incompleto, Invalido };

struct Leitura {
    EstadoLeitura estado;
    Quadro quadro;        // valid when Completo
    std::size_t tamanho;  // bytes of the whole frame, when Completo
    const char* motivo;   // why, when Invalido
};

/// Reads the frame at the start of `bytes`. Incompleto: more bytes are needed (the header already
/// seen is sound, so waiting for the rest is bounded by `cargaMaxima`). Invalido: these bytes are
/// not a frame of ours (bad magic or version, payload longer than `cargaMaxima`, CRC mismatch).
Leitura LeQuadro(std::span<const std::uint8_t> bytes, std::size_t cargaMaxima);

/// Appends a whole frame to `saida`.
void EscreveQuadro(std::vector<std::uint8_t>& saida, Codigo codigo, std::int32_t terminal,
                   std::span<const std::uint8_t> carga);

/// For frames written piece by piece (batches): ComecaQuadro appends a header and returns where
/// the frame starts; append the payload, then TerminaQuadro fills in the length and appends the
/// CRC.
std::size_t ComecaQuadro(std::vector<std::uint8_t>& saida, Codigo codigo, std::int32_t terminal);
void TerminaQuadro(std::vector<std::uint8_t>& saida, std::size_t inicio);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// ---- requests (decoded by the terminal) ----

struct PedidoOla {};
struct PedidoData {
    std::int16_t ano;
    std::uint8_t mes;
    std::uint8_t dia;
};
struct PedidoHora {
    std::uint8_t hora;
    std::uint8_t minuto;
    std::uint8_t segundo;
};
struct PedidoDownload {};
struct PedidoLote {
    std::uint32_t download;
    std::uint32_t indice;
};
/// Erase the records of sequence numbers primeiro..ultimo (a download's snapshot) of session
/// `sessao`; quantidade 0 means there is nothing to erase.
struct PedidoApaga {
    std::uint32_t sessao;
    std::uint64_t primeiro;
    std::uint64_t ultimo;
    std::uint32_t quantidade;
};
struct PedidoTchau {};

using Pedido = std::variant<PedidoOla, PedidoData, PedidoHora, PedidoDownload, PedidoLote,
                            PedidoApaga, PedidoTchau>;

/// The request carried by a sound frame, or nothing when its code, payload length or values make
/// no sense (an impossible date, a time past 23:59:59, an inverted erase range).
std::optional<Pedido> DecodificaPedido(const Quadro& quadro);
void EscrevePedido(std::vector<std::uint8_t>& saida, std::int32_t terminal, const Pedido& pedido);

bool DataValida(int ano, int mes, int dia);
bool HoraValida(int hora, int minuto, int segundo);

// ---- answers (decoded by the library) ----

struct RespostaOla {
    std::uint32_t sessao;
};
struct RespostaData {};
struct RespostaHora {};
/// The download's snapshot: `total` records of sequence numbers primeiro..ultimo, served in
/// batches of `porLote` records (the last one may be shorter).
struct RespostaDownload {
    std::uint32_t download;
    std::uint32_t total;
    std::uint32_t porLote;
    std::uint64_t primeiro;
    std::uint64_t ultimo;
};
/// One batch: `quantidade` records of kBytesRegistroNoFio bytes each, pointing into the frame.
struct RespostaLote {
    std::uint32_t download;
    std::uint32_t indice;
    std::uint32_t quantidade;
    std::span<const std::uint8_t> registros;
};
struct RespostaApagados {
    std::uint32_t quantidade;
};
enum class MotivoRecusa : std::uint8_t {
    Recusado = 1,       // the terminal will not do it (e.g. it refuses to change its clock)
    OutroTerminal = 2,  // the request named another terminal number
    SemSessao = 3,      // no handshake yet
    ForaDeOrdem = 4,    // a batch of no download under way
};
struct RespostaRecusa {
    MotivoRecusa motivo;
};

using Resposta = std::variant<RespostaOla, RespostaData, RespostaHora, RespostaDownload,
                              RespostaLote, RespostaApagados, RespostaRecusa>;

/// The answer carried by a sound frame, or nothing when it makes no sense (unknown code, payload
/// of the wrong length, a batch larger than kMaxRegistrosPorLote, a snapshot range too small for
/// its total).
std::optional<Resposta> DecodificaResposta(const Quadro& quadro);
void EscreveResposta(std::vector<std::uint8_t>& saida, std::int32_t terminal,
                     const Resposta& resposta);

/// Records in batch `indice` of a download of `total` records in batches of `porLote`; 0 past the
/// end.
std::uint32_t RegistrosNoLote(std::uint32_t total, std::uint32_t porLote, std::uint32_t indice);
std::uint32_t LotesDoDownload(std::uint32_t total, std::uint32_t porLote);

/// Appends one record in its travelling form; a text longer than kBytesTexto is cut.
void EscreveRegistroNoFio(std::vector<std::uint8_t>& saida, std::int32_t pessoa,
                          std::span<const char> texto);

// Little-endian helpers shared by both sides.
inline std::uint32_t LeU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline std::uint64_t LeU64(const std::uint8_t* p) {
    return std::uint64_t(LeU32(p)) | std::uint64_t(LeU32(p + 4)) << 32;
}
void AcrescentaU16(std::vector<std::uint8_t>& saida, std::uint16_t valor);
void AcrescentaU32(std::vector<std::uint8_t>& saida, std::uint32_t valor);
void AcrescentaU64(std::vector<std::uint8_t>& saida, std::uint64_t valor);

}  // namespace tc400
