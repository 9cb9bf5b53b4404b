#pragma once
// The real program, run as the main application runs it (`comunicador N COL`), from a program
// folder of its own with the terminal library beside it, against simulated terminals that keep
// their records in files the test reads. Window tests stay in process; these need a process of
// their own because what they prove is about the process: killed, cut off, run twenty at once.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "simulador.h"

namespace teste {

/// The export line (46 characters, no line end) of a record the simulator keeps as
/// "person;yyyy-mm-dd hh:mm:ss", collected from terminal `terminal`.
std::string LinhaDoArmazem(const std::string& registro, int terminal);

/// The export file's bytes cut into lines. False, with `*erro` saying where, when any line is not
/// a whole export line (46 characters of the line's form and CR LF) or the file ends inside one.
bool LinhasInteiras(const QByteArray& bytes, std::vector<std::string>* linhas, std::string* erro);

/// An X server (Xvfb), so that an error report's box can be answered as an operator answers it.
/// Under the offscreen platform the box would wait forever. Under CTest the tests of one test
/// program share the server it started for them (COMUNICADOR_TELA_DOS_TESTES names the file that
/// tells its display, see tela_dos_testes.sh); run by hand, a test starts one of its own.
class ServidorX {
public:
    ~ServidorX();
    bool Inicia(std::string* erro);
    QString Tela() const { return tela_; }
    /// Presses Enter on the message box (caption "Comunicador") of `programa`, and of no other
    /// program on the server (responde_caixa.cpp), until `programa` ends. False when it has not
    /// ended within 30 s.
    bool RespondeCaixa(QProcess& programa) const;

private:
    QProcess servidor_;
    QString tela_;
};

/// Checks a journal of one run per terminal, terminals 1 to `terminais`: every line whole (21
/// fields), each run a start and then its end, each end `ok`. The end lines, for more checks.
std::vector<std::vector<std::string>> ConfereUmaExecucaoPorTerminal(
    const std::vector<std::vector<std::string>>& diario, int terminais);

class ProgramaReal : public ::testing::Test {
protected:
    void SetUp() override;

    /// Starts terminal `numero` holding `registros` generated records (the same for the same
    /// number), with the extra simulator flags `opcoes`, and saves settings that reach it by
    /// TCP-IP.
    teste::Simulador& IniciaTerminal(int numero, int registros,
                                     const std::vector<std::string>& opcoes = {});

    /// Puts a copy of this build's bridge in the program folder (the bridge loads the library of
    /// its own folder).
    void PoePonteNaPasta();

    /// `comunicador numero COL` on the offscreen platform, with `ambiente` added to this
    /// process's environment; `antes` is put before the program (a wrapper such as unshare).
    std::unique_ptr<QProcess> Executa(int numero, const QStringList& ambiente = {},
                                      const QStringList& antes = {});

    /// Runs to its end (hang guard of `limiteMs`) and expects a normal end with status 0.
    void ExecutaAteOFim(int numero, const QStringList& ambiente = {}, int limiteMs = 120'000);

    /// Runs `comunicador numero COL` on the X server `servidorX`, with `ambiente` added, until its
    /// error report (RelatoDe).
    QByteArray ExecutaAteORelato(int numero, const ServidorX& servidorX,
                                 const QStringList& ambiente = {});
    /// Waits for the error report of `programa`, started on `servidorX` (QT_QPA_PLATFORM=xcb and
    /// its DISPLAY), and presses Enter on the box as the operator would. The report's line on
    /// standard error; empty when the program ended without one. Expects the box to hold the
    /// program until answered, and a normal end with status 1 after it.
    static QByteArray RelatoDe(QProcess& programa, const ServidorX& servidorX);
    /// Whether this machine has what ServidorX needs to answer a report (Xvfb).
    static bool TemServidorX();

    /// What terminal `numero` still holds, as "person;date" lines.
    std::vector<std::string> RegistrosNoTerminal(int numero) const;
    /// The export lines of everything terminal `numero` holds now, in its order.
    std::vector<std::string> LinhasEsperadas(int numero) const;

    QString Armazem(int numero) const;
    QString Registros() const { return app_ + "registros.txt"; }
    QByteArray BytesDosRegistros() const;
    /// The journal's lines, the rotated file's (comunicador.log.1) first, each cut into its fields
    /// at TAB, without the columns' names that start each file. False, with `*erro` saying where,
    /// when a file ends inside a line or a line holds a lone CR or LF.
    bool LinhasDoDiario(std::vector<std::vector<std::string>>* linhas, std::string* erro) const;
    /// The commands terminal `numero` served that start with `prefixo` ("clear", "connect").
    std::vector<std::string> Comandos(int numero, const std::string& prefixo) const;
    /// The erase commands of terminal `numero` once one has been read from its log. The terminal
    /// logs an erase before answering it, but its log is read by another thread, so a program
    /// that has already ended can be ahead of what this test has read.
    std::vector<std::string> ApagamentosRegistrados(int numero) const;

    /// The one process whose parent is `pai` (the program's bridge); 0 while there is none.
    static qint64 Filho(qint64 pai);
    /// Whether process `pid` is still running (a zombie waiting for its parent counts as ended).
    static bool EmExecucao(qint64 pid);

    QTemporaryDir raiz_;
    QString app_;  // the program folder, ending with "/"
    std::map<int, std::unique_ptr<teste::Simulador>> terminais_;
};

}  // namespace teste
