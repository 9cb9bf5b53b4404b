#pragma once
// The per-terminal settings file: how one terminal is reached. Three lines in the ANSI code page
// (Windows-1252, CR LF): the connection type written as " 0 " or " 1 ", the IP address text and
// the COM port text, both kept as typed. The settings window alone reads and writes it; these are
// the plain functions it moves its values to and from.

#include <QString>
#include <QtGlobal>
#include <optional>

/// The connection types, in the order of the settings window's list.
enum TipoDeConexao : qint16 { TipoTcpIp = 0, TipoSerial = 1 };

/// The three values of a terminal's settings. A terminal without a settings file has these.
struct Configuracoes {
    qint16 tipo = TipoTcpIp;
    QString ip;
    QString porta;

    bool operator==(const Configuracoes&) const = default;
};

/// The settings file of terminal `numEquipamento`: CaminhoApp + "config" + the number in at
/// least three digits + ".ini" (config007.ini, config1234.ini, config-007.ini).
QString ArquivoDeConfigs(qint32 numEquipamento);

/// What reading a settings file gave.
struct LeituraDeConfigs {
    enum Estado { Lido, SemArquivo, Falhou } estado = SemArquivo;
    /// The settings read (defaults unless `estado` is Lido).
    Configuracoes valores;
    /// Why the file could not be read, for the operator (only when `estado` is Falhou).
    QString erro;
};

/// Reads the settings file at `caminho`. A missing file gives SemArquivo and the defaults. The
/// reader takes any content, so the window always opens and the operator can save good settings:
/// the type is the number line 1 begins with (blanks ignored, rounded half to even) when that is
/// 0 or 1, and TCP-IP for anything else (no number, garbage, 2, -1, beyond 32 bits); lines 2 and 3
/// are taken whole, untrimmed, and a missing line reads as empty. Only the file's first MiB is
/// read, whatever its size. Falhou only when the file exists but cannot be read.
LeituraDeConfigs LerConfigs(const QString& caminho);

/// The first line as written for `tipo`: a blank (the place of a sign, or the minus sign itself),
/// the digits, a blank: " 0 ", " 1 ".
QString LinhaDoTipo(qint16 tipo);

/// Writes `valores` as the settings file at `caminho`, always all three lines. The new file takes
/// the old one's place only once it is wholly written (a temporary file beside it, then renamed),
/// so a failure leaves the old settings as they were. False when it cannot be written; `erro` then
/// holds a text for the operator, in the chosen language, naming the file and what to check.
bool GravaConfigs(const QString& caminho, const Configuracoes& valores, QString* erro);

/// The COM port number a port text registers: the number the text begins with (blanks, tabs and
/// line feeds ignored anywhere, so "1 2" is 12; no number is 0), rounded to the nearest whole
/// number, a half going to the even neighbour ("2.5" is 2, "3.5" is 4). No value when that lies
/// outside the 32-bit signed range.
std::optional<qint32> NumeroDaPorta(const QString& textoDaPorta);
