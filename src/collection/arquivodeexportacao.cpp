#include "collection/arquivodeexportacao.h"

#include <cstring>

#include "translation/traduz.h"

namespace {

constexpr std::size_t kBytesDaEspera = ArquivoDeExportacao::kLinhasPorEscrita * kBytesDaLinha;

// Only a caller that skipped Abre (or ignored its failure) meets this.
QString NaoEstaAberto() { return QStringLiteral("o arquivo não está aberto"); }

}  // namespace

ArquivoDeExportacao::ArquivoDeExportacao() : espera_(new char[kBytesDaEspera]) {}

bool ArquivoDeExportacao::Abre(const QString& caminho, QString* erro) {
    motivoDaFalha_.clear();
    bytesEmEspera_ = 0;
    if (!arquivo_.Abre(caminho, erro)) return false;
    // A lock that cannot be had now will not be had at the first write either: better told before
    // the terminal is reached.
    if (!arquivo_.Trava(erro)) {
        QString motivo;
        arquivo_.Fecha(&motivo);
        return false;
    }
    arquivo_.Destrava();
    return true;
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

// One write of whole lines. A regular file on a local disk takes it whole or fails; a short
// write (only when the disk fills up in the middle) is carried on from where it stopped, so the
// lines are completed if the system still takes bytes at all.
bool ArquivoDeExportacao::EscreveOQueEspera(QString* erro) {
    if (bytesEmEspera_ == 0) return true;
    // Runs in parallel each take the lock for their look at the file's end and their write: the
    // end of a write still going in must not pass for a torn line.
    if (!arquivo_.Trava(erro)) {
        motivoDaFalha_ = *erro;
        return false;
    }
    const bool certo = TerminaLinhaRasgada(erro) && Escreve(espera_.get(), bytesEmEspera_, erro);
    arquivo_.Destrava();
    if (certo) bytesEmEspera_ = 0;
    return certo;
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

bool ArquivoDeExportacao::Escreve(const char* bytes, std::size_t tamanho, QString* erro) {
    if (arquivo_.Escreve(bytes, tamanho, erro)) return true;
    motivoDaFalha_ = *erro;
    return false;
}

// The main application imports from the file's name: lines in a file another program deleted or
// renamed meanwhile (or put another file in the place of) would not reach it, and the terminal
// would erase what they hold.
bool ArquivoDeExportacao::AindaNoNome(QString* erro) {
    QString motivo;
    if (arquivo_.AindaNoNome(&motivo)) return true;
    *erro = !motivo.isEmpty()
                ? motivo
                : Traduz(QStringLiteral(
                      "outro programa apagou, renomeou ou substituiu o arquivo durante a coleta"));
    return false;
}

bool ArquivoDeExportacao::Fecha(QString* erro) {
    if (!arquivo_.Aberto()) return true;
    bool certo = motivoDaFalha_.isEmpty();
    if (!certo) *erro = motivoDaFalha_;
    if (certo) certo = EscreveOQueEspera(erro);
    if (certo) certo = arquivo_.GravaNoDisco(erro);
    if (certo) certo = AindaNoNome(erro);
    QString motivo;
    if (!arquivo_.Fecha(&motivo) && certo) {
        *erro = motivo;
        certo = false;
    }
    bytesEmEspera_ = 0;
    return certo;
}
