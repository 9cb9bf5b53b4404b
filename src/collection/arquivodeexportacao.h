#pragma once
// The export file registros.txt as the collection writes it: appended to, whole lines only, on
// disk before the terminal is asked to erase what the lines hold.
//
// The main application may collect from several terminals at once into the same file, so the
// file is opened for appending at the system level (every write lands at the end of the file as
// it is at that moment) and lines go out only in writes of whole lines: lines of parallel runs
// never interleave or tear. What differs between systems lives in ArquivoDeAcrescimo.

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "collection/linhadeexportacao.h"
#include "platform/arquivodeacrescimo.h"

class ArquivoDeExportacao {
public:
    /// Lines that wait in memory before they go to the file in one write.
    static constexpr std::size_t kLinhasPorEscrita = 1024;
    /// How long a write waits for the lock through which parallel runs take turns. A run holds it
    /// for one write of kLinhasPorEscrita lines, or its closing flush; longer means a reader
    /// holds it (or a run that hangs), and the run must not freeze with its window.
    static constexpr int kEsperaPelaTravaMs = 5000;
    /// The wait a file takes when it is made: kEsperaPelaTravaMs, unless a test asked for a
    /// shorter one, in process with DefineEsperaPadraoPelaTrava or, for the real program, with
    /// COMUNICADOR_ESPERA_DA_TRAVA_MS (whole milliseconds, 0 to kEsperaPelaTravaMs; anything else
    /// is ignored).
    static int EsperaPadraoPelaTrava();
    /// For tests: the wait of the files made from now on (clamped as the variable is); a negative
    /// value puts back the default.
    static void DefineEsperaPadraoPelaTrava(int ms);

    /// What made the last failed call fail, for the report's advice.
    enum class Falha {
        Nenhuma,
        Sistema,       // the system refused (no such folder, disk full, no rights, ...)
        TravaOcupada,  // another program held the lock past the wait
        ArquivoMudou,  // another program took the file away or changed what this run wrote
        // a write failed, and the piece of a line it left at the end of the file could not be
        // cut away
        LinhaIncompleta,
    };

    ArquivoDeExportacao();
    /// Closes a file still open; lines still waiting are dropped, as no one could hear of a
    /// failure to write them. The collection always closes with Fecha.
    ~ArquivoDeExportacao() = default;
    ArquivoDeExportacao(const ArquivoDeExportacao&) = delete;
    ArquivoDeExportacao& operator=(const ArquivoDeExportacao&) = delete;

    /// Opens `caminho` for appending: created when missing, its lines left as they are. False,
    /// with `*erro` holding the system's reason, when it cannot be opened or the lock through
    /// which parallel runs take turns cannot be taken on it.
    bool Abre(const QString& caminho, QString* erro);

    bool Aberto() const { return arquivo_.Aberto(); }

    /// Called over and over while a write waits for the lock, so the window stays alive.
    void AoEsperarPelaTrava(std::function<void()> aoEsperar) { aoEsperar_ = std::move(aoEsperar); }
    /// For tests: a shorter wait than kEsperaPelaTravaMs.
    void DefineEsperaPelaTrava(int ms) { esperaPelaTravaMs_ = ms; }

    Falha UltimaFalha() const { return falha_; }

    /// Adds one line. Lines wait in memory and go to the file together, in one write of whole
    /// lines, once kLinhasPorEscrita of them wait, and at Fecha. False, with `*erro` holding the
    /// system's reason, when that write failed; the file then takes no more lines, and ends as it
    /// did before the write (whole lines only), but when even that cut failed (LinhaIncompleta,
    /// `*erro` says so too).
    bool Acrescenta(const LinhaDeExportacao& linha, QString* erro);

    /// Writes the lines that wait, has the system put the file on disk, checks that its name
    /// still leads to it and that every byte this run wrote is still where it was written, and
    /// closes it. False, with `*erro` holding the reason, when any step failed (or an earlier
    /// write had), or when another program deleted, renamed, replaced, emptied or rewrote the
    /// file meanwhile; the file is closed either way. True at once when it is not open.
    bool Fecha(QString* erro);

private:
    // Where one write landed and a digest of what it wrote: enough to tell, at the end, whether
    // another program emptied or rewrote the file in place (which keeps its identity).
    struct Trecho {
        qint64 inicio;
        qint64 tamanho;
        std::size_t resumo;
    };

    /// Takes the lock, waiting for it at most esperaPelaTravaMs_ while the window lives.
    bool Trava(QString* erro);
    bool EscreveOQueEspera(QString* erro);
    /// The writing itself; the lock is held.
    bool EscreveSobATrava(QString* erro);
    bool AindaNoNome(QString* erro);
    bool IntactoNoArquivo(QString* erro);
    /// Notes a failure of kind `falha` (its reason already in `*erro`); false, for the caller.
    bool Falhou(Falha falha, const QString& erro);
    /// Ends the line a killed run left unfinished at the end of the file, if there is one.
    bool TerminaLinhaRasgada(QString* erro);
    /// Writes all `tamanho` bytes at fim_; false, remembering why, when the system refuses, the
    /// file cut back to fim_.
    bool Escreve(const char* bytes, std::size_t tamanho, QString* erro);

    ArquivoDeAcrescimo arquivo_;
    QString motivoDaFalha_;  // the reason of the write that failed; empty while none has
    Falha falha_ = Falha::Nenhuma;
    std::unique_ptr<char[]> espera_;
    std::size_t bytesEmEspera_ = 0;
    std::vector<Trecho> escritos_;
    qint64 fim_ = 0;  // where the next write under the lock lands
    std::function<void()> aoEsperar_;
    int esperaPelaTravaMs_ = EsperaPadraoPelaTrava();
};
