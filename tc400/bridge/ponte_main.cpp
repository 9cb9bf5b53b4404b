// tc400-ponte: serves the terminal library's nine functions to a program that cannot load it
// (a 64-bit program and the vendor's 32-bit library). It loads the library from its own folder,
// then answers the requests on its standard input, one at a time, on this one thread, so that
// the library sees what it would see in the program: calls from one thread, one at a time. It
// ends when its input closes.
//
// Each function is looked up at its own first call, as a by-name import is: a library that lacks
// one still serves the others.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ckt_tipos.h"
#include "ponte_fio.h"
#include "ponte_sistema.h"

namespace {

using namespace tc400::ponte;

class Servidor {
public:
    explicit Servidor(void* biblioteca) : biblioteca_(biblioteca) {}

    /// Serves requests until the input closes (true) or the two sides no longer agree (false).
    bool Serve() {
        std::array<std::uint8_t, kBytesCabecalho> bytes;
        for (;;) {
            // Answers wait while further requests are already here: a program that sent several
            // at once waits for all of them, and one write then wakes it once.
            if (inicio_ == fim_ && !saida_.empty()) {
                if (!EscreveSaida(saida_.data(), saida_.size())) return true;  // the program left
                saida_.clear();
            }
            // Fetching ahead goes on while the program has granted answers and asks nothing; what
            // it asks meanwhile is read first, in order.
            if (busca_.restantes > 0 && inicio_ == fim_ && !EntradaPronta()) {
                if (!BuscaMaisUm()) return true;  // the program left
                continue;
            }
            const std::size_t lidos = Le(bytes.data(), bytes.size());
            if (lidos == 0) return true;
            const auto cabecalho =
                lidos == bytes.size() ? LeCabecalho(bytes, kMaxCargaPedido) : std::nullopt;
            // A header that is not ours leaves no way to find the next one.
            if (!cabecalho) return Desiste("a request frame that is not ours");
            carga_.resize(cabecalho->tamanho);
            if (Le(carga_.data(), carga_.size()) != carga_.size()) {
                return Desiste("the input ended inside a request");
            }
            // The answer is copied out whole (a batch's bytes too) before the next request runs:
            // that may be the CKT_FreeMemory that hands the batch back.
            const auto pedido = DecodificaPedido(*cabecalho, carga_);
            if (pedido && pedido->chamada == Chamada::BuscaAdiante) {
                ComecaABuscar(*pedido);
            } else if (pedido && pedido->chamada == Chamada::MaisAdiante) {
                if (busca_.restantes >= 0 && pedido->numeros[0] > 0) {
                    busca_.restantes += pedido->numeros[0];
                }
            } else {
                // Anything else ends fetching ahead first: the library must not see a poll the
                // program did not expect after it. ParaDeBuscar only says so.
                busca_ = {};
                EscreveResposta(saida_, pedido
                                            ? Atende(*pedido)
                                            : Resposta{cabecalho->chamada, Estado::PedidoInvalido});
            }
        }
    }

private:
    // Up to `quantos` bytes of the input, fewer only at its end. What the system hands over at
    // once, a request's header and payload together as a rule, is kept for the next reads.
    std::size_t Le(std::uint8_t* destino, std::size_t quantos) {
        std::size_t lidos = 0;
        while (lidos < quantos) {
            if (inicio_ == fim_) {
                inicio_ = 0;
                fim_ = LeEntrada(entrada_.data(), entrada_.size());
                if (fim_ == 0) break;
            }
            const std::size_t n = std::min(quantos - lidos, fim_ - inicio_);
            std::memcpy(destino + lidos, entrada_.data() + inicio_, n);
            inicio_ += n;
            lidos += n;
        }
        return lidos;
    }

    // Fetching ahead: how many answers the program has granted and not yet had, -1 when not
    // fetching (never started, stopped, or the download ended: later grants are for nothing); and
    // the values the next poll starts from.
    struct Busca {
        long restantes = -1;
        Pedido sonda{Chamada::GetClockingRecordProgress};
    };

    void ComecaABuscar(const Pedido& pedido) {
        busca_ = {};
        if (Funcao<ckt::GetClockingRecordProgress>(Chamada::GetClockingRecordProgress) == nullptr ||
            Funcao<ckt::FreeMemory>(Chamada::FreeMemory) == nullptr) {
            // The program asks only once both have served; a library that lacks one still gets
            // nothing it would not get in process.
            EscreveResposta(saida_, {Chamada::GetClockingRecordProgress, Estado::FuncaoAusente});
            return;
        }
        busca_.restantes = long(std::max<std::int64_t>(pedido.numeros[3], 1));
        busca_.sonda.numeros = {pedido.numeros[0], pedido.numeros[1], pedido.numeros[2]};
    }

    // One poll ahead, its answer written at once and its batch handed back to the library as
    // soon as its bytes are in the frame, before any next poll, as the run in process does. A
    // full output holds the bridge here: it never runs further ahead than the program reads.
    // False when the program no longer reads.
    bool BuscaMaisUm() {
        const Resposta resposta =
            Sonda(Funcao<ckt::GetClockingRecordProgress>(Chamada::GetClockingRecordProgress),
                  busca_.sonda);
        EscreveResposta(saida_, resposta);
        const auto& n = resposta.numeros;
        if (n[0] != 0 && n[3] != 0)
            Funcao<ckt::FreeMemory>(Chamada::FreeMemory)(std::uintptr_t(n[3]));
        --busca_.restantes;
        busca_.sonda.numeros[1] = n[1];
        busca_.sonda.numeros[2] = n[2];
        if (!BuscaSegue(n[0], n[2], n[3])) busca_.restantes = -1;
        if (!EscreveSaida(saida_.data(), saida_.size())) return false;
        saida_.clear();
        return true;
    }

    static bool Desiste(const char* motivo) {
        std::fprintf(stderr, "tc400-ponte: %s; ending\n", motivo);
        return false;
    }

    template <typename Ponteiro>
    Ponteiro Funcao(Chamada chamada) {
        void*& endereco = funcoes_[std::size_t(chamada)];
        if (endereco == nullptr) endereco = FuncaoDaBiblioteca(biblioteca_, NomeDaFuncao(chamada));
        return reinterpret_cast<Ponteiro>(endereco);
    }

    Resposta Atende(const Pedido& p) {
        Resposta r{p.chamada};
        const auto& n = p.numeros;
        auto i32 = [](std::int64_t v) { return std::int32_t(v); };
        switch (p.chamada) {
            case Chamada::RegisterNet:
                if (auto f = Funcao<ckt::RegisterNet>(p.chamada)) {
                    r.numeros[0] = f(i32(n[0]), p.texto.c_str());
                    return r;
                }
                break;
            case Chamada::RegisterSno:
                if (auto f = Funcao<ckt::RegisterSno>(p.chamada)) {
                    r.numeros[0] = f(i32(n[0]), i32(n[1]));
                    return r;
                }
                break;
            case Chamada::UnregisterSnoNet:
                if (auto f = Funcao<ckt::UnregisterSnoNet>(p.chamada)) {
                    r.numeros[0] = f(i32(n[0]));
                    return r;
                }
                break;
            case Chamada::SetDeviceDate:
                if (auto f = Funcao<ckt::SetDeviceDate>(p.chamada)) {
                    r.numeros[0] =
                        f(i32(n[0]), std::int16_t(n[1]), std::uint8_t(n[2]), std::uint8_t(n[3]));
                    return r;
                }
                break;
            case Chamada::SetDeviceTime:
                if (auto f = Funcao<ckt::SetDeviceTime>(p.chamada)) {
                    r.numeros[0] =
                        f(i32(n[0]), std::uint8_t(n[1]), std::uint8_t(n[2]), std::uint8_t(n[3]));
                    return r;
                }
                break;
            case Chamada::GetClockingRecordEx:
                if (auto f = Funcao<ckt::GetClockingRecordEx>(p.chamada)) {
                    std::int32_t handle = i32(n[1]);
                    r.numeros[0] = f(i32(n[0]), &handle);
                    r.numeros[1] = handle;
                    return r;
                }
                break;
            case Chamada::GetClockingRecordProgress:
                if (auto f = Funcao<ckt::GetClockingRecordProgress>(p.chamada)) {
                    return Sonda(f, p);
                }
                break;
            case Chamada::FreeMemory:
                if (auto f = Funcao<ckt::FreeMemory>(p.chamada)) {
                    r.numeros[0] = f(std::uintptr_t(n[0]));
                    return r;
                }
                break;
            case Chamada::ClearClockingRecord:
                if (auto f = Funcao<ckt::ClearClockingRecord>(p.chamada)) {
                    r.numeros[0] = f(i32(n[0]), i32(n[1]), i32(n[2]));
                    return r;
                }
                break;
            case Chamada::ParaDeBuscar:
                // Whatever BuscaAdiante ran has stopped by now: its answers are all written.
                return r;
            case Chamada::Apresentacao:
            case Chamada::BuscaAdiante:
            case Chamada::MaisAdiante:
                return {p.chamada, Estado::PedidoInvalido};
        }
        return {p.chamada, Estado::FuncaoAusente};
    }

    // A poll: the batch's bytes go with the answer and the program keeps its copy, so the
    // library's memory is handed back only when the program hands back its copy.
    Resposta Sonda(ckt::GetClockingRecordProgress f, const Pedido& p) {
        std::int32_t total = std::int32_t(p.numeros[1]);
        std::int32_t quantidade = std::int32_t(p.numeros[2]);
        std::uintptr_t lote = 0;
        Resposta r{p.chamada};
        r.numeros[0] = f(std::int32_t(p.numeros[0]), &total, &quantidade, &lote);
        r.numeros[1] = total;
        r.numeros[2] = quantidade;
        r.numeros[3] = std::int64_t(std::uint64_t(lote));
        if (!LoteViaja(r.numeros[0], quantidade, r.numeros[3])) return r;
        if (quantidade > kMaxRegistrosPorLote) {
            // Too large to travel: the library gets it back and the program sees a failed poll.
            if (auto libera = Funcao<ckt::FreeMemory>(Chamada::FreeMemory)) libera(lote);
            std::fprintf(stderr, "tc400-ponte: a batch of %ld records is more than travels\n",
                         long(quantidade));
            r.numeros = {0, total, quantidade, 0};
            return r;
        }
        r.lote = std::span(reinterpret_cast<const std::uint8_t*>(lote),
                           std::size_t(quantidade) * kBytesRegistro);
        return r;
    }

    void* biblioteca_;
    std::array<void*, kUltimaChamada + 1> funcoes_{};
    std::vector<std::uint8_t> entrada_ = std::vector<std::uint8_t>(64 * 1024);
    std::size_t inicio_ = 0;
    std::size_t fim_ = 0;
    std::vector<std::uint8_t> carga_;
    std::vector<std::uint8_t> saida_;
    Busca busca_;
};

}  // namespace

int main() {
    TiraAPastaAtualDaBusca();
    PreparaEntradaESaida();
    std::string arquivo;
    std::string erro;
    void* biblioteca = AbreBiblioteca(&arquivo, &erro);
    std::vector<std::uint8_t> apresentacao;
    EscreveResposta(
        apresentacao,
        biblioteca != nullptr
            ? Resposta{Chamada::Apresentacao, Estado::Feito, {kVersaoDoFio}, {}, arquivo}
            : Resposta{Chamada::Apresentacao, Estado::SemBiblioteca, {kVersaoDoFio}, {}, erro});
    if (!EscreveSaida(apresentacao.data(), apresentacao.size()) || biblioteca == nullptr) {
        return 1;
    }
    return Servidor(biblioteca).Serve() ? 0 : 2;
}
