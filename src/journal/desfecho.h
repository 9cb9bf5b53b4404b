#pragma once
// How a run ended, as the journal of runs records it. Apart from the journal so that the libraries
// that decide an outcome (the terminal library's loader among them) name it without the journal.

#include <QString>

/// How a run ended; each has its fixed word in the journal (PalavraDoDesfecho).
enum class Desfecho {
    Ok,                    // ok: the run did its whole work
    ApagarNaoConfirmado,   // apagar-nao-confirmado: all written, the erase request not confirmed
    SemResposta,           // sem-resposta: the terminal was not reached or stopped answering
    EnvioInterrompido,     // envio-interrompido: the window closed between a push's date and time
    Cancelada,             // cancelada: the operator stopped or left it
    ErroArquivo,           // erro-arquivo: registros.txt could not be opened or written, or changed
    ErroTrava,             // erro-trava: another program held registros.txt's lock too long
    ErroConfiguracoes,     // erro-configuracoes: the settings file could not be read or written
    ErroBiblioteca,        // erro-biblioteca: tc400 missing, lacking a function, or failing
    ErroPonte,             // erro-ponte: the bridge tc400-ponte missing or not starting
    ErroContagem,          // erro-contagem: fewer records delivered than the terminal announced
    ErroData,              // erro-data: a record with an unreadable date
    ErroNumero,            // erro-numero: the terminal number is no number or does not fit
    ErroPaginaDeCodigo,    // erro-pagina-de-codigo: the system lacks the ANSI code page
    FaltouParametros,      // faltou-parametros: fewer than two arguments
    OperacaoDesconhecida,  // operacao-desconhecida: no such operation code
    Erro,                  // erro: any other error report
};

/// The word an administrator searches for and a script reads.
QString PalavraDoDesfecho(Desfecho desfecho);
