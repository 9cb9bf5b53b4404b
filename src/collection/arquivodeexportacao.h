#pragma once
// The export file registros.txt as the collection writes it: appended to, whole lines only, on
// disk before the terminal is asked to erase what the lines hold.
//
// The main application may collect from several terminals at once into the same file, so the
// file is opened for appending at the system level (every write lands at the end of the file as
// it is at that moment) and lines go out only in writes of whole lines: lines of parallel runs
// never interleave or tear. What differs between systems lives in ArquivoDeAcrescimo.

#include <QString>
#include <cstddef>
#include <memory>

#include "platform/arquivodeacrescimo.h"
#include "collection/linhadeexportacao.h"

class ArquivoDeExportacao {
public:
    /// Lines that wait in memory before they go to the file in one write.
    static constexpr std::size_t kLinhasPorEscrita = 1024;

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

    /// Adds one line. Lines wait in memory and go to the file together, in one write of whole
    /// lines, once kLinhasPorEscrita of them wait, and at Fecha. False, with `*erro` holding the
    /// system's reason, when that write failed; the file then takes no more lines.
    bool Acrescenta(const LinhaDeExportacao& linha, QString* erro);

    /// Writes the lines that wait, has the system put the file on disk, checks that its name
    /// still leads to it, and closes it. False, with `*erro` holding the reason, when any step
    /// failed (or an earlier write had), or when another program deleted, renamed or replaced the
    /// file meanwhile; the file is closed either way. True at once when it is not open.
    bool Fecha(QString* erro);

private:
    bool EscreveOQueEspera(QString* erro);
    bool AindaNoNome(QString* erro);
    /// Ends the line a killed run left unfinished at the end of the file, if there is one.
    bool TerminaLinhaRasgada(QString* erro);
    /// Writes all `tamanho` bytes; false, remembering why, when the system refuses.
    bool Escreve(const char* bytes, std::size_t tamanho, QString* erro);

    ArquivoDeAcrescimo arquivo_;
    QString motivoDaFalha_;  // the reason of the write that failed; empty while none has
    std::unique_ptr<char[]> espera_;
    std::size_t bytesEmEspera_ = 0;
};
