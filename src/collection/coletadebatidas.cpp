// The collection run of frmCOLETA and the export line writer it calls once per record.

#include <QDir>
#include <cstring>

#include "collection/frmcoleta.h"
#include "collection/registrodebatida.h"
#include "platform/arquivotexto.h"
#include "platform/eventos.h"
#include "platform/programa.h"
#include "platform/tc400.h"
#include "terminal/frmconfig.h"
#include "translation/traduz.h"
#include "ui_frmcoleta.h"

namespace {

constexpr qint64 kQuadroMs = 16;
// Reading the clock costs about as much as a record; within a batch, that is in memory, it is
// read once per this many records.
constexpr qint32 kRegistrosEntreRelogios = 64;
constexpr char kMarcadorDeEntrada = 'E';

QString ArquivoDeBatidas() { return CaminhoApp + QStringLiteral("registros.txt"); }

// Every report of a failed run ends the same way: the operator must know the terminal still
// holds every record.
QString NadaApagado() {
    return Traduz(QStringLiteral("Nenhuma batida foi apagada do equipamento."));
}

// What went wrong with the export file, the file and the system's reason, and what to check.
QString FalhaNoArquivo(const QString& falha, const QString& motivo, const QString& conselho) {
    return QStringLiteral("%1 %2 (%3). %4 %5")
        .arg(falha, QDir::toNativeSeparators(ArquivoDeBatidas()), motivo, conselho, NadaApagado());
}

QString FalhaDeGravacao(const QString& motivo) {
    return FalhaNoArquivo(
        Traduz(QStringLiteral("Não foi possível gravar o arquivo de batidas")), motivo,
        Traduz(QStringLiteral("Verifique o espaço livre no disco e a permissão de gravação na "
                              "pasta do programa, e faça a coleta de novo.")));
}

}  // namespace

void frmCOLETA::RecebeBatidas() {
    QString motivo;
    if (!arquivo_.Abre(ArquivoDeBatidas(), &motivo)) {
        // Before connecting: the terminal is not touched.
        RelataErro(FalhaNoArquivo(
            Traduz(QStringLiteral("Não foi possível abrir o arquivo de batidas")), motivo,
            Traduz(QStringLiteral("Verifique se a pasta do programa existe e se o usuário tem "
                                  "permissão de gravação nela."))));
    }
    linhasGravadas_ = 0;
    valorDaBarra_ = ui->prbPROGRESSO->Value();
    frmCONFIG::Carrega().Conectar();

    bool completo = false;
    qint32 totalInformado = 0;  // the last total above 0 that a poll reported
    qint32 handle = 0;
    if (CKT_GetClockingRecordEx(NumEquipamento, &handle) != 0) {
        qint32 total = 0;
        qint32 quantidade = 0;
        std::uintptr_t ponteiro = 0;
        desdeOsUltimosEventos_.start();
        for (;;) {
            // A library that leaves these untouched on some answer must not make the run read a
            // batch it already freed (duplicate lines) or free it twice.
            quantidade = 0;
            ponteiro = 0;
            const qint32 resposta =
                CKT_GetClockingRecordProgress(handle, &total, &quantidade, &ponteiro);
            if (total > 0) {
                ui->prbPROGRESSO->setMax(total);
                totalInformado = total;
            }
            if (resposta == 0) {
                break;
            }
            const std::uintptr_t endereco = ponteiro;
            const bool seguir = RecebeLote(ponteiro, quantidade);
            if (endereco != 0) {
                CKT_FreeMemory(endereco);
            }
            if (!seguir) {
                break;
            }
            if (resposta == 1) {
                completo = true;
                break;
            }
            if (!ui->cmdCANCELAR->Enabled()) {
                break;
            }
            ProcessaEventosACadaQuadro();
        }
    }
    AtualizaBarra();

    // On disk before anything is erased: the clear below must never outrun the lines.
    if (!arquivo_.Fecha(&motivo)) {
        InterrompeComErro(FalhaDeGravacao(motivo));
    }
    // Only what this run wrote may go: a download that announced more records than it delivered
    // (or fewer) leaves the terminal as it is, and the next run takes them again.
    const bool tudoGravado = totalInformado <= 0 || linhasGravadas_ == totalInformado;
    if (completo && tudoGravado) {
        CKT_ClearClockingRecord(NumEquipamento, 0, 0);
    }
    frmCONFIG::Carrega().Desconectar();
    frmCONFIG::Descarrega();
    EncerraPrograma(0);
}

bool frmCOLETA::RecebeLote(std::uintptr_t ponteiro, qint32 quantidade) {
    for (qint32 i = 0; i < quantidade; ++i) {
        RegistroDeBatida registro;
        std::memcpy(registro.bytes.data(), reinterpret_cast<const void*>(ponteiro),
                    kBytesDoRegistro);
        ponteiro += kBytesDoRegistro;

        const auto momento = LeMomentoDaBatida(registro.Texto());
        if (!momento) {
            const auto texto = registro.Texto();
            const void* nul = std::memchr(texto.data(), '\0', texto.size());
            const qsizetype tamanho =
                nul ? static_cast<const char*>(nul) - texto.data() : qsizetype(texto.size());
            InterrompeComErro(
                QStringLiteral("%1 (\"%2\", %3 %4). %5 %6")
                    .arg(Traduz(QStringLiteral(
                             "O equipamento enviou uma batida com data e hora ilegíveis")),
                         DecodificaAnsi(QByteArrayView(texto.data(), tamanho)),
                         Traduz(QStringLiteral("pessoa")), QString::number(registro.Pessoa()),
                         Traduz(QStringLiteral("A coleta foi interrompida.")), NadaApagado()));
        }
        GravaBatida(registro.Pessoa(), *momento, kMarcadorDeEntrada, NumEquipamento);
        ++valorDaBarra_;
        // The flag is looked at after every record, so at most one record follows a click that
        // was processed; the events themselves wait for the next frame.
        if (!ui->cmdCANCELAR->Enabled()) {
            return false;
        }
        if ((i + 1) % kRegistrosEntreRelogios == 0) {
            ProcessaEventosACadaQuadro();
        }
    }
    return true;
}

void frmCOLETA::GravaBatida(qint32 pessoa, const MomentoDaBatida& momento, char marcador,
                            qint32 terminal) {
    const auto linha = FormataLinha(pessoa, momento, marcador, terminal);
    if (!linha) {
        // The record reader only gives real dates of four-digit years: the number is to blame.
        InterrompeComErro(
            QStringLiteral("%1 (%2). %3 %4")
                .arg(Traduz(
                         QStringLiteral("O número do equipamento não cabe no arquivo de batidas")),
                     QString::number(terminal),
                     Traduz(QStringLiteral("Informe um número inteiro de 0 a 2147483647.")),
                     NadaApagado()));
    }
    QString motivo;
    if (!arquivo_.Acrescenta(*linha, &motivo)) {
        InterrompeComErro(FalhaDeGravacao(motivo));
    }
    ++linhasGravadas_;
}

void frmCOLETA::ProcessaEventosACadaQuadro() {
    if (desdeOsUltimosEventos_.elapsed() >= kQuadroMs) {
        AtualizaBarra();
        ProcessaEventos();
        desdeOsUltimosEventos_.start();
    }
}

void frmCOLETA::AtualizaBarra() {
    if (ui->prbPROGRESSO->Value() != valorDaBarra_) ui->prbPROGRESSO->setValue(valorDaBarra_);
}

void frmCOLETA::InterrompeComErro(const QString& texto) {
    AtualizaBarra();
    QString motivo;
    QString relato = texto;
    if (!arquivo_.Fecha(&motivo) && texto.indexOf(motivo) < 0) {
        relato += QLatin1Char('\n') + FalhaDeGravacao(motivo);
    }
    frmCONFIG::Carrega().Desconectar();
    frmCONFIG::Descarrega();
    RelataErro(relato);
}
