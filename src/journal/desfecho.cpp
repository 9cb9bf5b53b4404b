/*
 * Maps each run outcome to the text that DiarioRegistraFim puts in the "desfecho" column of the
 * end line, keeping no state.
 */
#include "journal/desfecho.h"

// DiarioRegistraFim joins the word into a tab-separated line without passing it through Campo, so
// no word may hold a tab or line end. With no default label, a compiler that checks enum switches
// can report an unhandled enumerator.
QString PalavraDoDesfecho(Desfecho desfecho) {
    switch (desfecho) {
        // Also written when no outcome was noted, since Execucao starts at Ok.
        case Desfecho::Ok:
            return QStringLiteral("ok");
        case Desfecho::ApagarNaoConfirmado:
            return QStringLiteral("apagar-nao-confirmado");
        case Desfecho::SemResposta:
            return QStringLiteral("sem-resposta");
        case Desfecho::EnvioInterrompido:
            return QStringLiteral("envio-interrompido");
        case Desfecho::Cancelada:
            return QStringLiteral("cancelada");
        case Desfecho::ErroArquivo:
            return QStringLiteral("erro-arquivo");
        case Desfecho::ErroTrava:
            return QStringLiteral("erro-trava");
        case Desfecho::ErroConfiguracoes:
            return QStringLiteral("erro-configuracoes");
        case Desfecho::ErroBiblioteca:
            return QStringLiteral("erro-biblioteca");
        case Desfecho::ErroPonte:
            return QStringLiteral("erro-ponte");
        case Desfecho::ErroContagem:
            return QStringLiteral("erro-contagem");
        case Desfecho::ErroData:
            return QStringLiteral("erro-data");
        case Desfecho::ErroNumero:
            return QStringLiteral("erro-numero");
        case Desfecho::ErroPaginaDeCodigo:
            return QStringLiteral("erro-pagina-de-codigo");
        case Desfecho::FaltouParametros:
            return QStringLiteral("faltou-parametros");
        case Desfecho::OperacaoDesconhecida:
            return QStringLiteral("operacao-desconhecida");
        case Desfecho::Erro:
            break;
    }
    // Reached by Erro and by a value outside the enumerators, so every path returns a word.
    return QStringLiteral("erro");
}
