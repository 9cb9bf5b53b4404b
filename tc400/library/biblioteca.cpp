// The stand-in terminal library: the nine exported functions over links to terminals.
// All state sits behind one mutex; the program calls from one thread, but nothing here relies
// on that.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>

#include "ckt.h"
#include "ligacao.h"
#include "protocolo.h"
#include "tempo_limite.h"

namespace tc400 {
namespace {

constexpr std::uint16_t kPortaPadrao = 5005;
constexpr std::size_t kBytesRegistro = 40;
constexpr std::size_t kPosicaoPessoa = 4;
constexpr std::size_t kPosicaoTexto = 20;
// Batch requests kept under way, so that the terminal prepares the next batches while the
// program writes the current one; topped up when half of them have been answered.
constexpr std::uint32_t kJanela = 16;
// How long a serial line must stay quiet before a handshake is sent on it.
constexpr std::chrono::milliseconds kSilencioSerial{50};

struct Faixa {
    std::uint64_t primeiro;
    std::uint64_t ultimo;
    std::uint32_t quantidade;
};

struct Download {
    std::int32_t handle;
    RespostaDownload snapshot;
    std::uint32_t lotes;
    std::uint32_t pedidos = 0;    // batch requests sent
    std::uint32_t recebidos = 0;  // batch answers read
    bool terminado = false;       // the last batch went to the program
};

struct Terminal {
    std::unique_ptr<Ligacao> ligacao;  // empty once the link failed
    std::uint32_t sessao = 0;
    std::chrono::milliseconds timeout{kTempoLimitePadraoMs};
    std::optional<Download> download;
    std::optional<Faixa> ultimoCompleto;  // what the last complete download delivered
};

struct Estado {
    std::mutex mutex;
    std::map<std::int32_t, Terminal> terminais;
    std::unordered_set<std::uintptr_t> lotes;  // handed out, not yet given back
    std::int32_t proximoHandle = 1;
};

// Never destroyed: batches handed out stay valid until CKT_FreeMemory, even late in exit.
Estado& estado() {
    static Estado* e = new Estado;
    return *e;
}

// A port that cannot be read is no reason to knock on another one: nothing then.
std::optional<std::uint16_t> PortaDoAmbiente() {
    const char* valor = std::getenv("TC400_PORT");
    if (valor == nullptr || *valor == '\0') return kPortaPadrao;
    char* fim = nullptr;
    const long porta = std::strtol(valor, &fim, 10);
    if (*fim != '\0' || porta < 1 || porta > 65535) return std::nullopt;
    return std::uint16_t(porta);
}

std::string DispositivoSerial(std::int32_t porta) {
    const std::string nome = "TC400_COM" + std::to_string(porta);
    const char* valor = std::getenv(nome.c_str());
    if (valor != nullptr && *valor != '\0') return valor;
    return Canal::DispositivoPadrao(porta);
}

Prazo PrazoDe(const Terminal& t) { return std::chrono::steady_clock::now() + t.timeout; }

bool Ligado(const Terminal& t) { return t.ligacao && !t.ligacao->Falhou(); }

// After a failure nobody knows where the next frame starts: drop the link and what rode on it.
void Quebra(Terminal& t) {
    t.ligacao.reset();
    t.download.reset();
    t.ultimoCompleto.reset();
}

// The batch answer `quadro` is the next one of download `d`, sound and of the expected size.
std::optional<RespostaLote> LoteEsperado(const Quadro& quadro, std::int32_t numero,
                                         const Download& d) {
    if (quadro.terminal != numero) return std::nullopt;
    const auto resposta = DecodificaResposta(quadro);
    const auto* lote = resposta ? std::get_if<RespostaLote>(&*resposta) : nullptr;
    if (lote == nullptr || lote->download != d.snapshot.download || lote->indice != d.recebidos ||
        lote->quantidade != RegistrosNoLote(d.snapshot.total, d.snapshot.porLote, d.recebidos)) {
        return std::nullopt;
    }
    return *lote;
}

// Reads the answers still owed to a download the program left before its end, so that the next
// answer read belongs to the next request.
bool EncerraDownload(Terminal& t, std::int32_t numero, Prazo prazo) {
    if (!t.download) return true;
    Download& d = *t.download;
    while (d.recebidos < d.pedidos) {
        const auto quadro = t.ligacao->Recebe(prazo);
        if (!quadro || !LoteEsperado(*quadro, numero, d)) return false;
        ++d.recebidos;
    }
    t.download.reset();
    return true;
}

// One request, one answer. Nothing when the link failed; the link is dropped then.
std::optional<Resposta> Troca(Terminal& t, std::int32_t numero, const Pedido& pedido) {
    if (!Ligado(t)) return std::nullopt;
    const Prazo prazo = PrazoDe(t);
    std::vector<std::uint8_t> quadro;
    EscrevePedido(quadro, numero, pedido);
    if (!EncerraDownload(t, numero, prazo) || !t.ligacao->Envia(quadro, prazo)) {
        Quebra(t);
        return std::nullopt;
    }
    const auto resposta = t.ligacao->Recebe(prazo);
    std::optional<Resposta> decodificada;
    if (resposta && resposta->terminal == numero) decodificada = DecodificaResposta(*resposta);
    if (!decodificada) Quebra(t);
    return decodificada;
}

// The answer of type R to `pedido`: 1. A refusal: 0, the link stays. Anything else: 0, the link
// is dropped, as an answer out of turn means the two sides no longer agree.
template <typename R>
std::int32_t Pede(Terminal& t, std::int32_t numero, const Pedido& pedido, R* saida = nullptr) {
    const auto resposta = Troca(t, numero, pedido);
    if (!resposta) return 0;
    if (const auto* r = std::get_if<R>(&*resposta)) {
        if (saida != nullptr) *saida = *r;
        return 1;
    }
    if (!std::holds_alternative<RespostaRecusa>(*resposta)) Quebra(t);
    return 0;
}

void Despede(Terminal& t, std::int32_t numero) {
    if (!Ligado(t)) return;
    const Prazo prazo = PrazoDe(t);
    if (!EncerraDownload(t, numero, prazo)) return;
    std::vector<std::uint8_t> quadro;
    EscrevePedido(quadro, numero, PedidoTchau{});
    t.ligacao->Envia(quadro, prazo);
}

Terminal* Encontra(std::int32_t numero) {
    auto& terminais = estado().terminais;
    const auto it = terminais.find(numero);
    return it == terminais.end() ? nullptr : &it->second;
}

// The handshake: the terminal must answer to `numero`. A serial line may still carry answers
// meant for a former user of the line (a program that vanished in the middle of a download): the
// line is first let run quiet, and anything before the handshake answer or a refusal is skipped,
// all within the same deadline.
bool Cumprimenta(Terminal& t, std::int32_t numero, bool serial, Prazo prazo) {
    if (serial && !t.ligacao->DescartaAteSilencio(kSilencioSerial, prazo)) return false;
    std::vector<std::uint8_t> quadro;
    EscrevePedido(quadro, numero, PedidoOla{});
    if (!t.ligacao->Envia(quadro, prazo)) return false;
    for (;;) {
        const auto recebido = t.ligacao->Recebe(prazo, serial);
        if (!recebido) return false;
        const auto resposta = DecodificaResposta(*recebido);
        const auto* ola = resposta ? std::get_if<RespostaOla>(&*resposta) : nullptr;
        if (ola != nullptr && recebido->terminal == numero) {
            t.sessao = ola->sessao;
            return true;
        }
        const bool decide =
            recebido->codigo == Codigo::OlaAceito || recebido->codigo == Codigo::Recusado;
        if (!serial || decide) return false;
    }
}

template <typename AbreLigacao>
std::int32_t Registra(std::int32_t numero, bool serial, AbreLigacao abre) {
    std::lock_guard trava(estado().mutex);
    auto& terminais = estado().terminais;
    if (auto it = terminais.find(numero); it != terminais.end()) {
        Despede(it->second, numero);
        terminais.erase(it);
    }
    Terminal t;
    t.timeout = TempoLimiteDoAmbiente();
    // One deadline for reaching the terminal and hearing it answer.
    const Prazo prazo = PrazoDe(t);
    t.ligacao = abre(prazo);
    if (!t.ligacao || !Cumprimenta(t, numero, serial, prazo)) return 0;
    terminais.emplace(numero, std::move(t));
    return 1;
}

// Sends batch requests until kJanela are under way, once half of them have been answered.
bool PedeLotes(Terminal& t, std::int32_t numero, Download& d, Prazo prazo) {
    const std::uint32_t alvo = std::min(d.lotes, d.recebidos + kJanela);
    if (d.pedidos >= alvo || d.pedidos - d.recebidos > kJanela / 2) return true;
    std::vector<std::uint8_t> pedidos;
    for (; d.pedidos < alvo; ++d.pedidos) {
        EscrevePedido(pedidos, numero, PedidoLote{d.snapshot.download, d.pedidos});
    }
    return t.ligacao->Envia(pedidos, prazo);
}

// Copies the travelling records into the 40-byte records the program reads.
std::uintptr_t EntregaLote(const RespostaLote& lote) {
    auto* memoria = static_cast<std::uint8_t*>(std::calloc(lote.quantidade, kBytesRegistro));
    if (memoria == nullptr) return 0;
    const std::uint8_t* origem = lote.registros.data();
    for (std::uint32_t i = 0; i < lote.quantidade; ++i) {
        std::uint8_t* registro = memoria + std::size_t(i) * kBytesRegistro;
        std::memcpy(registro + kPosicaoPessoa, origem, 4);
        std::memcpy(registro + kPosicaoTexto, origem + 4, kBytesTexto);
        origem += kBytesRegistroNoFio;
    }
    const auto endereco = reinterpret_cast<std::uintptr_t>(memoria);
    estado().lotes.insert(endereco);
    return endereco;
}

}  // namespace
}  // namespace tc400

using namespace tc400;

extern "C" {

std::int32_t CKT_CHAMADA CKT_RegisterNet(std::int32_t terminal, const char* enderecoIp) {
    if (enderecoIp == nullptr) return 0;
    const std::string endereco(enderecoIp, strnlen(enderecoIp, 256));
    const auto porta = PortaDoAmbiente();
    if (!porta) return 0;
    return Registra(terminal, false,
                    [&](Prazo prazo) { return Ligacao::AbreTcp(endereco.c_str(), *porta, prazo); });
}

std::int32_t CKT_CHAMADA CKT_RegisterSno(std::int32_t terminal, std::int32_t porta) {
    if (porta < 1) return 0;
    return Registra(terminal, true,
                    [&](Prazo) { return Ligacao::AbreSerial(DispositivoSerial(porta)); });
}

std::int32_t CKT_CHAMADA CKT_UnregisterSnoNet(std::int32_t terminal) {
    std::lock_guard trava(estado().mutex);
    Terminal* t = Encontra(terminal);
    if (t == nullptr) return 0;
    Despede(*t, terminal);
    estado().terminais.erase(terminal);
    return 1;
}

std::int32_t CKT_CHAMADA CKT_SetDeviceDate(std::int32_t terminal, std::int16_t ano,
                                           std::uint8_t mes, std::uint8_t dia) {
    if (!DataValida(ano, mes, dia)) return 0;
    std::lock_guard trava(estado().mutex);
    Terminal* t = Encontra(terminal);
    if (t == nullptr) return 0;
    return Pede<RespostaData>(*t, terminal, PedidoData{ano, mes, dia});
}

std::int32_t CKT_CHAMADA CKT_SetDeviceTime(std::int32_t terminal, std::uint8_t hora,
                                           std::uint8_t minuto, std::uint8_t segundo) {
    if (!HoraValida(hora, minuto, segundo)) return 0;
    std::lock_guard trava(estado().mutex);
    Terminal* t = Encontra(terminal);
    if (t == nullptr) return 0;
    return Pede<RespostaHora>(*t, terminal, PedidoHora{hora, minuto, segundo});
}

std::int32_t CKT_CHAMADA CKT_GetClockingRecordEx(std::int32_t terminal, std::int32_t* handle) {
    if (handle == nullptr) return 0;
    std::lock_guard trava(estado().mutex);
    Terminal* t = Encontra(terminal);
    if (t == nullptr) return 0;
    RespostaDownload snapshot{};
    if (!Pede(*t, terminal, PedidoDownload{}, &snapshot)) return 0;
    auto& proximo = estado().proximoHandle;
    Download d{proximo, snapshot, LotesDoDownload(snapshot.total, snapshot.porLote)};
    proximo = proximo == 0x7fffffff ? 1 : proximo + 1;
    t->download = d;
    *handle = d.handle;
    return 1;
}

std::int32_t CKT_CHAMADA CKT_GetClockingRecordProgress(std::int32_t handle, std::int32_t* total,
                                                       std::int32_t* quantidade,
                                                       std::uintptr_t* lote) {
    if (total == nullptr || quantidade == nullptr || lote == nullptr) return 0;
    std::lock_guard trava(estado().mutex);
    std::int32_t numero = 0;
    Terminal* t = nullptr;
    for (auto& [n, candidato] : estado().terminais) {
        if (candidato.download && candidato.download->handle == handle) {
            numero = n;
            t = &candidato;
        }
    }
    if (t == nullptr || !Ligado(*t) || t->download->terminado) return 0;
    Download& d = *t->download;
    *total = std::int32_t(d.snapshot.total);
    *quantidade = 0;
    *lote = 0;
    const Faixa entregue{d.snapshot.primeiro, d.snapshot.ultimo, d.snapshot.total};
    if (d.lotes == 0) {
        d.terminado = true;
        t->ultimoCompleto = entregue;
        return 1;
    }
    const Prazo prazo = PrazoDe(*t);
    if (!PedeLotes(*t, numero, d, prazo)) {
        Quebra(*t);
        return 0;
    }
    const auto quadro = t->ligacao->Recebe(prazo);
    const auto recebido = quadro ? LoteEsperado(*quadro, numero, d) : std::nullopt;
    if (!recebido) {
        Quebra(*t);
        return 0;
    }
    ++d.recebidos;
    const std::uintptr_t endereco = EntregaLote(*recebido);
    if (endereco == 0) {
        Quebra(*t);
        return 0;
    }
    *quantidade = std::int32_t(recebido->quantidade);
    *lote = endereco;
    if (d.recebidos < d.lotes) return 2;
    d.terminado = true;
    t->ultimoCompleto = entregue;
    return 1;
}

std::int32_t CKT_CHAMADA CKT_FreeMemory(std::uintptr_t lote) {
    std::lock_guard trava(estado().mutex);
    if (estado().lotes.erase(lote) == 0) return 0;
    std::free(reinterpret_cast<void*>(lote));
    return 1;
}

std::int32_t CKT_CHAMADA CKT_ClearClockingRecord(std::int32_t terminal, std::int32_t modo1,
                                                 std::int32_t modo2) {
    if (modo1 != 0 || modo2 != 0) return 0;
    std::lock_guard trava(estado().mutex);
    Terminal* t = Encontra(terminal);
    if (t == nullptr) return 0;
    const Faixa faixa = t->ultimoCompleto.value_or(Faixa{1, 0, 0});
    if (!Pede<RespostaApagados>(
            *t, terminal, PedidoApaga{t->sessao, faixa.primeiro, faixa.ultimo, faixa.quantidade})) {
        return 0;
    }
    // Erased: a second clear must not reach for them again.
    t->ultimoCompleto.reset();
    return 1;
}

}  // extern "C"
