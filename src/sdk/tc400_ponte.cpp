/*
 * Runs the terminal library in a separate bridge process and trades framed requests and answers
 * with it. Inicia launches the process and takes its greeting before handing out the object; from
 * then on Chama sends a request and waits for its answer, while Adia only queues one to travel
 * with the next Chama. Answers are matched to requests by order alone, so whatever is queued must
 * be read back in the order it was written. During a fetch ahead the bridge sends answers unasked,
 * taken by ProximaDaBusca, extended by Concede and ended by ParaDeBuscar before ordinary calls
 * resume. The first failure is final: Abandona kills the process and later calls fail at once.
 */
#include "sdk/tc400_ponte.h"

#include <QDir>
#include <QProcess>
#include <array>

#include "platform/tradutor.h"

using namespace tc400::ponte;

namespace {

// The library's waits are its own, and no setting of ours bounds them: a TCP connect to a
// switched-off terminal, a large batch over a slow serial line, its first load under an antivirus
// scan. A bridge that dies is seen at once, as its output closes; the guard is only for a library
// that never answers at all.
constexpr long kLimitePadraoMs = 5 * 60 * 1000;
// 86400000, which still fits the 32-bit long of Windows.
constexpr long kLimiteMaximoMs = 24L * 60 * 60 * 1000;

/// $TC400_PONTE_LIMITE_MS when it is a whole number of 1 to 86400000 (a day); five minutes when it
/// is unset or anything else.
std::chrono::milliseconds LimiteDaPonte() {
    bool numero = false;
    // An unset variable, stray text or an overflow leaves `numero` false. "0" parses but is below
    // the range, so it too gives five minutes; "1500" gives a second and a half.
    const long ms = qEnvironmentVariable("TC400_PONTE_LIMITE_MS").toLong(&numero);
    return std::chrono::milliseconds(numero && ms >= 1 && ms <= kLimiteMaximoMs ? ms
                                                                                : kLimitePadraoMs);
}

QString Nome(const QString& executavel) { return QDir::toNativeSeparators(executavel); }

}  // namespace

std::unique_ptr<PonteTc400> PonteTc400::Inicia(const QString& executavel, QString* erro,
                                               Desfecho* desfecho) {
    Desfecho culpa = Desfecho::ErroPonte;
    // A caller that does not ask whose fault it was gets a local to write to, so the failure paths
    // below need no null test.
    if (desfecho == nullptr) desfecho = &culpa;
    std::unique_ptr<PonteTc400> ponte(new PonteTc400(LimiteDaPonte()));
    // The variable may name a launcher with its own arguments: "lancador -a" runs lancador with -a
    // and then the bridge's path as last argument. When it is empty the bridge runs directly, with
    // no arguments.
    QStringList argumentos = QProcess::splitCommand(qEnvironmentVariable("TC400_PONTE_LANCADOR"));
    const QString programa = argumentos.isEmpty() ? executavel : argumentos.takeFirst();
    if (programa != executavel) argumentos << executavel;
    QString motivo;
    ponte->processo_ = ProcessoDaPonte::Inicia(programa, argumentos, &motivo);
    if (!ponte->processo_) {
        *desfecho = Desfecho::ErroPonte;
        *erro = QStringLiteral("%1 %2 (%3). %4")
                    .arg(TraduzNaPlataforma(QStringLiteral(
                             "O programa auxiliar que liga o programa à biblioteca do terminal "
                             "não pôde ser iniciado:")),
                         Nome(executavel), motivo,
                         TraduzNaPlataforma(QStringLiteral(
                             "Verifique se ele está na pasta do programa e pode ser executado.")));
        return nullptr;
    }
    Defeito defeito{};
    // The bridge speaks first, with no request sent. Its greeting already tells whether the
    // library loaded, so this wait covers the load and gets the whole limit.
    const auto apresentacao = ponte->LeResposta(Chamada::Apresentacao, 1 + kMaxTexto,
                                                QDeadlineTimer(ponte->limite_), &defeito);
    if (!apresentacao) {
        ponte->Abandona(defeito);
        *desfecho = Desfecho::ErroPonte;
        *erro = QStringLiteral("%1 %2. %3")
                    .arg(TraduzNaPlataforma(QStringLiteral(
                             "O programa auxiliar que liga o programa à biblioteca do terminal "
                             "não respondeu ao ser iniciado:")),
                         Nome(executavel),
                         TraduzNaPlataforma(QStringLiteral(
                             "Instale o tc400-ponte que acompanha o programa na pasta do "
                             "programa.")));
        return nullptr;
    }
    // Checked before the state and the text are used, since a bridge of another version may not
    // mean the same by them.
    if (apresentacao->numeros[0] != kVersaoDoFio) {
        // Not the bridge this program was built with: an upgrade that left the old one behind.
        ponte->Abandona(Defeito::Disparate);
        *desfecho = Desfecho::ErroPonte;
        *erro = QStringLiteral("%1 %2. %3")
                    .arg(TraduzNaPlataforma(QStringLiteral(
                             "O programa auxiliar que liga o programa à biblioteca do terminal "
                             "é de outra versão:")),
                         Nome(executavel),
                         TraduzNaPlataforma(QStringLiteral(
                             "Instale o tc400-ponte que acompanha o programa na pasta do "
                             "programa.")));
        return nullptr;
    }
    // One field with two uses: the loaded library's name on success, the reason for the failure
    // otherwise.
    const QString texto = QString::fromLocal8Bit(apresentacao->texto);
    if (apresentacao->estado != Estado::Feito) {
        *desfecho = Desfecho::ErroBiblioteca;
        *erro = QStringLiteral("%1 %2 (%3). %4")
                    .arg(TraduzNaPlataforma(QStringLiteral(
                             "A biblioteca do terminal tc400 não pôde ser carregada pelo "
                             "programa auxiliar")),
                         Nome(executavel), texto,
                         TraduzNaPlataforma(
                             QStringLiteral("Instale a biblioteca tc400 na pasta do programa.")));
        return nullptr;
    }
    ponte->biblioteca_ = texto;
    return ponte;
}

// Killing the process also ensures that no late answer is taken for a later request's. The report
// kept in `falha_` is what tells this failure from a terminal that answered 0.
void PonteTc400::Abandona(Defeito defeito) {
    falhou_ = true;
    processo_->Mata();
    QString oQue;
    switch (defeito) {
        case Defeito::Terminou:
            oQue = TraduzNaPlataforma(
                QStringLiteral("A biblioteca do terminal terminou de forma inesperada"));
            break;
        case Defeito::Disparate:
            oQue = TraduzNaPlataforma(
                QStringLiteral("A biblioteca do terminal deu uma resposta sem sentido"));
            break;
        case Defeito::SemResposta:
            // The limit is held in milliseconds: 300000 reads as 300 seconds, 1500 as 1.5.
            oQue = TraduzNaPlataforma(
                       QStringLiteral("A biblioteca do terminal não respondeu em %1 segundos"))
                       .arg(QString::number(double(limite_.count()) / 1000.0));
            break;
    }
    // Named as the bridge loaded it: the operator must know which file to replace.
    falha_ = QStringLiteral("%1 (%2). %3")
                 .arg(oQue, Nome(biblioteca_),
                      TraduzNaPlataforma(QStringLiteral(
                          "Tente de novo; se a falha se repetir, reinstale a biblioteca tc400 e o "
                          "tc400-ponte que acompanham o programa.")));
}

// The request joins those put off in `saida_` and all leave in one write. With two put off, three
// answers are read: the first two are dropped and the third is returned. One deadline covers them
// all.
std::optional<Resposta> PonteTc400::Chama(const Pedido& pedido) {
    if (falhou_) return std::nullopt;
    const QDeadlineTimer prazo(limite_);
    // A text too long to travel fails this call only: nothing was sent, what was put off waits.
    if (!EscrevePedido(saida_, pedido)) return std::nullopt;
    const bool escrito = processo_->Escreve(saida_.data(), saida_.size());
    saida_.clear();
    if (!escrito) {
        Abandona(Defeito::Terminou);
        return std::nullopt;
    }
    Defeito defeito{};
    // Only the arrival of these answers matters; their state and numbers are not looked at, as
    // Adia's caller has already been given its result.
    for (const Chamada adiada : adiadas_) {
        if (!LeResposta(adiada, kMaxCargaResposta, prazo, &defeito)) {
            Abandona(defeito);
            return std::nullopt;
        }
    }
    adiadas_.clear();
    auto resposta = LeResposta(RespondidaComo(pedido.chamada), kMaxCargaResposta, prazo, &defeito);
    if (!resposta) Abandona(defeito);
    return resposta;
}

// Sends nothing, so it may be called only while a fetch ahead still has an answer to come;
// otherwise it would wait out the limit and give the bridge up. Each answer gets a fresh deadline.
std::optional<Resposta> PonteTc400::ProximaDaBusca() {
    if (falhou_) return std::nullopt;
    Defeito defeito{};
    auto resposta = LeResposta(Chamada::GetClockingRecordProgress, kMaxCargaResposta,
                               QDeadlineTimer(limite_), &defeito);
    if (!resposta) Abandona(defeito);
    return resposta;
}

// Writes without reading: an answer, if the request has one, is left to the caller.
bool PonteTc400::EnviaSo(const Pedido& pedido) {
    if (falhou_) return false;
    // Alone, what was put off staying put off: their answers would come among the polls'.
    std::vector<std::uint8_t> quadro;
    EscrevePedido(quadro, pedido);
    if (!processo_->Escreve(quadro.data(), quadro.size())) {
        Abandona(Defeito::Terminou);
        return false;
    }
    return true;
}

// Adds to the grant of a running fetch without waiting; what it yields arrives through
// ProximaDaBusca.
bool PonteTc400::Concede(std::int32_t lotes) { return EnviaSo({Chamada::MaisAdiante, {lotes}}); }

// Batches already on their way come before the stop's own answer and must be read out, or the next
// Chama would take one for its answer. With three in flight, four reads are made and the fourth
// returns true. The deadline is for the whole drain, not for each read.
bool PonteTc400::ParaDeBuscar() {
    if (!EnviaSo({Chamada::ParaDeBuscar})) return false;
    const QDeadlineTimer prazo(limite_);
    Defeito defeito{};
    for (;;) {
        const auto resposta = LeResposta(Chamada::ParaDeBuscar, kMaxCargaResposta, prazo, &defeito,
                                         Chamada::GetClockingRecordProgress);
        if (!resposta) {
            Abandona(defeito);
            return false;
        }
        if (resposta->chamada == Chamada::ParaDeBuscar) return true;
    }
}

// True means queued, not answered. The frame in `saida_` and the entry in `adiadas_` must be added
// together, as Chama reads one answer for each entry.
bool PonteTc400::Adia(const Pedido& pedido) {
    if (falhou_ || !EscrevePedido(saida_, pedido)) return false;
    adiadas_.push_back(pedido.chamada);
    return true;
}

// Reads a fixed-size header, then as many bytes as it announces. On failure `*defeito` is set for
// Abandona. `tambem` names a second call whose answer is accepted as well; the caller tells them
// apart by the answer's `chamada`.
std::optional<Resposta> PonteTc400::LeResposta(Chamada esperada, std::size_t cargaMaxima,
                                               const QDeadlineTimer& prazo, Defeito* defeito,
                                               std::optional<Chamada> tambem) {
    // A read fails when the bridge ended or the guard ran out; the deadline tells which.
    const auto leu = [&](std::uint8_t* destino, std::size_t quantos) {
        if (processo_->Le(destino, quantos, prazo)) return true;
        *defeito = prazo.hasExpired() ? Defeito::SemResposta : Defeito::Terminou;
        return false;
    };
    std::array<std::uint8_t, kBytesCabecalho> cabecalho;
    if (!leu(cabecalho.data(), cabecalho.size())) return std::nullopt;
    *defeito = Defeito::Disparate;
    // The announced size is checked against `cargaMaxima` here, before the buffer is resized to
    // it.
    const auto lido = LeCabecalho(cabecalho, cargaMaxima);
    if (!lido) return std::nullopt;
    entrada_.resize(lido->tamanho);
    if (!leu(entrada_.data(), entrada_.size())) return std::nullopt;
    if (tambem && lido->chamada == *tambem) esperada = *tambem;
    auto resposta = DecodificaResposta(esperada, *lido, entrada_);
    if (!resposta) *defeito = Defeito::Disparate;
    return resposta;
}
