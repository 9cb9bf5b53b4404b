#include "terminal/conexao.h"

#include <QDir>

#include "journal/diario.h"
#include "platform/arquivotexto.h"
#include "program/eventos.h"
#include "program/programa.h"
#include "sdk/tc400.h"
#include "translation/traduz.h"

namespace {
// The terminal needs this long after the registration before it talks.
constexpr float kPausaDepoisDoRegistro = 0.5f;
}  // namespace

void Conecta(qint32 terminal, const Configuracoes& configuracoes) {
    // Where the run tried, for whoever reads why it found no terminal.
    const bool serial = configuracoes.tipo == TipoSerial;
    DiarioAnotaLigacao({serial ? QStringLiteral("Serial") : QStringLiteral("TCP-IP"),
                        serial ? configuracoes.porta : configuracoes.ip});
    if (serial) {
        const std::optional<qint32> porta = NumeroDaPorta(configuracoes.porta);
        if (!porta) {
            RelataErro(
                QStringLiteral("%1 \"%2\" (%3). %4")
                    .arg(Traduz(QStringLiteral("O número da porta COM das configurações "
                                               "do equipamento está fora dos limites "
                                               "aceitos:")),
                         configuracoes.porta, QDir::toNativeSeparators(ArquivoDeConfigs(terminal)),
                         Traduz(QStringLiteral("Abra as configurações do equipamento e "
                                               "informe a porta COM correta."))),
                Desfecho::ErroConfiguracoes);
        }
        CKT_RegisterSno(terminal, *porta);
    } else {
        // The address goes as typed, blanks included: no check of its form is made here.
        const QByteArray endereco = CodificaAnsi(configuracoes.ip);
        CKT_RegisterNet(terminal, endereco.constData());
    }
    // The answer is ignored, but a library that failed instead of answering is not a link that
    // did not open: nothing after this could reach the terminal.
    if (const auto falha = FalhaDaBibliotecaTc400()) {
        RelataErro(*falha, Desfecho::ErroBiblioteca);
    }
    Aguarda(kPausaDepoisDoRegistro);
}

void Desconecta(qint32 terminal) { CKT_UnregisterSnoNet(terminal); }
