#pragma once
// The journal of runs, comunicador.log in the program folder: one line when a run starts (as soon
// as the arguments are read) and one when it ends (before any message box, before the status is
// returned), so that an administrator sees every run, how it ended and what it did; a start line
// without its end line is a run that was killed or lost its power. Counts only, never a person's
// data. docs/files.md holds the format.
//
// Best effort: a journal that cannot be written is skipped without a word, and nothing here
// changes how a run ends. A line waits at most kEsperaPelaTravaMs for the runs writing beside it.
// The file is renamed to comunicador.log.1 (replacing the one before) when a line would take it
// past kLimiteDoDiario, so the two files together hold at most about twice that.

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "journal/desfecho.h"

/// What a collection did.
struct FatosDaColeta {
    qint64 recebidas = 0;        // records the terminal delivered
    qint64 gravadas = 0;         // lines written to registros.txt
    bool apagarPedido = false;   // whether the terminal was asked to erase them
    qint32 totalDoTerminal = 0;  // the terminal's announced total (0: it announced none)
    std::optional<qint32> respostaDoApagar;  // the library's answer to the erase request
};

/// What a clock push window did.
struct FatosDoEnvio {
    int envios = 0;           // pushes made
    int aceitos = 0;          // pushes whose date and time the terminal took
    QDateTime ultimoEnviado;  // the last date and time the terminal took (invalid: none)
    QDate soAData;            // a push cut short: the date the terminal took without its time
};

/// How the run reaches the terminal: what the settings window saved, or what a collection or a
/// clock push registered the terminal with.
struct FatosDaLigacao {
    QString tipo;      // "TCP-IP" or "Serial"
    QString endereco;  // the IP address, or the COM port number
};

/// The size past which the journal is renamed to comunicador.log.1: 8 MiB (docs/files.md says how
/// many runs that holds). COMUNICADOR_DIARIO_LIMITE (bytes) sets a smaller one, for tests.
inline constexpr qint64 kLimiteDoDiario = 8 * 1024 * 1024;
/// How long a line waits at most for the lock of the runs writing beside it: long enough for a
/// crowd of runs started at once on a busy machine, whose holder of the lock may wait that long
/// for a processor, and still short beside a run.
inline constexpr int kEsperaPelaTravaMs = 2000;

/// The journal's file and the one it rotates to, in the folder the last start was given.
QString CaminhoDoDiario();
QString CaminhoDoDiarioAnterior();

/// Writes the start line of this run to the journal in `pasta` (the program folder, ending with
/// its separator): `terminal` and `operacao` as given on the command line. Starts the clock of
/// the run's duration.
void DiarioRegistraInicio(const QString& pasta, const QString& terminal, const QString& operacao);

/// The facts of the run so far; the end line carries the last ones given.
void DiarioAnotaDesfecho(Desfecho desfecho);
void DiarioAnotaColeta(const FatosDaColeta& fatos);
void DiarioAnotaEnvio(const FatosDoEnvio& fatos);
void DiarioAnotaLigacao(const FatosDaLigacao& fatos);

/// Writes the end line with exit status `status` and, for an error report, its text: as shown,
/// or as `relato` gives it without what the box shows of a person's records. Only the first call
/// of a run writes; later ones do nothing. Nothing when no start was registered (a test that runs
/// a window alone).
void DiarioRegistraFim(int status, const QString& relato = {});

/// Sets how the catalogue number of a report's first piece is found (the translation sets it:
/// the platform knows no catalogue); none: the field stays empty.
void DefineNumeradorDoDiario(std::function<int(const QString& relato)> numerador);

/// Forgets the run: the next start begins a new one. For tests that run several in one process.
void DiarioEsqueceExecucao();
