#include "collection/arquivodeexportacao.h"

#include <QHashFunctions>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "translation/traduz.h"

namespace {

constexpr std::size_t kBytesDaEspera = ArquivoDeExportacao::kLinhasPorEscrita * kBytesDaLinha;
// The lock is tried this often while it is held: often enough that the window stays smooth and a
// parallel run's short hold costs little, seldom enough to leave the processor alone.
constexpr auto kIntervaloDaTrava = std::chrono::milliseconds(10);
// The digests are this process's own business: any fixed seed does.
constexpr std::size_t kSementeDoResumo = 0x4b6f72;

// DefineEsperaPadraoPelaTrava's wait; negative while none was set.
int esperaPadraoDefinida = -1;

// Only a caller that skipped Abre (or ignored its failure) meets this.
QString NaoEstaAberto() { return QStringLiteral("o arquivo não está aberto"); }

std::size_t Resumo(const char* bytes, std::size_t tamanho) {
    return qHashBits(bytes, tamanho, kSementeDoResumo);
}

}  // namespace

ArquivoDeExportacao::ArquivoDeExportacao() : espera_(new char[kBytesDaEspera]) {}

int ArquivoDeExportacao::EsperaPadraoPelaTrava() {
    if (esperaPadraoDefinida >= 0) return esperaPadraoDefinida;
    bool certo = false;
    const int pedido = qEnvironmentVariableIntValue("COMUNICADOR_ESPERA_DA_TRAVA_MS", &certo);
    return certo && pedido >= 0 && pedido <= kEsperaPelaTravaMs ? pedido : kEsperaPelaTravaMs;
}

void ArquivoDeExportacao::DefineEsperaPadraoPelaTrava(int ms) {
    esperaPadraoDefinida = ms < 0 ? -1 : std::min(ms, kEsperaPelaTravaMs);
}

bool ArquivoDeExportacao::Abre(const QString& caminho, QString* erro) {
    motivoDaFalha_.clear();
    falha_ = Falha::Nenhuma;
    bytesEmEspera_ = 0;
    escritos_.clear();
    if (!arquivo_.Abre(caminho, erro)) return Falhou(Falha::Sistema, *erro);
    // A lock that cannot be had now will not be had at the first write either: better told before
    // the terminal is reached.
    if (!Trava(erro)) {
        QString motivo;
        arquivo_.Fecha(&motivo);
        return false;
    }
    arquivo_.Destrava();
    return true;
}

bool ArquivoDeExportacao::Falhou(Falha falha, const QString& erro) {
    falha_ = falha;
    motivoDaFalha_ = erro;
    return false;
}

bool ArquivoDeExportacao::Trava(QString* erro) {
    bool ocupada = false;
    if (arquivo_.TravaEmAte(esperaPelaTravaMs_, kIntervaloDaTrava, aoEsperar_, &ocupada, erro)) {
        return true;
    }
    if (!ocupada) return Falhou(Falha::Sistema, *erro);
    *erro = Traduz(QStringLiteral("outro programa manteve o arquivo travado por mais de %1 "
                                  "segundos"))
                .arg(esperaPelaTravaMs_ / 1000.0, 0, 'g', 3);
    return Falhou(Falha::TravaOcupada, *erro);
}

bool ArquivoDeExportacao::Acrescenta(const LinhaDeExportacao& linha, QString* erro) {
    if (!arquivo_.Aberto() || !motivoDaFalha_.isEmpty()) {
        *erro = arquivo_.Aberto() ? motivoDaFalha_ : NaoEstaAberto();
        return false;
    }
    std::memcpy(espera_.get() + bytesEmEspera_, linha.data(), kBytesDaLinha);
    bytesEmEspera_ += kBytesDaLinha;
    return bytesEmEspera_ < kBytesDaEspera || EscreveOQueEspera(erro);
}

bool ArquivoDeExportacao::EscreveOQueEspera(QString* erro) {
    if (bytesEmEspera_ == 0) return true;
    // Runs in parallel each take the lock for their look at the file's end and their write: the
    // end of a write still going in must not pass for a torn line.
    if (!Trava(erro)) return false;
    const bool certo = EscreveSobATrava(erro);
    arquivo_.Destrava();
    return certo;
}

// One write of whole lines. A regular file on a local disk takes it whole or fails; a short
// write (only when the disk fills up in the middle) is carried on from where it stopped, so the
// lines are completed if the system still takes bytes at all, and what a failure leaves is cut
// away (Escreve). Every run writes only under the lock, so the end of the file seen here is where
// the write lands.
bool ArquivoDeExportacao::EscreveSobATrava(QString* erro) {
    if (bytesEmEspera_ == 0) return true;
    if (!arquivo_.Tamanho(&fim_, erro)) return Falhou(Falha::Sistema, *erro);
    if (!TerminaLinhaRasgada(erro) || !Escreve(espera_.get(), bytesEmEspera_, erro)) return false;
    bytesEmEspera_ = 0;
    return true;
}

// A run killed in the middle of its write leaves the file ending inside a line (the system stops
// a large write at a page boundary for a killed process; a power cut can do the same). Lines
// glued to that piece would all be out of place for the main application, which reads by
// position: the piece is ended first, so it stands alone and every line after it is whole. A
// piece that already ends in CR lacks only the LF: CR CR LF would read as an extra empty line to
// a reader that takes a lone CR as a line end.
bool ArquivoDeExportacao::TerminaLinhaRasgada(QString* erro) {
    const std::optional<char> ultimo = arquivo_.UltimoByte();
    if (!ultimo || *ultimo == '\n') return true;  // nothing there, or nothing to look at
    return *ultimo == '\r' ? Escreve("\n", 1, erro) : Escreve("\r\n", 2, erro);
}

// A write that fails may leave part of its bytes (the disk filled up, or the file reached the
// size the system allows, in the middle): a piece of a line, which the main application would
// import as a line of its own and the next run would end as one. With the lock held nothing else
// was written since fim_, so the file is cut back there and ends as it did before the write. The
// ending of a torn line is a write of its own: it stays when only the lines after it fail.
bool ArquivoDeExportacao::Escreve(const char* bytes, std::size_t tamanho, QString* erro) {
    if (!arquivo_.Escreve(bytes, tamanho, erro)) {
        QString motivoDoCorte;
        if (arquivo_.Corta(fim_, &motivoDoCorte)) return Falhou(Falha::Sistema, *erro);
        *erro = QStringLiteral("%1; %2: %3")
                    .arg(*erro,
                         Traduz(QStringLiteral("o pedaço de linha que a gravação deixou no fim do "
                                               "arquivo não pôde ser retirado")),
                         motivoDoCorte);
        return Falhou(Falha::LinhaIncompleta, *erro);
    }
    escritos_.push_back({fim_, qint64(tamanho), Resumo(bytes, tamanho)});
    fim_ += qint64(tamanho);
    return true;
}

// The main application imports from the file's name: lines in a file another program deleted or
// renamed meanwhile (or put another file in the place of) would not reach it, and the terminal
// would erase what they hold.
bool ArquivoDeExportacao::AindaNoNome(QString* erro) {
    QString motivo;
    if (arquivo_.AindaNoNome(&motivo)) return true;
    if (!motivo.isEmpty()) {
        *erro = motivo;
        return Falhou(Falha::Sistema, *erro);
    }
    *erro = Traduz(
        QStringLiteral("outro programa apagou, renomeou ou substituiu o arquivo durante a coleta"));
    return Falhou(Falha::ArquivoMudou, *erro);
}

// Emptying or rewriting the file in place keeps its name and identity, and the appends after it
// land at the new end: only the bytes themselves tell that lines of this run are gone. They are
// read back from the system's cache, which holds them since the flush.
bool ArquivoDeExportacao::IntactoNoArquivo(QString* erro) {
    std::size_t maior = 0;
    for (const Trecho& trecho : escritos_) maior = qMax(maior, std::size_t(trecho.tamanho));
    std::unique_ptr<char[]> lido(new char[qMax<std::size_t>(maior, 1)]);
    for (const Trecho& trecho : escritos_) {
        const qint64 lidos =
            arquivo_.Le(trecho.inicio, lido.get(), std::size_t(trecho.tamanho), erro);
        if (lidos < 0) return Falhou(Falha::Sistema, *erro);
        if (lidos != trecho.tamanho ||
            Resumo(lido.get(), std::size_t(trecho.tamanho)) != trecho.resumo) {
            *erro = Traduz(
                QStringLiteral("outro programa esvaziou ou reescreveu o arquivo durante a coleta"));
            return Falhou(Falha::ArquivoMudou, *erro);
        }
    }
    return true;
}

bool ArquivoDeExportacao::Fecha(QString* erro) {
    if (!arquivo_.Aberto()) return true;
    bool certo = motivoDaFalha_.isEmpty();
    if (!certo) *erro = motivoDaFalha_;
    // The lines are checked with the lock held and after the flush: what is found then is what
    // the main application will find, and no parallel run is in the middle of a write.
    if (certo) certo = Trava(erro);
    if (certo) {
        certo = EscreveSobATrava(erro);
        if (certo && !arquivo_.GravaNoDisco(erro)) certo = Falhou(Falha::Sistema, *erro);
        if (certo) certo = AindaNoNome(erro);
        if (certo) certo = IntactoNoArquivo(erro);
        arquivo_.Destrava();
    }
    QString motivo;
    if (!arquivo_.Fecha(&motivo) && certo) {
        *erro = motivo;
        certo = Falhou(Falha::Sistema, motivo);
    }
    bytesEmEspera_ = 0;
    escritos_.clear();
    return certo;
}
