#include "collection/coletadebatidas.h"

#include <QDir>
#include <cstring>

#include "collection/registrodebatida.h"
#include "platform/arquivotexto.h"
#include "sdk/tc400.h"
#include "terminal/ligacaoaoterminal.h"
#include "translation/traduz.h"

namespace {

constexpr char kMarcadorDeEntrada = 'E';

// Every report of a failed run ends the same way: the operator must know the terminal still
// holds every record.
QString NadaApagado() {
    return Traduz(QStringLiteral("Nenhuma batida foi apagada do equipamento."));
}

// What went wrong with the export file, the file and the system's reason, and what to check.
QString FalhaNoArquivo(const QString& falha, const QString& arquivo, const QString& motivo,
                       const QString& conselho) {
    return QStringLiteral("%1 %2 (%3). %4 %5")
        .arg(falha, QDir::toNativeSeparators(arquivo), motivo, conselho, NadaApagado());
}

// The advice fits what went wrong: the system's refusal, a lock held too long, or a file another
// program changed under the run.
QString ConselhoPara(ArquivoDeExportacao::Falha falha, const QString& conselhoDoSistema) {
    switch (falha) {
        case ArquivoDeExportacao::Falha::TravaOcupada:
            return Traduz(QStringLiteral(
                "Feche o programa que está lendo o arquivo de batidas e faça a coleta de novo."));
        case ArquivoDeExportacao::Falha::ArquivoMudou:
            return Traduz(QStringLiteral(
                "As batidas continuam no equipamento e a próxima coleta as trará de novo."));
        case ArquivoDeExportacao::Falha::LinhaIncompleta:
            // The main application reads the file by position: the piece must go before it does.
            return Traduz(QStringLiteral(
                "Apague a última linha do arquivo, que está incompleta, antes de importá-lo; "
                "depois verifique o espaço livre no disco e faça a coleta de novo."));
        default:
            return conselhoDoSistema;
    }
}

QString FalhaDeGravacao(const QString& arquivo, const QString& motivo,
                        ArquivoDeExportacao::Falha falha) {
    const QString titulo =
        falha == ArquivoDeExportacao::Falha::ArquivoMudou
            ? Traduz(QStringLiteral("O arquivo de batidas mudou durante a coleta"))
            : Traduz(QStringLiteral("Não foi possível gravar o arquivo de batidas"));
    return FalhaNoArquivo(
        titulo, arquivo, motivo,
        ConselhoPara(falha, Traduz(QStringLiteral(
                                "Verifique o espaço livre no disco e a permissão de gravação "
                                "na pasta do programa, e faça a coleta de novo."))));
}

// The journal's word for a failure of the export file.
Desfecho DesfechoDoArquivo(ArquivoDeExportacao::Falha falha) {
    return falha == ArquivoDeExportacao::Falha::TravaOcupada ? Desfecho::ErroTrava
                                                             : Desfecho::ErroArquivo;
}

}  // namespace

ColetaDeBatidas::ColetaDeBatidas(VistaDaColeta& vista, LigacaoAoTerminal& ligacao, Ritmo ritmo)
    : vista_(vista), ligacao_(ligacao), ritmo_(ritmo) {}

std::optional<QString> ColetaDeBatidas::RecebeBatidas(const QString& arquivo, qint32 terminal) {
    caminho_ = arquivo;
    terminal_ = terminal;
    gravados_ = 0;
    recebidos_ = 0;
    apagarPedido_ = false;
    respostaDoApagar_.reset();
    totalInformado_ = 0;
    falha_.reset();
    paraODiario_.clear();
    desfecho_ = Desfecho::Ok;

    QString motivo;
    // A reader holding the file's lock must not freeze the window and its Cancel.
    arquivo_.AoEsperarPelaTrava([this] { vista_.ProcessaEventosDaJanela(); });
    if (!arquivo_.Abre(caminho_, &motivo)) {
        // Before connecting: the terminal is not touched.
        desfecho_ = DesfechoDoArquivo(arquivo_.UltimaFalha());
        return FalhaNoArquivo(
            Traduz(QStringLiteral("Não foi possível abrir o arquivo de batidas")), caminho_, motivo,
            ConselhoPara(arquivo_.UltimaFalha(),
                         Traduz(QStringLiteral("Verifique se a pasta do programa existe e se o "
                                               "usuário tem permissão de gravação nela."))));
    }
    ligacao_.Conectar();
    const FimDaBaixa desfecho = Baixa();
    vista_.MostraGravados(gravados_);
    if (desfecho == FimDaBaixa::Falhou) {
        return Interrompe(*falha_);
    }
    // A library that died or stopped answering fails its calls with 0, as a cut link does; the
    // operator must hear of it, or one that fails in every run goes unnoticed for ever.
    if (const auto falha = FalhaDaBibliotecaTc400()) {
        desfecho_ = Desfecho::ErroBiblioteca;
        return Interrompe(
            QStringLiteral("%1 %2 %3")
                .arg(*falha, Traduz(QStringLiteral("A coleta foi interrompida.")), NadaApagado()));
    }
    // On disk before anything is erased: the clear below must never outrun the lines.
    if (!arquivo_.Fecha(&motivo)) {
        desfecho_ = DesfechoDoArquivo(arquivo_.UltimaFalha());
        return Interrompe(FalhaDeGravacao(caminho_, motivo, arquivo_.UltimaFalha()));
    }
    if (desfecho == FimDaBaixa::Completo && FaltouEntregar()) {
        // The terminal counted records it never sent: they stay on it, and the operator hears of
        // it, since a collection that always ends so would never empty the terminal.
        ligacao_.Desconectar();
        desfecho_ = Desfecho::ErroContagem;
        return QStringLiteral("%1 %2 %3 %4. %5 %6")
            .arg(Traduz(QStringLiteral("O equipamento informou")), QString::number(totalInformado_),
                 Traduz(QStringLiteral("batidas, mas enviou")), QString::number(gravados_),
                 Traduz(QStringLiteral("Faça a coleta de novo.")), NadaApagado());
    }
    if (desfecho == FimDaBaixa::Completo) {
        apagarPedido_ = true;
        // The answer changes nothing of how the run ends, but the journal must not call an erase
        // the library never confirmed the same as one it did: those records come again.
        respostaDoApagar_ = CKT_ClearClockingRecord(terminal_, 0, 0);
        if (*respostaDoApagar_ == 0) desfecho_ = Desfecho::ApagarNaoConfirmado;
    } else {
        desfecho_ = vista_.PararPedido() ? Desfecho::Cancelada : Desfecho::SemResposta;
    }
    ligacao_.Desconectar();
    if (const auto falha = FalhaDaBibliotecaTc400()) {
        // It failed during the clear or the release: every line is safe on disk, but whether the
        // terminal erased them the library never said.
        desfecho_ = Desfecho::ErroBiblioteca;
        return QStringLiteral("%1 %2").arg(
            *falha,
            desfecho == FimDaBaixa::Completo
                ? Traduz(QStringLiteral("Todas as batidas desta coleta estão no arquivo de "
                                        "batidas, mas o equipamento pode não as ter apagado."))
                : NadaApagado());
    }
    return std::nullopt;
}

ColetaDeBatidas::FimDaBaixa ColetaDeBatidas::Baixa() {
    qint32 handle = 0;
    if (CKT_GetClockingRecordEx(terminal_, &handle) == 0) {
        return FimDaBaixa::Interrompido;
    }
    qint32 total = 0;
    desdeOsUltimosEventos_.start();
    for (;;) {
        // A library that leaves these untouched on some answer must not make the run read a batch
        // it already freed (duplicate lines) or free it twice.
        qint32 quantidade = 0;
        std::uintptr_t ponteiro = 0;
        const qint32 resposta =
            CKT_GetClockingRecordProgress(handle, &total, &quantidade, &ponteiro);
        if (total > 0) {
            vista_.MostraTotal(total);
            totalInformado_ = total;
        }
        // Records reported at address 0 are no batch to read: as a failed poll, not a crash that
        // would lose the lines still on their way to the file.
        if (resposta == 0 || (quantidade > 0 && ponteiro == 0)) {
            return FimDaBaixa::Interrompido;
        }
        const bool seguir = RecebeLote(ponteiro, quantidade);
        if (ponteiro != 0) {
            CKT_FreeMemory(ponteiro);
        }
        if (falha_) {
            return FimDaBaixa::Falhou;
        }
        if (!seguir) {
            return FimDaBaixa::Interrompido;
        }
        if (resposta == 1) {
            return FimDaBaixa::Completo;
        }
        if (vista_.PararPedido()) {
            return FimDaBaixa::Interrompido;
        }
        ProcessaEventosACadaQuadro();
    }
}

bool ColetaDeBatidas::RecebeLote(std::uintptr_t ponteiro, qint32 quantidade) {
    for (qint32 i = 0; i < quantidade; ++i) {
        RegistroDeBatida registro;
        std::memcpy(registro.bytes.data(), reinterpret_cast<const void*>(ponteiro),
                    kBytesDoRegistro);
        ponteiro += kBytesDoRegistro;

        ++recebidos_;
        const auto momento = LeMomentoDaBatida(registro.Texto());
        if (!momento) {
            const auto texto = registro.Texto();
            const void* nul = std::memchr(texto.data(), '\0', texto.size());
            const qsizetype tamanho =
                nul ? static_cast<const char*>(nul) - texto.data() : qsizetype(texto.size());
            const QString ilegivel =
                Traduz(QStringLiteral("O equipamento enviou uma batida com data e hora ilegíveis"));
            const QString fim = QStringLiteral("%1 %2").arg(
                Traduz(QStringLiteral("A coleta foi interrompida.")), NadaApagado());
            // The box shows the record, for whoever fixes the terminal; the journal only that
            // there was one.
            Falha(
                QStringLiteral("%1 (\"%2\", %3 %4). %5")
                    .arg(ilegivel, DecodificaAnsi(QByteArrayView(texto.data(), tamanho)),
                         Traduz(QStringLiteral("pessoa")), QString::number(registro.Pessoa()), fim),
                Desfecho::ErroData, QStringLiteral("%1. %2").arg(ilegivel, fim));
            return false;
        }
        if (!GravaBatida(registro.Pessoa(), *momento, kMarcadorDeEntrada)) {
            return false;
        }
        // The flag is looked at after every record, so at most one record follows a click that
        // was handled; the events themselves wait for the next frame.
        if (vista_.PararPedido()) {
            return false;
        }
        if ((i + 1) % qMax(ritmo_.registrosEntreRelogios, 1) == 0) {
            ProcessaEventosACadaQuadro();
        }
    }
    return true;
}

bool ColetaDeBatidas::GravaBatida(qint32 pessoa, const MomentoDaBatida& momento, char marcador) {
    const auto linha = FormataLinha(pessoa, momento, marcador, terminal_);
    if (!linha) {
        // The record reader only gives real dates of four-digit years: the number is to blame.
        Falha(QStringLiteral("%1 (%2). %3 %4")
                  .arg(Traduz(QStringLiteral(
                           "O número do equipamento não cabe no arquivo de batidas")),
                       QString::number(terminal_),
                       Traduz(QStringLiteral("Informe um número inteiro de 0 a 2147483647.")),
                       NadaApagado()),
              Desfecho::ErroNumero);
        return false;
    }
    QString motivo;
    if (!arquivo_.Acrescenta(*linha, &motivo)) {
        Falha(FalhaDeGravacao(caminho_, motivo, arquivo_.UltimaFalha()),
              DesfechoDoArquivo(arquivo_.UltimaFalha()));
        return false;
    }
    ++gravados_;
    return true;
}

void ColetaDeBatidas::ProcessaEventosACadaQuadro() {
    if (desdeOsUltimosEventos_.elapsed() >= ritmo_.quadroMs) {
        vista_.MostraGravados(gravados_);
        vista_.ProcessaEventosDaJanela();
        desdeOsUltimosEventos_.start();
    }
}

void ColetaDeBatidas::Falha(const QString& falha, Desfecho desfecho, const QString& paraODiario) {
    falha_ = falha;
    desfecho_ = desfecho;
    paraODiario_ = paraODiario;
}

bool ColetaDeBatidas::FaltouEntregar() const { return totalInformado_ > gravados_; }

QString ColetaDeBatidas::Interrompe(const QString& falha) {
    QString motivo;
    QString relato = falha;
    if (!arquivo_.Fecha(&motivo) && falha.indexOf(motivo) < 0) {
        relato += QLatin1Char('\n') + FalhaDeGravacao(caminho_, motivo, arquivo_.UltimaFalha());
    }
    ligacao_.Desconectar();
    return relato;
}
