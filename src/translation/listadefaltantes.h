#pragma once
// The missing-text list korvalen-trad.txt in the program folder: the texts that the catalogue
// lacks, one line per window name and text ("frmCONFIG;IP", ";Faltou parâmetros"), for the
// translators. Windows-1252 with CR LF; only ever appended to; never used for translating.

#include <QList>
#include <QString>
#include <functional>

/// The list's path: CaminhoApp + "korvalen-trad.txt".
QString CaminhoDaListaDeFaltantes();

/// Appends the line `janela` + ";" + `texto` unless a line equal to it, ignoring letter case, is
/// already there (the file is created when missing). The file is opened and closed within the
/// call; the look and the append are made under the lock that parallel runs take turns through.
/// False when the list could not be opened, locked, read or written; then nothing was appended
/// (an unreadable list is not written to, so no line can end up there twice).
///
/// Best effort, and never a delay for the run: a line this process already recorded or found is
/// not looked for again; a list held by another program is not waited for (its lock at most half a
/// second, once per run; a handle that shares no writing not at all); a list past 1 MiB is left
/// alone.
bool RegistraTextoFaltante(const QString& janela, const QString& texto);

/// A missing text met while translating, with the name of its window.
struct TextoFaltante {
    QString janela;
    QString texto;

    bool operator==(const TextoFaltante&) const = default;
};

/// Runs `traducao` and gives back, in the order met, the texts it found missing on this thread,
/// which are then not recorded yet: a window translated before another whose texts must come first
/// in the list records its own afterwards, with RegistraTextosFaltantes. Not nested.
QList<TextoFaltante> RetemTextosFaltantes(const std::function<void()>& traducao);

/// Records `textos` in their order, as RegistraTextoFaltante does each.
void RegistraTextosFaltantes(const QList<TextoFaltante>& textos);

/// Test seam: forgets what this process recorded or found busy, as a new run would start.
void EsqueceTextosFaltantesDaExecucao();
