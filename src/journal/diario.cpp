#include "journal/diario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <optional>

#include "platform/arquivocomum.h"
#include "platform/arquivodeacrescimo.h"

namespace {

// A text field's longest length in the journal: an error report with paths fits, and a line stays
// one line a person reads.
constexpr qsizetype kMaximoDeUmTexto = 1000;
// What the command line gives is the main application's: only so much of it is kept.
constexpr qsizetype kMaximoDoArgumento = 64;
// The tries of one line: a run that opened the file just before another renamed it away opens it
// anew; more renames than this while one line waits are no journal's business.
constexpr int kTentativas = 4;
// How often a line looks again for the lock of the runs writing beside it.
constexpr auto kIntervaloDaTrava = std::chrono::milliseconds(5);

const QStringList kColunas = {
    QStringLiteral("momento"),
    QStringLiteral("execucao"),
    QStringLiteral("evento"),
    QStringLiteral("terminal"),
    QStringLiteral("operacao"),
    QStringLiteral("versao"),
    QStringLiteral("desfecho"),
    QStringLiteral("status"),
    QStringLiteral("duracao_s"),
    QStringLiteral("mensagem_numero"),
    QStringLiteral("mensagem"),
    QStringLiteral("recebidas"),
    QStringLiteral("gravadas"),
    QStringLiteral("apagar_pedido"),
    QStringLiteral("total_do_terminal"),
    QStringLiteral("envios"),
    QStringLiteral("aceitos"),
    QStringLiteral("ultimo_enviado"),
    QStringLiteral("tipo"),
    QStringLiteral("endereco"),
};

struct Execucao {
    bool iniciada = false;
    bool encerrada = false;
    QString identificador;
    QString terminal;
    QString operacao;
    QElapsedTimer duracao;
    Desfecho desfecho = Desfecho::Ok;
    std::optional<FatosDaColeta> coleta;
    std::optional<FatosDoEnvio> envio;
    std::optional<FatosDasConfiguracoes> configuracoes;
};

// Kept apart from the run, which a test forgets between runs: the journal stays where it was.
QString& pastaDoDiario() {
    static QString pasta;
    return pasta;
}

Execucao& execucao() {
    static Execucao e;
    return e;
}

std::function<int(const QString&)>& numerador() {
    static std::function<int(const QString&)> n;
    return n;
}

// Local time with its offset from UTC, to the second (ISO 8601), the offset always as +hh:mm
// (Qt writes "Z" for a zero offset, and no offset at all for local time).
QString Momento(const QDateTime& quando) {
    const int offset = quando.offsetFromUtc();
    const int minutos = qAbs(offset) / 60;
    return quando.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(QChar(offset < 0 ? u'-' : u'+'))
               .arg(minutos / 60, 2, 10, QLatin1Char('0'))
               .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// No field may hold the separator or a line end: each becomes a blank, as does every other
// control character.
QString Campo(const QString& texto, qsizetype maximo = kMaximoDeUmTexto) {
    QString campo = texto.left(maximo);
    for (QChar& c : campo) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
    }
    return campo;
}

qint64 Limite() {
    bool certo = false;
    const qint64 pedido = qEnvironmentVariableIntValue("COMUNICADOR_DIARIO_LIMITE", &certo);
    return certo && pedido > 0 ? pedido : kLimiteDoDiario;
}

// One line, whole, at the end of the journal, or nothing. Under the lock: the name is checked
// (a run that opened the file before another renamed it away opens it anew), then the size, and
// the file renamed when the line would take it past the limit; so each line lands in one file,
// once. Rotation that the system refuses lets the file grow to twice the limit; past that the
// line is dropped.
void Acrescenta(const QByteArray& linha) {
    const QString caminho = CaminhoDoDiario();
    const qint64 limite = Limite();
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        // Nothing said of a failure goes anywhere: the journal is skipped without a word.
        QString erro;
        bool ocupada = false;
        ArquivoDeAcrescimo arquivo;
        if (!arquivo.Abre(caminho, &erro, 0, Partilha::Tudo) ||
            !arquivo.TravaEmAte(kEsperaPelaTravaMs, kIntervaloDaTrava, nullptr, &ocupada, &erro)) {
            return;
        }
        if (!arquivo.AindaNoNome(&erro)) continue;
        qint64 tamanho = 0;
        if (!arquivo.Tamanho(&tamanho, &erro)) return;
        if (tamanho > 0 && tamanho + linha.size() > limite &&
            RenomeiaSubstituindo(caminho, CaminhoDoDiarioAnterior())) {
            continue;
        }
        if (tamanho + linha.size() > 2 * limite && tamanho > 0) return;
        // A new file starts with the names of the columns, for a spreadsheet.
        const QByteArray cabecalho =
            tamanho == 0 ? kColunas.join(u'\t').toUtf8() + "\r\n" : QByteArray();
        // The lock is held: nobody else wrote after `tamanho`, and a write that fails halfway is
        // cut back there, so the file keeps ending with a whole line.
        if (!arquivo.Escreve(cabecalho.constData(), std::size_t(cabecalho.size()), &erro) ||
            !arquivo.Escreve(linha.constData(), std::size_t(linha.size()), &erro)) {
            arquivo.Corta(tamanho, &erro);
        }
        return;
    }
}

void EscreveLinha(QStringList campos) {
    while (campos.size() < kColunas.size()) campos.append(QString());
    Acrescenta(campos.join(u'\t').toUtf8() + "\r\n");
}

QStringList Comeco(const QString& evento) {
    const Execucao& e = execucao();
    return {Momento(QDateTime::currentDateTime()), e.identificador, evento, e.terminal, e.operacao,
            QStringLiteral(COMUNICADOR_VERSAO)};
}

}  // namespace

QString CaminhoDoDiario() { return pastaDoDiario() + QStringLiteral("comunicador.log"); }

QString CaminhoDoDiarioAnterior() {
    return pastaDoDiario() + QStringLiteral("comunicador.log.1");
}

void DiarioRegistraInicio(const QString& pasta, const QString& terminal, const QString& operacao) {
    pastaDoDiario() = pasta;
    Execucao& e = execucao();
    e = Execucao{};
    e.iniciada = true;
    e.duracao.start();
    // The process id alone repeats over the days; with the start to the millisecond it does not.
    e.identificador =
        QStringLiteral("%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddTHHmmsszzz")));
    e.terminal = Campo(terminal, kMaximoDoArgumento);
    e.operacao = Campo(operacao, kMaximoDoArgumento);
    EscreveLinha(Comeco(QStringLiteral("inicio")));
}

void DiarioAnotaDesfecho(Desfecho desfecho) { execucao().desfecho = desfecho; }
void DiarioAnotaColeta(const FatosDaColeta& fatos) { execucao().coleta = fatos; }
void DiarioAnotaEnvio(const FatosDoEnvio& fatos) { execucao().envio = fatos; }
void DiarioAnotaConfiguracoes(const FatosDasConfiguracoes& fatos) {
    execucao().configuracoes = fatos;
}

void DiarioRegistraFim(int status, const QString& relato) {
    Execucao& e = execucao();
    if (!e.iniciada || e.encerrada) return;
    e.encerrada = true;
    QStringList campos = Comeco(QStringLiteral("fim"));
    const int numero = !relato.isEmpty() && numerador() ? numerador()(relato) : 0;
    campos << PalavraDoDesfecho(e.desfecho) << QString::number(status)
           << QString::number(double(e.duracao.elapsed()) / 1000.0, 'f', 3)
           << (numero > 0 ? QString::number(numero) : QString()) << Campo(relato);
    if (e.coleta) {
        campos << QString::number(e.coleta->recebidas) << QString::number(e.coleta->gravadas)
               << (e.coleta->apagarPedido ? QStringLiteral("sim") : QStringLiteral("nao"))
               << QString::number(e.coleta->totalDoTerminal);
    } else {
        campos << QString() << QString() << QString() << QString();
    }
    if (e.envio) {
        campos << QString::number(e.envio->envios) << QString::number(e.envio->aceitos)
               << (e.envio->ultimoEnviado.isValid() ? Momento(e.envio->ultimoEnviado) : QString());
    } else {
        campos << QString() << QString() << QString();
    }
    if (e.configuracoes && e.configuracoes->salvas) {
        campos << Campo(e.configuracoes->tipo, kMaximoDoArgumento)
               << Campo(e.configuracoes->endereco, kMaximoDoArgumento);
    }
    EscreveLinha(campos);
}

void DefineNumeradorDoDiario(std::function<int(const QString&)> n) { numerador() = std::move(n); }

void DiarioEsqueceExecucao() { execucao() = Execucao{}; }
