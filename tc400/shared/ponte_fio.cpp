/*
 * Turns calls and answers into frames and back, driven by one table, kFormatos, that gives the
 * integer fields of each call in both directions. Writers append a header with Comeca, then the
 * fields, then any text or batch, and Termina fills in the length once it is known. On the reading
 * side LeCabecalho must run first: its check of the call code keeps the later table lookups in
 * range, and the decoders then want a payload of exactly the announced length.
 */
#include "ponte_fio.h"

#include <algorithm>

namespace tc400::ponte {

namespace {

constexpr std::uint8_t kMagia0 = 'P';
constexpr std::uint8_t kMagia1 = 'T';

enum class Campo : std::uint8_t { I32, I16, U8, U64 };

struct Campos {
    std::uint8_t quantos = 0;
    std::array<Campo, 4> campos{};
};

// What travels for each call: the request's integers (CKT_RegisterNet's text follows them), and
// the answer's result and out variables (a poll's batch follows them).
struct Formato {
    const char* nome;
    Campos pedido;
    Campos resposta;
};

using enum Campo;
// Indexed by the value of Chamada, so the rows must keep the order of that enum. The row of
// BuscaAdiante has no answer fields because its answers use the row of
// CKT_GetClockingRecordProgress (RespondidaComo).
const std::array<Formato, kUltimaChamada + 1> kFormatos = {{
    {"", {}, {}},
    {"CKT_RegisterNet", {1, {I32}}, {1, {I32}}},
    {"CKT_RegisterSno", {2, {I32, I32}}, {1, {I32}}},
    {"CKT_UnregisterSnoNet", {1, {I32}}, {1, {I32}}},
    {"CKT_SetDeviceDate", {4, {I32, I16, U8, U8}}, {1, {I32}}},
    {"CKT_SetDeviceTime", {4, {I32, U8, U8, U8}}, {1, {I32}}},
    {"CKT_GetClockingRecordEx", {2, {I32, I32}}, {2, {I32, I32}}},
    {"CKT_GetClockingRecordProgress", {3, {I32, I32, I32}}, {4, {I32, I32, I32, U64}}},
    {"CKT_FreeMemory", {1, {U64}}, {1, {I32}}},
    {"CKT_ClearClockingRecord", {3, {I32, I32, I32}}, {1, {I32}}},
    {"", {4, {I32, I32, I32, I32}}, {}},
    {"", {1, {I32}}, {}},
    {"", {}, {}},
}};

std::size_t Largura(Campo campo) {
    switch (campo) {
        case I32:
            return 4;
        case I16:
            return 2;
        case U8:
            return 1;
        case U64:
            return 8;
    }
    return 0;
}

// The fixed part of a payload: the request of CKT_SetDeviceDate takes 4 + 2 + 1 + 1 = 8 bytes.
std::size_t Bytes(const Campos& campos) {
    std::size_t total = 0;
    for (std::uint8_t i = 0; i < campos.quantos; ++i) total += Largura(campos.campos[i]);
    return total;
}

// No range check here: the code must be at most kUltimaChamada, as LeCabecalho ensures for
// received frames.
const Formato& FormatoDe(Chamada chamada) { return kFormatos[std::size_t(chamada)]; }

// Lowest byte first. A negative number keeps its two's complement in the low bytes: -2 as an I16
// becomes fe ff.
void Acrescenta(std::vector<std::uint8_t>& saida, std::uint64_t valor, std::size_t largura) {
    for (std::size_t i = 0; i < largura; ++i) saida.push_back(std::uint8_t(valor >> (8 * i)));
}

// Goes through a type of the field's own width so that the sign comes back: fe ff as an I16 is -2,
// not 65534. A U64 above the signed range turns negative but keeps its bits, so writing it again
// gives the same eight bytes.
std::int64_t Le(const std::uint8_t* p, Campo campo) {
    std::uint64_t valor = 0;
    for (std::size_t i = 0; i < Largura(campo); ++i) valor |= std::uint64_t(p[i]) << (8 * i);
    switch (campo) {
        case I32:
            return std::int32_t(std::uint32_t(valor));
        case I16:
            return std::int16_t(std::uint16_t(valor));
        case U8:
            return std::int64_t(valor);
        case U64:
            return std::int64_t(valor);
    }
    return 0;
}

void EscreveCampos(std::vector<std::uint8_t>& saida, const Campos& campos,
                   const std::array<std::int64_t, 4>& numeros) {
    for (std::uint8_t i = 0; i < campos.quantos; ++i) {
        Acrescenta(saida, std::uint64_t(numeros[i]), Largura(campos.campos[i]));
    }
}

// `p` must hold Bytes(campos) bytes: the decoders check the length first. Unused slots stay 0.
std::array<std::int64_t, 4> LeCampos(const Campos& campos, const std::uint8_t* p) {
    std::array<std::int64_t, 4> numeros{};
    for (std::uint8_t i = 0; i < campos.quantos; ++i) {
        numeros[i] = Le(p, campos.campos[i]);
        p += Largura(campos.campos[i]);
    }
    return numeros;
}

// A call a program may ask for: every one but the bridge's first words.
bool ChamadaPedida(std::uint8_t codigo) { return codigo >= 1 && codigo <= kUltimaChamada; }

// Appends a header with the length still to fill; returns where the frame starts.
std::size_t Comeca(std::vector<std::uint8_t>& saida, Chamada chamada, Estado estado) {
    const std::size_t inicio = saida.size();
    saida.insert(saida.end(), {kMagia0, kMagia1, std::uint8_t(chamada), std::uint8_t(estado)});
    Acrescenta(saida, 0, 4);
    return inicio;
}

// Everything appended since Comeca counts as payload. `inicio` is an index, which stays right when
// the vector reallocates, as a pointer would not.
void Termina(std::vector<std::uint8_t>& saida, std::size_t inicio) {
    const auto tamanho = std::uint32_t(saida.size() - inicio - kBytesCabecalho);
    for (std::size_t i = 0; i < 4; ++i) saida[inicio + 4 + i] = std::uint8_t(tamanho >> (8 * i));
}

}  // namespace

const char* NomeDaFuncao(Chamada chamada) { return FormatoDe(chamada).nome; }

bool LoteViaja(std::int64_t resultado, std::int64_t quantidade, std::int64_t endereco) {
    return resultado != 0 && quantidade > 0 && endereco != 0;
}

// A poll without records can go on: (2, 0, 0) carries no batch yet continues, while (1, 5,
// address) carries its batch and ends the download.
bool BuscaSegue(std::int64_t resultado, std::int64_t quantidade, std::int64_t endereco) {
    return resultado != 0 && resultado != 1 && !(quantidade > 0 && endereco == 0);
}

Chamada RespondidaComo(Chamada chamada) {
    return chamada == Chamada::BuscaAdiante ? Chamada::GetClockingRecordProgress : chamada;
}

std::optional<Cabecalho> LeCabecalho(std::span<const std::uint8_t> bytes, std::size_t cargaMaxima) {
    if (bytes.size() < kBytesCabecalho || bytes[0] != kMagia0 || bytes[1] != kMagia1 ||
        bytes[2] > kUltimaChamada || bytes[3] > std::uint8_t(Estado::SemBiblioteca)) {
        return std::nullopt;
    }
    // Le gives a signed number, and the cast restores lengths from 2^31 up, so that ff ff ff ff is
    // compared as 4294967295 and not as -1.
    const auto tamanho = std::uint32_t(Le(bytes.data() + 4, I32));
    if (tamanho > cargaMaxima) return std::nullopt;
    return Cabecalho{Chamada(bytes[2]), Estado(bytes[3]), tamanho};
}

bool EscrevePedido(std::vector<std::uint8_t>& saida, const Pedido& pedido) {
    // Checked before Comeca, so that a refusal leaves `saida` as it was.
    if (!ChamadaPedida(std::uint8_t(pedido.chamada)) || pedido.texto.size() > kMaxTexto) {
        return false;
    }
    const std::size_t inicio = Comeca(saida, pedido.chamada, Estado::Feito);
    EscreveCampos(saida, FormatoDe(pedido.chamada).pedido, pedido.numeros);
    if (pedido.chamada == Chamada::RegisterNet) {
        saida.insert(saida.end(), pedido.texto.begin(), pedido.texto.end());
    }
    Termina(saida, inicio);
    return true;
}

std::optional<Pedido> DecodificaPedido(const Cabecalho& cabecalho,
                                       std::span<const std::uint8_t> carga) {
    if (!ChamadaPedida(std::uint8_t(cabecalho.chamada)) || cabecalho.estado != Estado::Feito ||
        carga.size() != cabecalho.tamanho) {
        return std::nullopt;
    }
    const Campos& campos = FormatoDe(cabecalho.chamada).pedido;
    const std::size_t fixos = Bytes(campos);
    const bool comTexto = cabecalho.chamada == Chamada::RegisterNet;
    // `carga.size() - fixos` is unsigned, so the test for a short payload has to come before it.
    // Only the text may vary in length, and it may be empty.
    if (comTexto ? carga.size() < fixos || carga.size() - fixos > kMaxTexto
                 : carga.size() != fixos) {
        return std::nullopt;
    }
    Pedido pedido{cabecalho.chamada, LeCampos(campos, carga.data()), {}};
    if (comTexto) {
        pedido.texto.assign(reinterpret_cast<const char*>(carga.data() + fixos),
                            carga.size() - fixos);
        // The library gets a NUL-ended text: a NUL inside would end it early, unseen.
        if (pedido.texto.find('\0') != std::string::npos) return std::nullopt;
    }
    return pedido;
}

void EscreveResposta(std::vector<std::uint8_t>& saida, const Resposta& resposta) {
    const std::size_t inicio = Comeca(saida, resposta.chamada, resposta.estado);
    // Tested before the state, because its text travels with SemBiblioteca too.
    if (resposta.chamada == Chamada::Apresentacao) {
        saida.push_back(std::uint8_t(resposta.numeros[0]));
        saida.insert(saida.end(), resposta.texto.begin(),
                     resposta.texto.begin() + std::min(resposta.texto.size(), kMaxTexto));
    } else if (resposta.estado == Estado::Feito) {
        EscreveCampos(saida, FormatoDe(resposta.chamada).resposta, resposta.numeros);
        // The size is not checked against numeros[2] here; the decoder refuses the answer when the
        // two disagree.
        saida.insert(saida.end(), resposta.lote.begin(), resposta.lote.end());
    }
    Termina(saida, inicio);
}

std::optional<Resposta> DecodificaResposta(Chamada esperada, const Cabecalho& cabecalho,
                                           std::span<const std::uint8_t> carga) {
    // `esperada` is the call as RespondidaComo gives it: with BuscaAdiante itself no poll's answer
    // would match.
    if (cabecalho.chamada != esperada || carga.size() != cabecalho.tamanho) return std::nullopt;
    Resposta resposta{esperada, cabecalho.estado, {}, {}, {}};
    if (esperada == Chamada::Apresentacao) {
        if (cabecalho.estado != Estado::Feito && cabecalho.estado != Estado::SemBiblioteca) {
            return std::nullopt;
        }
        if (carga.empty() || carga.size() > 1 + kMaxTexto) return std::nullopt;
        resposta.numeros[0] = carga[0];
        resposta.texto.assign(reinterpret_cast<const char*>(carga.data() + 1), carga.size() - 1);
        return resposta;
    }
    if (cabecalho.estado == Estado::SemBiblioteca) return std::nullopt;
    // A call that did not run has no results: its payload must be empty, and numeros stay 0.
    if (cabecalho.estado != Estado::Feito) {
        if (!carga.empty()) return std::nullopt;
        return resposta;
    }
    const Campos& campos = FormatoDe(esperada).resposta;
    const std::size_t fixos = Bytes(campos);
    if (carga.size() < fixos) return std::nullopt;
    resposta.numeros = LeCampos(campos, carga.data());
    std::size_t lote = 0;
    if (esperada == Chamada::GetClockingRecordProgress &&
        LoteViaja(resposta.numeros[0], resposta.numeros[2], resposta.numeros[3])) {
        // Bounds the count before it is multiplied. With 3 records the payload must be 20 + 3 * 40
        // = 140 bytes.
        if (resposta.numeros[2] > kMaxRegistrosPorLote) return std::nullopt;
        lote = std::size_t(resposta.numeros[2]) * kBytesRegistro;
    }
    if (carga.size() != fixos + lote) return std::nullopt;
    resposta.lote = carga.subspan(fixos, lote);
    return resposta;
}

}  // namespace tc400::ponte
