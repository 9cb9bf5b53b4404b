#include "clock/enviodorelogio.h"

#include <QDateTime>

#include "program/eventos.h"
#include "program/mensagem.h"
#include "program/programa.h"
#include "program/relogio.h"
#include "sdk/tc400.h"
#include "terminal/ligacaoaoterminal.h"
#include "translation/traduz.h"

namespace {

// The terminal needs this long after the date before it takes the time.
constexpr float kPausaEntreEnvios = 0.5f;

bool EnviaData(qint32 terminal, const QDate& data) {
    return CKT_SetDeviceDate(terminal, static_cast<std::int16_t>(data.year()),
                             static_cast<std::uint8_t>(data.month()),
                             static_cast<std::uint8_t>(data.day())) != 0;
}

bool EnviaHora(qint32 terminal, const QTime& hora) {
    return CKT_SetDeviceTime(terminal, static_cast<std::uint8_t>(hora.hour()),
                             static_cast<std::uint8_t>(hora.minute()),
                             static_cast<std::uint8_t>(hora.second())) != 0;
}

// The date or the time was refused (also what a link that did not open looks like).
void AvisaErroDeComunicacao() {
    MostraMensagem(Traduz(QStringLiteral("Houve um erro na comunicação")), Icone::Erro);
}

}  // namespace

bool EnviaDataEHora(LigacaoAoTerminal& ligacao, qint32 terminal,
                    const AoAceitarDoTerminal& aoAceitar) {
    const auto conta = [&](const QDate& data, const std::optional<QTime>& hora) {
        if (aoAceitar) aoAceitar(data, hora);
    };
    ligacao.Conectar();
    QDate dataEnviada = AgoraNoRelogio().date();
    bool sucesso = EnviaData(terminal, dataEnviada);
    if (sucesso) conta(dataEnviada, std::nullopt);
    if (!sucesso) {
        AvisaErroDeComunicacao();
    } else {
        // The time is read after the pause, so the terminal gets the time it is when the time
        // arrives. A pause that crossed midnight would leave the terminal on the day that ended
        // (a whole day behind, and every clocking until the next push dated wrong): that day's
        // successor goes first, with its own pause, so that date and time name one moment.
        QDateTime agora;
        for (;;) {
            Aguarda(kPausaEntreEnvios);
            agora = AgoraNoRelogio();
            if (agora.date() == dataEnviada) break;
            dataEnviada = agora.date();
            sucesso = EnviaData(terminal, dataEnviada);
            if (!sucesso) break;
            conta(dataEnviada, std::nullopt);
        }
        if (sucesso) {
            sucesso = EnviaHora(terminal, agora.time());
            if (sucesso) conta(dataEnviada, agora.time());
        }
        if (!sucesso) {
            AvisaErroDeComunicacao();
        }
        // Taken or not, the terminal gets its half second before the link is released.
        Aguarda(kPausaEntreEnvios);
    }
    if (sucesso) {
        MostraMensagem(Traduz(QStringLiteral("Comunicação concluída com êxito!")),
                       Icone::Informacao);
    }
    ligacao.Desconectar();
    // A library that died or stopped answering fails every call with 0, which the box above reads
    // as a terminal that did not take the date: the operator learns what really happened, and the
    // program ends, since every later push would fail the same way.
    if (const auto falha = FalhaDaBibliotecaTc400()) {
        RelataErro(*falha, Desfecho::ErroBiblioteca);
    }
    return sucesso;
}
