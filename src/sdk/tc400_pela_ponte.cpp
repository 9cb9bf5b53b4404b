// The nine functions through the bridge. A batch arrives as bytes: the program keeps its own copy
// at an address of its own until CKT_FreeMemory, which releases the copy and is forwarded, so
// that the library releases its memory before the program's next call, as in process.
//
// Nobody reads CKT_FreeMemory's result, so after the first one (which shows the library has the
// function) it travels with the next call instead of costing a round trip of its own, and
// answers 1. The first one waits: a library without it must end the run before anything else
// reaches the terminal, a clear above all.
//
// Once that first one has come back, a poll that announces more batches sends the next poll at
// once, with the handing back of the batch just received before it: the bridge and the library
// fetch the next batch while the run writes this one, and the library still sees what it sees in
// process (a poll, its batch handed back, the next poll). The run's own hand-back of that batch
// then only releases the program's copy. When the run asks for anything but that poll (a cancel,
// a failure of the export file), the answer fetched ahead is read and dropped, its batch handed
// back, and the call goes on: records fetched ahead and never written are not counted, and stay
// on the terminal as every record of a run cut short does.

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/programa.h"
#include "platform/tradutor.h"
#include "sdk/tc400_ponte.h"

using namespace tc400::ponte;

namespace {

#ifdef Q_OS_WIN
const QString kPonte = QStringLiteral("tc400-ponte.exe");
#else
const QString kPonte = QStringLiteral("tc400-ponte");
#endif

class PelaPonte {
public:
    explicit PelaPonte(std::unique_ptr<PonteTc400> ponte) : ponte_(std::move(ponte)) {}

    /// The function's result, with its out variables in `*numeros`; 0 when the bridge failed or
    /// refused the call. A function the library lacks ends the program with an error report, as
    /// it would in process.
    std::int32_t Chama(Pedido pedido, std::array<std::int64_t, 4>* numeros = nullptr) {
        DescartaAdiantada();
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
        // The library has already moved on to the batch fetched ahead: dropping it would lose
        // its records from the run, so it answers the run's next poll of this download whatever
        // the out variables held (the run hands them back as that poll left them, the values
        // that travelled).
        if (adiantada_ && adiantada_->numeros[0] == handle) {
            adiantada_.reset();
            resposta = Verificada(pedido.chamada, ponte_->Recebe());
        } else {
            DescartaAdiantada();
            resposta = Atendida(pedido);
        }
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
            copias_[*lote] = Copia{n[3], std::move(copia)};
        }
        if (n[0] != 1) Adianta(handle, n, *lote);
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
        bool devolvido = false;  // already handed back to the library, before the poll ahead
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

    /// After a poll that announced more batches (`n`, its batch now at `lote`, 0 for none), sends
    /// the poll the run will make next, with the batch handed back before it. Only once the
    /// library has shown it has CKT_FreeMemory, and while this batch is the only one the run
    /// holds, so that nothing handed back later could reach the library after that poll.
    void Adianta(std::int32_t handle, const std::array<std::int64_t, 4>& n, std::uintptr_t lote) {
        if (!liberaAdiado_ || n[0] == 0 || copias_.size() > (lote != 0 ? 1u : 0u)) return;
        if (lote == 0 && n[2] > 0) return;  // records without an address end the run
        if (lote != 0) {
            Copia& copia = copias_.at(lote);
            if (!ponte_->Adia({Chamada::FreeMemory, {copia.naPonte}})) return;
            copia.devolvido = true;
        }
        const Pedido proxima{Chamada::GetClockingRecordProgress,
                             {handle, std::int32_t(n[1]), std::int32_t(n[2])}};
        if (ponte_->Envia(proxima)) adiantada_ = proxima;
    }

    /// Reads and drops the answer of a poll sent ahead that the run did not make (it ended its
    /// download first), handing its batch back, so that the library has its memory before the
    /// run's next call.
    void DescartaAdiantada() {
        if (!adiantada_) return;
        adiantada_.reset();
        const auto resposta = ponte_->Recebe();
        if (resposta && resposta->estado == Estado::Feito && resposta->numeros[0] != 0 &&
            resposta->numeros[3] != 0) {
            ponte_->Adia({Chamada::FreeMemory, {resposta->numeros[3]}});
        }
    }

    std::unique_ptr<PonteTc400> ponte_;
    std::map<std::uintptr_t, Copia> copias_;
    bool liberaAdiado_ = false;        // the library answered a CKT_FreeMemory
    std::optional<Pedido> adiantada_;  // the poll sent ahead, its answer not yet read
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
