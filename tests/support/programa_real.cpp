/*
 * Runs the real executable as a separate process against simulated terminals and gathers what it
 * leaves behind. ProgramaReal builds the folder, IniciaTerminal starts a simulator and writes its
 * settings, and Executa starts the program with that simulator's port, so a terminal must be
 * started before the program is run for it. Afterwards the export file, the log, the simulator's
 * store and its command list are read back for comparison. ServidorX supplies a display for runs
 * that end in a message box, which has to be answered by a key press.
 */
#include "programa_real.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <fstream>
#include <map>

namespace teste {

// Turns a line of the simulator's store into the export line expected for it, without the line
// end. For terminal 12, "7;2024-03-05 08:09" becomes 7 padded to 20 digits, then
// "05/03/202408:09E0000000012": 20 + 10 + 5 + 1 + 10 = 46 characters.
std::string LinhaDoArmazem(const std::string& registro, int terminal) {
    const auto separador = registro.find(';');
    const std::string texto = registro.substr(separador + 1);
    char linha[64];
    std::snprintf(linha, sizeof linha, "%020d%s/%s/%s%sE%010d",
                  std::stoi(registro.substr(0, separador)), texto.substr(8, 2).c_str(),
                  texto.substr(5, 2).c_str(), texto.substr(0, 4).c_str(),
                  texto.substr(11, 5).c_str(), terminal);
    return linha;
}

// Cuts the bytes into fixed blocks of 48, the 46 characters of a line plus CR LF. A torn or
// missing piece makes its block fail the pattern, as does a short block at the end. Empty input is
// valid and gives no lines; on failure, linhas keeps the lines before the bad one.
bool LinhasInteiras(const QByteArray& bytes, std::vector<std::string>* linhas, std::string* erro) {
    static const QRegularExpression forma(QStringLiteral(
        "^[0-9-]{20}[0-3][0-9]/[01][0-9]/[0-9]{4}[0-2][0-9]:[0-5][0-9]E[0-9]{10}\r\n$"));
    constexpr qsizetype kBytesDaLinha = 48;
    linhas->clear();
    for (qsizetype inicio = 0; inicio < bytes.size(); inicio += kBytesDaLinha) {
        const QByteArray linha = bytes.mid(inicio, kBytesDaLinha);
        if (!forma.match(QString::fromLatin1(linha)).hasMatch()) {
            *erro = "no whole export line at byte " + std::to_string(inicio) + ": \"" +
                    linha.toStdString() + "\"";
            return false;
        }
        linhas->push_back(linha.left(46).toStdString());
    }
    return true;
}

// Checks that each terminal from 1 to terminais had exactly one run, logged as "inicio" then "fim"
// with result "ok", and returns the "fim" rows. Events are grouped by run, field 1, because rows
// of programs running at once may interleave.
std::vector<std::vector<std::string>> ConfereUmaExecucaoPorTerminal(
    const std::vector<std::vector<std::string>>& diario, int terminais) {
    std::map<std::string, std::vector<std::string>> eventos;  // per run: its events
    std::map<std::string, int> execucoes;                     // per terminal: its runs
    std::vector<std::vector<std::string>> fins;
    for (const auto& campos : diario) {
        EXPECT_EQ(campos.size(), 21u);
        // Field 6 is the highest one read below, so a shorter row, already reported, is skipped
        // rather than indexed past its end.
        if (campos.size() < 7) continue;
        eventos[campos[1]].push_back(campos[2]);
        if (campos[2] == "inicio") ++execucoes[campos[3]];
        if (campos[2] == "fim") {
            EXPECT_EQ(campos[6], "ok") << campos[3];
            fins.push_back(campos);
        }
    }
    EXPECT_EQ(eventos.size(), std::size_t(terminais));
    for (const auto& [execucao, seus] : eventos) {
        EXPECT_EQ(seus, (std::vector<std::string>{"inicio", "fim"})) << execucao;
    }
    for (int numero = 1; numero <= terminais; ++numero) {
        // A terminal that never started gets a count of 0 from the map and fails here.
        EXPECT_EQ(execucoes[std::to_string(numero)], 1) << "terminal " << numero;
    }
    return fins;
}

// With a shared display servidor_ was never started, and both calls then do nothing.
ServidorX::~ServidorX() {
    servidor_.terminate();
    servidor_.waitForFinished(5000);
}

// Uses the display named in the file that COMUNICADOR_TELA_DOS_TESTES points to, when that
// variable is set; otherwise starts a server of its own. The shared file must begin with a colon
// and the number, such as ":99", while Xvfb prints the bare "99" and the colon is added here.
bool ServidorX::Inicia(std::string* erro) {
    const QString compartilhada = qEnvironmentVariable("COMUNICADOR_TELA_DOS_TESTES");
    if (!compartilhada.isEmpty()) {
        QFile arquivo(compartilhada);
        if (arquivo.open(QIODevice::ReadOnly)) {
            tela_ = QString::fromLatin1(arquivo.readLine()).trimmed();
        }
        if (!tela_.startsWith(u':')) {
            *erro = "no display in " + compartilhada.toStdString() +
                    " (the test program's X server did not start)";
            return false;
        }
        return true;
    }
    // -displayfd: the server takes a free display and writes its number.
    servidor_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!servidor_.waitForStarted()) {
        *erro = "Xvfb did not start: " + servidor_.errorString().toStdString();
        return false;
    }
    // Waits for a whole line, since part of a number would name another display. The loop also
    // ends when 15 seconds bring nothing or the server dies, which leaves the number empty.
    while (!servidor_.canReadLine() && servidor_.waitForReadyRead(15'000)) {
    }
    const QByteArray numero = servidor_.readLine().trimmed();
    if (numero.isEmpty()) {
        *erro = "Xvfb gave no display number";
        return false;
    }
    tela_ = ":" + QString::fromLatin1(numero);
    return true;
}

bool ServidorX::RespondeCaixa(QProcess& programa) const {
    auto ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("DISPLAY", tela_);
    const QString pid = QString::number(programa.processId());
    QElapsedTimer espera;
    espera.start();
    // A key pressed while the box is still being mapped gets lost: press again until it works.
    while (espera.elapsed() < 30'000) {
        QProcess tecla;
        tecla.setProcessEnvironment(ambiente);
        tecla.start(QStringLiteral(RESPONDE_CAIXA), {pid, "Comunicador"});
        tecla.waitForFinished(15'000);
        // A key reported as sent gets a full second to end the program; a failed attempt is
        // repeated after a tenth of that. The 30 seconds are checked between attempts, so the last
        // one may run past them.
        if (programa.waitForFinished(tecla.exitCode() == 0 ? 1000 : 100)) return true;
    }
    return false;
}

void ProgramaReal::SetUp() {
    ASSERT_TRUE(raiz_.isValid());
    ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
    app_ = raiz_.filePath("app") + "/";
    // A copy: the program takes the folder of its own executable as the program folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(COMUNICADOR_EXECUTAVEL), app_ + "comunicador"));
    ASSERT_TRUE(QFile::link(QStringLiteral(TC400_BIBLIOTECA), app_ + "libtc400.so"));
}

void ProgramaReal::PoePonteNaPasta() {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TC400_PONTE_EXECUTAVEL), app_ + "tc400-ponte"));
}

// Starting the same number again replaces its simulator, and a reference returned earlier then
// dangles. The settings file name pads the number to three digits: terminal 12 gets config012.ini.
teste::Simulador& ProgramaReal::IniciaTerminal(int numero, int registros,
                                               const std::vector<std::string>& opcoes) {
    auto& terminal = terminais_[numero];
    terminal = std::make_unique<teste::Simulador>();
    std::vector<std::string> argumentos{
        "--number",   std::to_string(numero),       "--listen", "127.0.0.1:0",
        "--generate", std::to_string(registros),    "--seed",   std::to_string(numero),
        "--store",    Armazem(numero).toStdString()};
    argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
    std::string erro;
    EXPECT_TRUE(terminal->Inicia(argumentos, &erro)) << erro;
    QFile configs(app_ + QStringLiteral("config%1.ini").arg(numero, 3, 10, QLatin1Char('0')));
    EXPECT_TRUE(configs.open(QIODevice::WriteOnly));
    configs.write(" 0 \r\n127.0.0.1\r\n\r\n");
    return *terminal;
}

// The terminal must already be started, or at() throws. Entries of ambiente are inserted after the
// defaults and so override them; each is split at its first equals sign, so a value may contain
// others.
std::unique_ptr<QProcess> ProgramaReal::Executa(int numero, const QStringList& ambiente,
                                                const QStringList& antes) {
    auto variaveis = QProcessEnvironment::systemEnvironment();
    variaveis.insert("QT_QPA_PLATFORM", "offscreen");
    variaveis.insert("TC400_PORT", QString::number(terminais_.at(numero)->Porta()));
    for (const QString& variavel : ambiente) {
        const auto igual = variavel.indexOf(u'=');
        variaveis.insert(variavel.left(igual), variavel.mid(igual + 1));
    }
    auto programa = std::make_unique<QProcess>();
    programa->setProcessEnvironment(variaveis);
    // With antes, its first word is the program to start and the rest go before the real command
    // line. ComLimiteDeTamanho(1024) gives sh, -c, the script and "2": the script sees 2 as $0 and
    // the program with its arguments as "$@".
    QStringList argumentos = antes.mid(1);
    argumentos << app_ + "comunicador" << QString::number(numero) << "COL";
    programa->start(antes.isEmpty() ? app_ + "comunicador" : antes[0],
                    antes.isEmpty() ? QStringList{QString::number(numero), "COL"} : argumentos);
    EXPECT_TRUE(programa->waitForStarted()) << programa->errorString().toStdString();
    return programa;
}

void ProgramaReal::ExecutaAteOFim(int numero, const QStringList& ambiente, int limiteMs) {
    auto programa = Executa(numero, ambiente);
    // On a timeout the assertion returns, and destroying the QProcess kills the program.
    ASSERT_TRUE(programa->waitForFinished(limiteMs)) << "the program did not end";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();
}

QByteArray ProgramaReal::ExecutaAteORelato(int numero, const ServidorX& servidorX,
                                           const QStringList& ambiente) {
    // The caller's ambiente comes last, so it can still override the platform and the display.
    auto programa = Executa(
        numero, QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela()} + ambiente);
    return RelatoDe(*programa, servidorX);
}

// Collects standard error until a complete line starting with "comunicador: " appears, the program
// ends or two minutes pass. Then it answers the box and expects exit code 1.
QByteArray ProgramaReal::RelatoDe(QProcess& programa, const ServidorX& servidorX) {
    // The report's line comes out before its box is shown.
    QByteArray erros;
    QByteArray relato;
    QElapsedTimer espera;
    espera.start();
    // Woken by what comes on standard error, not after a second of nothing on standard output.
    programa.setReadChannel(QProcess::StandardError);
    while (relato.isEmpty() && programa.state() == QProcess::Running &&
           espera.elapsed() < 120'000) {
        programa.waitForReadyRead(1000);
        // Output can arrive in pieces that split a line, so it is accumulated and searched again
        // from the start each time.
        erros += programa.readAllStandardError();
        for (const QByteArray& linha : erros.split('\n')) {
            // Only whole lines: the last piece may still be growing.
            if (linha.startsWith("comunicador: ") && erros.contains(linha + '\n')) relato = linha;
        }
    }
    EXPECT_FALSE(relato.isEmpty()) << "no report; standard error: " << erros.toStdString();
    // This function returns a value, so a fatal assertion cannot be used; without a report the
    // program is killed and the empty result returned.
    if (relato.isEmpty()) {
        programa.kill();
        programa.waitForFinished();
        return relato;
    }
    EXPECT_EQ(programa.state(), QProcess::Running) << "no box waited for the operator";
    EXPECT_TRUE(servidorX.RespondeCaixa(programa)) << "the program did not end on the box";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 1);
    return relato;
}

bool ProgramaReal::TemServidorX() { return !QStandardPaths::findExecutable("Xvfb").isEmpty(); }

QString ProgramaReal::Armazem(int numero) const {
    return raiz_.filePath(QStringLiteral("terminal%1.txt").arg(numero));
}

std::vector<std::string> ProgramaReal::RegistrosNoTerminal(int numero) const {
    return teste::LeLinhas(Armazem(numero).toStdString());
}

// The store is read at the moment of the call, so the result describes what it holds then, in the
// store's order.
std::vector<std::string> ProgramaReal::LinhasEsperadas(int numero) const {
    std::vector<std::string> linhas;
    for (const auto& registro : RegistrosNoTerminal(numero)) {
        linhas.push_back(LinhaDoArmazem(registro, numero));
    }
    return linhas;
}

// A missing file and an empty one both give empty bytes.
QByteArray ProgramaReal::BytesDosRegistros() const {
    QFile arquivo(Registros());
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// Reads the log as rows of tab-separated fields, "comunicador.log.1" before "comunicador.log",
// leaving out heading rows, whose first field is "momento". A missing or empty file is skipped,
// but one holding just the byte order mark fails as ending inside a line.
bool ProgramaReal::LinhasDoDiario(std::vector<std::vector<std::string>>* linhas,
                                  std::string* erro) const {
    linhas->clear();
    for (const char* nome : {"comunicador.log.1", "comunicador.log"}) {
        QFile arquivo(app_ + nome);
        if (!arquivo.open(QIODevice::ReadOnly)) continue;
        QByteArray bytes = arquivo.readAll();
        if (bytes.isEmpty()) continue;
        // The byte order mark that starts the file, for spreadsheets.
        if (!bytes.startsWith("\xEF\xBB\xBF")) {
            *erro = std::string(nome) + " does not start with its byte order mark";
            return false;
        }
        bytes.remove(0, 3);
        if (!bytes.endsWith("\r\n")) {
            *erro = std::string(nome) + " ends inside a line";
            return false;
        }
        // Dropping the final LF keeps split from yielding an empty last piece: "a\r\nb\r\n" gives
        // "a\r" and "b\r". Each piece must then end in its one CR, so a lone LF or a stray CR is
        // reported.
        for (const QByteArray& linha : bytes.chopped(1).split('\n')) {
            if (!linha.endsWith('\r') || linha.chopped(1).contains('\r')) {
                *erro = std::string(nome) + " has a broken line: " + linha.toStdString();
                return false;
            }
            std::vector<std::string> campos;
            for (const QByteArray& campo : linha.chopped(1).split('\t')) {
                campos.push_back(campo.toStdString());
            }
            if (campos.front() != "momento") linhas->push_back(std::move(campos));
        }
    }
    return true;
}

std::vector<std::string> ProgramaReal::Comandos(int numero, const std::string& prefixo) const {
    std::vector<std::string> comandos;
    for (const auto& comando : terminais_.at(numero)->Comandos()) {
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        if (comando.rfind(prefixo, 0) == 0) comandos.push_back(comando);
    }
    return comandos;
}

// The program may have ended before the simulator's record of the command is seen, hence the wait.
// Its result is not checked: if no clear came, the list is empty.
std::vector<std::string> ProgramaReal::ApagamentosRegistrados(int numero) const {
    terminais_.at(numero)->EsperaComando("clear", std::chrono::seconds(10));
    return Comandos(numero, "clear");
}

// Returns the first process found whose parent is pai, or 0 when there is none.
qint64 ProgramaReal::Filho(qint64 pai) {
    for (const QString& nome : QDir("/proc").entryList(QDir::Dirs)) {
        std::ifstream estado(("/proc/" + nome + "/stat").toStdString());
        std::string pid, comando, situacao;
        qint64 ppid = 0;
        // "pid (command) state ppid ...": the command holds no blank for our processes.
        if (estado >> pid >> comando >> situacao >> ppid && ppid == pai) {
            return std::stoll(pid);
        }
    }
    return 0;
}

bool ProgramaReal::EmExecucao(qint64 pid) {
    std::ifstream estado("/proc/" + std::to_string(pid) + "/stat");
    std::string numero, comando, situacao;
    // A process that ended but was not yet reaped by its parent still has its stat file, in state
    // Z, and counts as ended. A file that cannot be read gives false too.
    return estado >> numero >> comando >> situacao && situacao != "Z" && situacao != "X";
}

}  // namespace teste
