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
constexpr long kLimiteMaximoMs = 24L * 60 * 60 * 1000;

/// $TC400_PONTE_LIMITE_MS when it is a whole number of 1 to 86400000 (a day); five minutes when it
/// is unset or anything else.
std::chrono::milliseconds LimiteDaPonte() {
    bool numero = false;
    const long ms = qEnvironmentVariable("TC400_PONTE_LIMITE_MS").toLong(&numero);
    return std::chrono::milliseconds(numero && ms >= 1 && ms <= kLimiteMaximoMs ? ms
                                                                                : kLimitePadraoMs);
}

QString Nome(const QString& executavel) { return QDir::toNativeSeparators(executavel); }

}  // namespace

std::unique_ptr<PonteTc400> PonteTc400::Inicia(const QString& executavel, QString* erro) {
    std::unique_ptr<PonteTc400> ponte(new PonteTc400(LimiteDaPonte()));
    QStringList argumentos = QProcess::splitCommand(qEnvironmentVariable("TC400_PONTE_LANCADOR"));
    const QString programa = argumentos.isEmpty() ? executavel : argumentos.takeFirst();
    if (programa != executavel) argumentos << executavel;
    QString motivo;
    ponte->processo_ = ProcessoDaPonte::Inicia(programa, argumentos, &motivo);
    if (!ponte->processo_) {
        *erro = QStringLiteral("%1 %2 (%3). %4")
                    .arg(TraduzNaPlataforma(QStringLiteral(
                             "O programa auxiliar que liga o programa à biblioteca do terminal "
                             "não pôde ser iniciado:")),
                         Nome(executavel), motivo,
                         TraduzNaPlataforma(QStringLiteral(
                             "Verifique se ele está na pasta do programa e pode ser executado.")));
        return nullptr;
    }
    const auto apresentacao =
        ponte->LeResposta(Chamada::Apresentacao, kMaxTexto, QDeadlineTimer(ponte->limite_));
    if (!apresentacao) {
        ponte->Abandona();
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
    const QString texto = QString::fromLocal8Bit(apresentacao->texto);
    if (apresentacao->estado != Estado::Feito) {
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

void PonteTc400::Abandona() {
    falhou_ = true;
    processo_->Mata();
}

std::optional<Resposta> PonteTc400::Chama(const Pedido& pedido) {
    if (falhou_) return std::nullopt;
    const QDeadlineTimer prazo(limite_);
    // A text too long to travel fails this call only: nothing was sent, what was put off waits.
    if (!EscrevePedido(saida_, pedido)) return std::nullopt;
    const bool escrito = processo_->Escreve(saida_.data(), saida_.size());
    saida_.clear();
    if (!escrito) {
        Abandona();
        return std::nullopt;
    }
    for (const Chamada adiada : adiadas_) {
        if (!LeResposta(adiada, kMaxCargaResposta, prazo)) {
            Abandona();
            return std::nullopt;
        }
    }
    adiadas_.clear();
    auto resposta = LeResposta(pedido.chamada, kMaxCargaResposta, prazo);
    if (!resposta) Abandona();
    return resposta;
}

bool PonteTc400::Adia(const Pedido& pedido) {
    if (falhou_ || !EscrevePedido(saida_, pedido)) return false;
    adiadas_.push_back(pedido.chamada);
    return true;
}

std::optional<Resposta> PonteTc400::LeResposta(Chamada esperada, std::size_t cargaMaxima,
                                               const QDeadlineTimer& prazo) {
    std::array<std::uint8_t, kBytesCabecalho> cabecalho;
    if (!processo_->Le(cabecalho.data(), cabecalho.size(), prazo)) return std::nullopt;
    const auto lido = LeCabecalho(cabecalho, cargaMaxima);
    if (!lido) return std::nullopt;
    entrada_.resize(lido->tamanho);
    if (!processo_->Le(entrada_.data(), entrada_.size(), prazo)) return std::nullopt;
    return DecodificaResposta(esperada, *lido, entrada_);
}
