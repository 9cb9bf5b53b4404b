#pragma once
// How the program and the bridge (tc400-ponte) speak over the bridge's standard input and output.
// Every message is one frame:
//
//   'P' 'T' | call (1) | state (1) | payload length (uint32) | payload
//
// all little-endian. The program sends a request and the bridge answers it, in order. The bridge
// opens with an unasked answer of call 0: the version of these frames (one byte), then the library
// it loaded, or why it loaded none. Integer arguments travel in their own width; the batch of a
// poll travels as its bytes, so the program never needs an address in the bridge's memory except
// to hand the batch back.
//
// A download may be fetched ahead: BuscaAdiante is a poll after which the bridge goes on polling
// by itself, each answer a poll's, each batch handed back to the library as soon as its bytes are
// in the frame (so the library sees what the run in process makes it see: a poll, its batch
// handed back, the next poll). It sends at most as many answers as the program has granted: the
// request's own count, and MaisAdiante's, which the program sends while it reads (they have no
// answer). It stops after an answer that ends a download (BuscaSegue), or when ParaDeBuscar comes;
// that one's answer follows every poll's answer the bridge sent, which the program reads and
// drops. Other requests are served in order meanwhile.
//
// Nothing here does I/O: the decoders check lengths and values and refuse, never trust, whatever
// bytes they are given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tc400::ponte {

/// The version of these frames. Program and bridge ship together: the program speaks only to a
/// bridge of its own version.
inline constexpr std::uint8_t kVersaoDoFio = 2;
inline constexpr std::size_t kBytesCabecalho = 8;
inline constexpr std::size_t kBytesRegistro = 40;
/// The longest address text sent to CKT_RegisterNet; a longer one fails the call.
inline constexpr std::size_t kMaxTexto = 64 * 1024;
/// The largest batch that travels; the bridge hands a larger one back and fails the poll.
inline constexpr std::int64_t kMaxRegistrosPorLote = 1 << 20;
inline constexpr std::size_t kMaxCargaPedido = 4 + kMaxTexto;
inline constexpr std::size_t kMaxCargaResposta =
    4 + 4 + 4 + 8 + std::size_t(kMaxRegistrosPorLote) * kBytesRegistro;

enum class Chamada : std::uint8_t {
    Apresentacao = 0,  // the bridge's first words
    RegisterNet = 1,
    RegisterSno,
    UnregisterSnoNet,
    SetDeviceDate,
    SetDeviceTime,
    GetClockingRecordEx,
    GetClockingRecordProgress,
    FreeMemory,
    ClearClockingRecord,
    BuscaAdiante,  // a poll that goes on by itself; answered as polls are
    MaisAdiante,   // grants a BuscaAdiante more answers; never answered
    ParaDeBuscar,  // stops a BuscaAdiante; answered with nothing once the bridge has stopped
};
/// The library's functions are calls 1 to kChamadas.
inline constexpr int kChamadas = 9;
inline constexpr int kUltimaChamada = int(Chamada::ParaDeBuscar);

enum class Estado : std::uint8_t {
    Feito = 0,          // the function ran; its results follow
    FuncaoAusente = 1,  // the library has no such function
    PedidoInvalido = 2,
    SemBiblioteca = 3,  // Apresentacao only: the text says why
};

/// The exported name of a call's function ("CKT_SetDeviceDate"); "" for the calls that are no
/// function of the library.
const char* NomeDaFuncao(Chamada chamada);

struct Cabecalho {
    Chamada chamada;
    Estado estado;
    std::uint32_t tamanho;
};

/// The header at the start of `bytes` (kBytesCabecalho of them), or nothing when it is not one of
/// ours or announces more than `cargaMaxima` bytes.
std::optional<Cabecalho> LeCabecalho(std::span<const std::uint8_t> bytes, std::size_t cargaMaxima);

/// One call as it travels to the bridge. `numeros` are the integer arguments in order; an out
/// variable travels as the value it held before the call (the library may leave it untouched).
/// CKT_FreeMemory's address travels in 64 bits, whatever the bridge's word size.
struct Pedido {
    Chamada chamada;
    std::array<std::int64_t, 4> numeros{};
    std::string texto{};  // CKT_RegisterNet's address, without its NUL
};

/// The answer of the bridge. numeros[0] is the function's result, then the out variables in
/// order: the handle for CKT_GetClockingRecordEx; total, count and batch address for
/// CKT_GetClockingRecordProgress. `lote` holds the batch's bytes when the poll did not fail and
/// delivered records at an address. For Apresentacao, numeros[0] is the frames' version and
/// `texto` the library's file (Feito) or why none loaded (SemBiblioteca).
struct Resposta {
    Chamada chamada;
    Estado estado = Estado::Feito;
    std::array<std::int64_t, 4> numeros{};
    std::span<const std::uint8_t> lote{};
    std::string texto{};
};

/// Appends a whole request frame. False (nothing appended) for a text longer than kMaxTexto.
bool EscrevePedido(std::vector<std::uint8_t>& saida, const Pedido& pedido);
/// The request in `carga`, announced by `cabecalho`; nothing when its call, state, length or
/// values make no sense.
std::optional<Pedido> DecodificaPedido(const Cabecalho& cabecalho,
                                       std::span<const std::uint8_t> carga);

/// Appends a whole answer frame. A batch comes from `lote` (quantidade * kBytesRegistro bytes).
void EscreveResposta(std::vector<std::uint8_t>& saida, const Resposta& resposta);
/// The answer in `carga` to a request of `esperada`; nothing when it answers another call or its
/// length or values make no sense. `lote` points into `carga`.
std::optional<Resposta> DecodificaResposta(Chamada esperada, const Cabecalho& cabecalho,
                                           std::span<const std::uint8_t> carga);

/// Whether a poll's answer carries its batch's bytes: it did not fail, delivered records, and
/// gave an address to read them from.
bool LoteViaja(std::int64_t resultado, std::int64_t quantidade, std::int64_t endereco);

/// Whether a download goes on after a poll's answer, as the collection run reads it: not after a
/// failed poll (0), the last batch (1), or records announced without an address. A BuscaAdiante
/// stops where this is false.
bool BuscaSegue(std::int64_t resultado, std::int64_t quantidade, std::int64_t endereco);

/// The call whose answers a request of `chamada` gets: a poll's for BuscaAdiante, its own else.
Chamada RespondidaComo(Chamada chamada);

}  // namespace tc400::ponte
