#include "clock/enviodorelogio.h"

#include <QDateTime>

#include "platform/eventos.h"
#include "platform/mensagem.h"
#include "sdk/tc400.h"
#include "terminal/ligacaoaoterminal.h"
#include "translation/traduz.h"

namespace {

// The terminal needs this long after the date before it takes the time.
constexpr float kPausaEntreEnvios = 0.5f;

bool EnviaData(qint32 terminal) {
    const QDate hoje = QDate::currentDate();
    return CKT_SetDeviceDate(terminal, static_cast<std::int16_t>(hoje.year()),
                             static_cast<std::uint8_t>(hoje.month()),
                             static_cast<std::uint8_t>(hoje.day())) != 0;
}

bool EnviaHora(qint32 terminal) {
    // Read now, after the pause, so the terminal gets the time it is when the time arrives.
    const QTime agora = QTime::currentTime();
    return CKT_SetDeviceTime(terminal, static_cast<std::uint8_t>(agora.hour()),
                             static_cast<std::uint8_t>(agora.minute()),
                             static_cast<std::uint8_t>(agora.second())) != 0;
}

// The date or the time was refused (also what a link that did not open looks like).
void AvisaErroDeComunicacao() {
    MostraMensagem(Traduz(QStringLiteral("Houve um erro na comunicação")), Icone::Erro);
}

}  // namespace

bool EnviaDataEHora(LigacaoAoTerminal& ligacao, qint32 terminal) {
    ligacao.Conectar();
    bool sucesso = EnviaData(terminal);
    if (!sucesso) {
        AvisaErroDeComunicacao();
    } else {
        Aguarda(kPausaEntreEnvios);
        sucesso = EnviaHora(terminal);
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
    return sucesso;
}
