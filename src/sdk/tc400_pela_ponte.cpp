// The nine functions through the bridge. A batch arrives as bytes: the program keeps its own copy
// at an address of its own until CKT_FreeMemory, which releases the copy and is forwarded, so
// that the library releases its memory before the program's next call, as in process.
//
// Nobody reads CKT_FreeMemory's result, so after the first one (which shows the library has the
// function) it travels with the next call instead of costing a round trip of its own, and
// answers 1. The first one waits: a library without it must end the run before anything else
// reaches the terminal, a clear above all.
//
// Once that first one has come back, a poll asks the bridge to fetch ahead (BuscaAdiante): the
// bridge goes on polling while the run writes, a few dozen batches ahead at most, each batch
// handed back to the library as soon as it has travelled, so the library sees what it sees in
// process (a poll, its batch handed back, the next poll) and the run finds the next batch already
// here. The run's own hand-back of those batches then only releases the program's copy. When the
// run asks for anything but the next poll (a cancel, a failure of the export file), the bridge is
// stopped first and what it fetched meanwhile is dropped: records fetched ahead and never written
// are not counted, and stay on the terminal as every record of a run cut short does.

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/tradutor.h"
#include "program/programa.h"
#include "sdk/tc400_ponte.h"

using namespace tc400::ponte;

namespace {

#ifdef Q_OS_WIN
const QString kPonte = QStringLiteral("tc400-ponte.exe");
#else
const QString kPonte = QStringLiteral("tc400-ponte");
#endif

// How many batches the bridge may fetch ahead of the run: enough for the two to work side by side,
// few enough that what waits to be read stays small (on Windows the pipe's reader keeps whatever
// the bridge sends).
constexpr std::int32_t kLotesAdiante = 64;

class PelaPonte {
public:
    explicit PelaPonte(std::unique_ptr<PonteTc400> ponte) : ponte_(std::move(ponte)) {}

    /// The function's result, with its out variables in `*numeros`; 0 when the bridge failed or
    /// refused the call. A function the library lacks ends the program with an error report, as
    /// it would in process.
    std::int32_t Chama(Pedido pedido, std::array<std::int64_t, 4>* numeros = nullptr) {
        ParaDeBuscar();
        const auto resposta = Atendida(pedido);
        if (!resposta) return 0;
        if (numeros != nullptr) *numeros = resposta->numeros;
        return std::int32_t(resposta->numeros[0]);
    }

    std::int32_t Sonda(std::int32_t handle, std::int32_t* total, std::int32_t* quantidade,
                       std::uintptr_t* lote) {
        if (total == nullptr || quantidade == nullptr || lote == nullptr) return 0;
        const Pedido pedido{Chamada::GetClockingRecordProgress, {handle, *total, *quantidade}};
        std::optional<Resposta> resposta;
        bool buscado = true;  // its batch fetched ahead, and already handed back
        if (buscando_ && handle == handleDaBusca_) {
            // More granted while half the grant is still to come: the bridge never waits for it.
            if (concedidos_ - recebidos_ <= kLotesAdiante / 2 && ponte_->Concede(kLotesAdiante)) {
                concedidos_ += kLotesAdiante;
            }
            resposta = Verificada(pedido.chamada, ponte_->ProximaDaBusca());
            ++recebidos_;
        } else {
            ParaDeBuscar();
            if (PodeBuscarAdiante()) {
                resposta =
                    Verificada(Chamada::FreeMemory,
                               ponte_->Chama({Chamada::BuscaAdiante,
                                              {handle, *total, *quantidade, kLotesAdiante}}));
                handleDaBusca_ = handle;
                concedidos_ = kLotesAdiante;
                recebidos_ = 1;
            } else {
                resposta = Atendida(pedido);
                buscado = false;
            }
        }
        buscando_ = buscado && resposta &&
                    BuscaSegue(resposta->numeros[0], resposta->numeros[2], resposta->numeros[3]);
        if (!resposta) return 0;
        const auto& n = resposta->numeros;
        *total = std::int32_t(n[1]);
        *quantidade = std::int32_t(n[2]);
        if (n[0] == 0) return 0;  // no batch to look at
        if (n[3] == 0) {
            *lote = 0;
        } else {
            // Even an empty batch gets an address of its own, so that handing it back reaches
            // the library.
            const std::size_t bytes = resposta->lote.size();
            auto copia = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(bytes, 1));
            if (bytes > 0) std::memcpy(copia.get(), resposta->lote.data(), bytes);
            *lote = reinterpret_cast<std::uintptr_t>(copia.get());
            copias_[*lote] = Copia{n[3], std::move(copia), buscado};
        }
        return std::int32_t(n[0]);
    }

    std::int32_t Libera(std::uintptr_t lote) {
        const auto copia = copias_.find(lote);
        if (copia == copias_.end()) {
            // An address the bridge never gave: it means nothing in the library's memory.
            return lote == 0 ? Chama({Chamada::FreeMemory, {0}}) : 0;
        }
        const Pedido pedido{Chamada::FreeMemory, {copia->second.naPonte}};
        const bool devolvido = copia->second.devolvido;
        copias_.erase(copia);
        if (devolvido) return 1;
        if (liberaAdiado_) return ponte_->Adia(pedido) ? 1 : 0;
        const auto resposta = Atendida(pedido);
        if (!resposta) return 0;
        liberaAdiado_ = true;
        return std::int32_t(resposta->numeros[0]);
    }

    const std::optional<QString>& Falha() const { return ponte_->Falha(); }

private:
    struct Copia {
        std::int64_t naPonte;  // the batch's address in the bridge's memory
        std::unique_ptr<std::uint8_t[]> bytes;
        bool devolvido = false;  // fetched ahead, and so already handed back to the library
    };

    std::optional<Resposta> Atendida(const Pedido& pedido) {
        return Verificada(pedido.chamada, ponte_->Chama(pedido));
    }

    std::optional<Resposta> Verificada(Chamada chamada, std::optional<Resposta> resposta) {
        if (resposta && resposta->estado == Estado::FuncaoAusente) {
            RelataErro(FuncaoAusenteTc400(ponte_->Biblioteca(), NomeDaFuncao(chamada)),
                       Desfecho::ErroBiblioteca);
        }
        if (!resposta || resposta->estado != Estado::Feito) return std::nullopt;
        return resposta;
    }

    /// Whether a poll may ask the bridge to fetch ahead: once the library has shown it has
    /// CKT_FreeMemory, and while the run holds no batch it has not handed back, which would then
    /// reach the library after polls it did not see in process.
    bool PodeBuscarAdiante() const {
        return liberaAdiado_ && std::all_of(copias_.begin(), copias_.end(), [](const auto& copia) {
                   return copia.second.devolvido;
               });
    }

    /// Stops the bridge fetching ahead, before a call that is not the run's next poll.
    void ParaDeBuscar() {
        if (!buscando_) return;
        buscando_ = false;
        ponte_->ParaDeBuscar();
    }

    std::unique_ptr<PonteTc400> ponte_;
    std::map<std::uintptr_t, Copia> copias_;
    bool liberaAdiado_ = false;  // the library answered a CKT_FreeMemory
    bool buscando_ = false;      // the bridge fetches ahead for handleDaBusca_
    std::int32_t handleDaBusca_ = 0;
    long concedidos_ = 0;  // answers granted to the bridge's fetching ahead
    long recebidos_ = 0;   // and read
};

}  // namespace

std::optional<FuncoesTc400> CarregaPelaPonte(const QString& biblioteca, QString* erro,
                                             Desfecho* desfecho) {
    const QString executavel = PastaDoProgramaTc400() + kPonte;
    if (!QFileInfo::exists(executavel)) {
        if (desfecho != nullptr) *desfecho = Desfecho::ErroPonte;
        const QString porque =
            biblioteca.isEmpty()
                ? TraduzNaPlataforma(QStringLiteral(
                      "TC400_PONTE=1 pede que a biblioteca do terminal seja usada por meio dele."))
                : QStringLiteral("%1 %2.").arg(
                      TraduzNaPlataforma(QStringLiteral(
                          "A biblioteca do terminal foi feita para a outra arquitetura (32 ou 64 "
                          "bits) e só pode ser usada por meio dele:")),
                      QDir::toNativeSeparators(biblioteca));
        *erro = QStringLiteral("%1 (%2 %3). %4 %5")
                    .arg(TraduzNaPlataforma(
                             QStringLiteral("O programa auxiliar tc400-ponte não foi encontrado")),
                         TraduzNaPlataforma(QStringLiteral("procurado em:")),
                         QDir::toNativeSeparators(executavel), porque,
                         TraduzNaPlataforma(QStringLiteral(
                             "Instale o tc400-ponte que acompanha o programa na pasta do "
                             "programa.")));
        return std::nullopt;
    }
    auto ponte = PonteTc400::Inicia(executavel, erro, desfecho);
    if (!ponte) return std::nullopt;
    auto p = std::make_shared<PelaPonte>(std::move(ponte));
    FuncoesTc400 f;
    f.RegisterNet = [p](std::int32_t terminal, const char* ip) {
        return p->Chama({Chamada::RegisterNet, {terminal}, ip != nullptr ? ip : ""});
    };
    f.RegisterSno = [p](std::int32_t terminal, std::int32_t porta) {
        return p->Chama({Chamada::RegisterSno, {terminal, porta}});
    };
    f.UnregisterSnoNet = [p](std::int32_t terminal) {
        return p->Chama({Chamada::UnregisterSnoNet, {terminal}});
    };
    f.SetDeviceDate = [p](std::int32_t terminal, std::int16_t ano, std::uint8_t mes,
                          std::uint8_t dia) {
        return p->Chama({Chamada::SetDeviceDate, {terminal, ano, mes, dia}});
    };
    f.SetDeviceTime = [p](std::int32_t terminal, std::uint8_t hora, std::uint8_t minuto,
                          std::uint8_t segundo) {
        return p->Chama({Chamada::SetDeviceTime, {terminal, hora, minuto, segundo}});
    };
    f.GetClockingRecordEx = [p](std::int32_t terminal, std::int32_t* handle) {
        if (handle == nullptr) return 0;
        // Left as it was when the bridge gives no answer.
        std::array<std::int64_t, 4> numeros{0, *handle};
        const std::int32_t resultado =
            p->Chama({Chamada::GetClockingRecordEx, {terminal, *handle}}, &numeros);
        *handle = std::int32_t(numeros[1]);
        return resultado;
    };
    f.GetClockingRecordProgress = [p](std::int32_t handle, std::int32_t* total,
                                      std::int32_t* quantidade, std::uintptr_t* lote) {
        return p->Sonda(handle, total, quantidade, lote);
    };
    f.FreeMemory = [p](std::uintptr_t lote) { return p->Libera(lote); };
    f.ClearClockingRecord = [p](std::int32_t terminal, std::int32_t modo1, std::int32_t modo2) {
        return p->Chama({Chamada::ClearClockingRecord, {terminal, modo1, modo2}});
    };
    f.Falha = [p] { return p->Falha(); };
    return f;
}
