#pragma once
// The collection run, apart from any window: it downloads every clocking record of the terminal
// batch by batch into the export file, decides when the download is complete and when the terminal
// may erase what was written, and says what a failure ends with. The collection window is its view
// (the progress bar, the cancel flag, the moments the window may handle its events) and the
// settings window its link to the terminal.

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>

#include "collection/arquivodeexportacao.h"
#include "collection/momentodabatida.h"
#include "journal/diario.h"

class LigacaoAoTerminal;

/// What the run shows and asks of its window while it goes.
class VistaDaColeta {
public:
    /// A poll reported `total` records (above 0) in the terminal.
    virtual void MostraTotal(qint32 total) = 0;
    /// The run has written `gravados` records so far. Told before every event handling and at the
    /// end, not after every record.
    virtual void MostraGravados(qint32 gravados) = 0;
    /// Whether the operator asked the run to stop.
    virtual bool PararPedido() const = 0;
    /// Lets the window handle what is pending: clicks, repaints.
    virtual void ProcessaEventosDaJanela() = 0;

protected:
    ~VistaDaColeta() = default;
};

class ColetaDeBatidas {
public:
    /// How often the run lets the window handle its events. Handling events and repainting cost
    /// far more than a record, and the operator sees no more often than once a display frame; the
    /// clock itself costs about a record, so within a batch it is read once per
    /// `registrosEntreRelogios` records. Zero and one: after every record and every poll.
    struct Ritmo {
        qint64 quadroMs = 16;
        qint32 registrosEntreRelogios = 64;
    };

    ColetaDeBatidas(VistaDaColeta& vista, LigacaoAoTerminal& ligacao, Ritmo ritmo);
    ColetaDeBatidas(VistaDaColeta& vista, LigacaoAoTerminal& ligacao)
        : ColetaDeBatidas(vista, ligacao, Ritmo{}) {}

    /// One run of terminal `terminal` into the export file `arquivo`. Nothing when it ended as a
    /// run should: complete (the terminal then asked to erase) or cut short (failed start, failed
    /// poll, cancel; nothing erased). Otherwise the report for the operator, in the chosen
    /// language, of what failed: the export file could not be opened or its lock had (the
    /// terminal is then not touched), written, or another program changed it during the run; a
    /// record's date could not be read; the terminal number does not fit a line; the download
    /// ended with fewer records than the terminal announced; the terminal library itself failed
    /// (FalhaDaBibliotecaTc400). The lines written stay whole, the file is closed and the link
    /// released, and nothing is erased, but for a library that failed during the clear request
    /// itself: every line is then on disk, and the report says the terminal may not have erased.
    std::optional<QString> RecebeBatidas(const QString& arquivo, qint32 terminal);

    /// How the last run ended, for the journal: ok (complete, the erase confirmed),
    /// apagar-nao-confirmado (complete, the library did not confirm the erase), sem-resposta
    /// (failed start or poll), cancelada (the operator), or the kind of its report.
    ::Desfecho DesfechoDaColeta() const { return desfecho_; }
    /// What the last run did: records received from the terminal, lines written, whether the
    /// terminal was asked to erase, the terminal's announced total, the library's answer to the
    /// erase request.
    FatosDaColeta FatosDaExecucao() const {
        return {recebidos_, gravados_, apagarPedido_, totalInformado_, respostaDoApagar_};
    }

    /// The last run's report as the journal keeps it, when it differs from the operator's: without
    /// the record a person clocked. Empty: the same as the report.
    QString RelatoParaODiario() const { return paraODiario_; }

private:
    enum class FimDaBaixa { Completo, Interrompido, Falhou };

    /// Polls until the download ends; what ended it.
    FimDaBaixa Baixa();
    /// Writes the records of one batch, from `ponteiro` on. False when the run must stop after
    /// the record just written (the operator asked, or a record failed).
    bool RecebeLote(std::uintptr_t ponteiro, qint32 quantidade);
    /// Adds the line of one clocking to the export file. False, the failure noted, when it cannot.
    bool GravaBatida(qint32 pessoa, const MomentoDaBatida& momento, char marcador);
    /// Notes the failure that stops the run and its kind, and the report for the journal when the
    /// operator's tells of a person's record.
    void Falha(const QString& falha, ::Desfecho desfecho, const QString& paraODiario = {});
    void ProcessaEventosACadaQuadro();
    /// Whether a poll announced more records than the run wrote: the terminal then keeps them
    /// all. Fewer announced than delivered is no reason to keep them: every one delivered is in
    /// the file, and a terminal that always under-counts would otherwise fill up and hand its
    /// records to every later import again.
    bool FaltouEntregar() const;
    /// The end of a failed run: the lines written are closed in the file, the link released, and
    /// the report of `falha` (with the closing's own failure, when it adds one) returned.
    QString Interrompe(const QString& falha);

    VistaDaColeta& vista_;
    LigacaoAoTerminal& ligacao_;
    const Ritmo ritmo_;
    QString caminho_;
    qint32 terminal_ = 0;
    ArquivoDeExportacao arquivo_;
    QElapsedTimer desdeOsUltimosEventos_;
    qint32 gravados_ = 0;
    qint32 recebidos_ = 0;
    bool apagarPedido_ = false;
    std::optional<qint32> respostaDoApagar_;
    ::Desfecho desfecho_ = ::Desfecho::Ok;
    qint32 totalInformado_ = 0;  // the last total above 0 that a poll reported
    std::optional<QString> falha_;
    QString paraODiario_;
};
