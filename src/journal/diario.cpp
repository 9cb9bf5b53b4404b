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
    QStringLiteral("duracao_ms"),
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
    QStringLiteral("apagar_resposta"),
};

// The file starts with the byte order mark, by which a spreadsheet knows the text is UTF-8.
constexpr char kMarcaDeOrdem[] = "\xEF\xBB\xBF";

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
    std::optional<FatosDaLigacao> ligacao;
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

// No field may hold the separator or anything a reader takes for a line end: every control
// character (C0, DEL, C1 with NEL among them) and the line and paragraph separators become blanks.
QString Campo(const QString& texto, qsizetype maximo = kMaximoDeUmTexto) {
    QString campo = texto.left(maximo);
    for (QChar& c : campo) {
        const QChar::Category categoria = c.category();
        if (categoria == QChar::Other_Control || categoria == QChar::Separator_Line ||
            categoria == QChar::Separator_Paragraph) {
            c = u' ';
        }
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
        // A new file starts with the names of the columns, for a spreadsheet. A run that died in
        // the middle of its line left a piece: it is ended first, so that the line written now
        // stays a line of its own.
        QByteArray antes;
        if (tamanho == 0) {
            antes = kMarcaDeOrdem + kColunas.join(u'\t').toUtf8() + "\r\n";
        } else if (arquivo.UltimoByte() != '\n') {
            antes = "\r\n";
        }
        const QByteArray bytes = antes + linha;
        // The lock is held: nobody else wrote after `tamanho`, and a write that fails halfway is
        // cut back there, so the file keeps ending as it did.
        if (!arquivo.Escreve(bytes.constData(), std::size_t(bytes.size()), &erro)) {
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

QString CaminhoDoDiarioAnterior() { return pastaDoDiario() + QStringLiteral("comunicador.log.1"); }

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
void DiarioAnotaLigacao(const FatosDaLigacao& fatos) { execucao().ligacao = fatos; }

void DiarioRegistraFim(int status, const QString& relato) {
    Execucao& e = execucao();
    if (!e.iniciada || e.encerrada) return;
    e.encerrada = true;
    QStringList campos = Comeco(QStringLiteral("fim"));
    const int numero = !relato.isEmpty() && numerador() ? numerador()(relato) : 0;
    // Whole milliseconds: no decimal mark for a spreadsheet in another language to misread.
    campos << PalavraDoDesfecho(e.desfecho) << QString::number(status)
           << QString::number(e.duracao.elapsed())
           << (numero > 0 ? QString::number(numero) : QString()) << Campo(relato);
    if (e.coleta) {
        campos << QString::number(e.coleta->recebidas) << QString::number(e.coleta->gravadas)
               << (e.coleta->apagarPedido ? QStringLiteral("sim") : QStringLiteral("nao"))
               << QString::number(e.coleta->totalDoTerminal);
    } else {
        campos << QString() << QString() << QString() << QString();
    }
    if (e.envio) {
        // A push cut short leaves the date the terminal took, without a time.
        const QString ultimo = e.envio->soAData.isValid() ? e.envio->soAData.toString(Qt::ISODate)
                               : e.envio->ultimoEnviado.isValid() ? Momento(e.envio->ultimoEnviado)
                                                                  : QString();
        campos << QString::number(e.envio->envios) << QString::number(e.envio->aceitos) << ultimo;
    } else {
        campos << QString() << QString() << QString();
    }
    if (e.ligacao) {
        campos << Campo(e.ligacao->tipo, kMaximoDoArgumento)
               << Campo(e.ligacao->endereco, kMaximoDoArgumento);
    } else {
        campos << QString() << QString();
    }
    campos << (e.coleta && e.coleta->respostaDoApagar ? QString::number(*e.coleta->respostaDoApagar)
                                                      : QString());
    EscreveLinha(campos);
}

void DefineNumeradorDoDiario(std::function<int(const QString&)> n) { numerador() = std::move(n); }

void DiarioEsqueceExecucao() { execucao() = Execucao{}; }
