// A collection run that does not end as planned: the link cut anywhere in the download, the
// program killed, a terminal that stops answering. Whatever happens, the export file holds only
// whole lines of real records, the terminal keeps every record, and the next run collects them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>

#include "programa_real.h"

namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr int kTerminal = 12;

class ColetaInterrompida : public teste::ProgramaReal {
protected:
    /// The first run left `antes` (checked whole); the terminal must still hold every record and
    /// have erased nothing. A second, undisturbed run must then write every record after those
    /// lines and only then have the terminal erase them.
    void SegundaColetaLevaTudo(const std::vector<std::string>& esperadas,
                               const std::vector<std::string>& antes) {
        EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
        ASSERT_EQ(RegistrosNoTerminal(kTerminal).size(), esperadas.size());

        ExecutaAteOFim(kTerminal, ambiente_);

        std::vector<std::string> linhas;
        std::string erro;
        ASSERT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
        std::vector<std::string> tudo = antes;
        tudo.insert(tudo.end(), esperadas.begin(), esperadas.end());
        EXPECT_EQ(linhas, tudo);
        EXPECT_EQ(ApagamentosRegistrados(kTerminal),
                  std::vector<std::string>{"clear " + std::to_string(esperadas.size())});
        EXPECT_THAT(RegistrosNoTerminal(kTerminal), IsEmpty());
    }

    /// The export file's lines, which must all be whole and be the first records of the terminal
    /// in its order.
    std::vector<std::string> PrimeirasLinhas(const std::vector<std::string>& esperadas) {
        std::vector<std::string> linhas;
        std::string erro;
        EXPECT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
        EXPECT_LE(linhas.size(), esperadas.size());
        const std::vector<std::string> inicio(
            esperadas.begin(), esperadas.begin() + std::min(linhas.size(), esperadas.size()));
        EXPECT_EQ(linhas, inicio);
        return linhas;
    }

    QStringList ambiente_;  // for every run of the program
};

// The link is cut once, after N records went out (batches of 100): at the start, inside the
// first batch, on either side of a batch boundary, in the middle of a later one.
class CorteDaLigacao : public ColetaInterrompida, public ::testing::WithParamInterface<int> {};

TEST_P(CorteDaLigacao, SoLotesInteirosENadaSeApagaAteAColetaCompleta) {
    constexpr int kRegistros = 300;
    const int corte = GetParam();
    IniciaTerminal(kTerminal, kRegistros,
                   {"--batch", "100", "--fault", "drop-after=" + std::to_string(corte)});
    const auto esperadas = LinhasEsperadas(kTerminal);
    ASSERT_THAT(esperadas, SizeIs(kRegistros));

    // A cut download is no error for the program: it ends quietly, as the main application
    // expects, with what it safely took.
    ExecutaAteOFim(kTerminal);
    const auto antes = PrimeirasLinhas(esperadas);
    // Every batch that arrived whole before the cut is written; the one cut is not.
    EXPECT_EQ(int(antes.size()), corte / 100 * 100);

    SegundaColetaLevaTudo(esperadas, antes);
}

INSTANTIATE_TEST_SUITE_P(Pontos, CorteDaLigacao, ::testing::Values(0, 1, 99, 100, 101, 250),
                         [](const auto& info) { return "apos_" + std::to_string(info.param); });

// Killed without warning (the operator's task manager, a power cut of the process): no torn line
// is left, nothing was erased, and the next run completes.
enum class MomentoDoKill { DownloadComecado, PrimeirasLinhasGravadas };

void PrintTo(MomentoDoKill momento, std::ostream* saida) {
    *saida << (momento == MomentoDoKill::DownloadComecado ? "download_comecado"
                                                          : "primeiras_linhas_gravadas");
}

class ProgramaMorto : public ColetaInterrompida,
                      public ::testing::WithParamInterface<MomentoDoKill> {};

TEST_P(ProgramaMorto, ArquivoSoComLinhasInteirasETerminalIntacto) {
    constexpr int kRegistros = 4000;
    // A slow terminal: a batch every 30 ms, so the run lasts over a second after it starts.
    IniciaTerminal(kTerminal, kRegistros, {"--batch", "100", "--fault", "delay-ms=30"});
    const auto esperadas = LinhasEsperadas(kTerminal);

    auto programa = Executa(kTerminal);
    auto& terminal = *terminais_.at(kTerminal);
    ASSERT_TRUE(terminal.EsperaComando("download", std::chrono::seconds(30)));
    if (GetParam() == MomentoDoKill::PrimeirasLinhasGravadas) {
        QElapsedTimer espera;
        espera.start();
        while (QFileInfo(Registros()).size() == 0 && espera.elapsed() < 30'000 &&
               programa->state() == QProcess::Running) {
            QThread::msleep(2);
        }
        ASSERT_GT(QFileInfo(Registros()).size(), 0) << "no line was written in time";
    }
    ASSERT_EQ(programa->state(), QProcess::Running) << "the run ended before it was killed";
    programa->kill();
    ASSERT_TRUE(programa->waitForFinished(10'000));
    EXPECT_EQ(programa->exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(terminal.EsperaComando("disconnect"));
    terminal.SemAtraso();  // the kill came during the slow run; the next run need not be slow

    // The journal shows the killed run as a start with no end.
    std::vector<std::vector<std::string>> diario;
    std::string erro;
    ASSERT_TRUE(LinhasDoDiario(&diario, &erro)) << erro;
    ASSERT_EQ(diario.size(), 1u);
    EXPECT_EQ(diario[0][2], "inicio");

    const auto antes = PrimeirasLinhas(esperadas);
    EXPECT_LT(antes.size(), esperadas.size());
    SegundaColetaLevaTudo(esperadas, antes);

    // The next run has its own start and end.
    ASSERT_TRUE(LinhasDoDiario(&diario, &erro)) << erro;
    ASSERT_EQ(diario.size(), 3u);
    EXPECT_EQ(diario[1][2], "inicio");
    EXPECT_EQ(diario[2][2], "fim");
    EXPECT_EQ(diario[2][6], "ok");
    EXPECT_NE(diario[0][1], diario[2][1]);
    EXPECT_EQ(diario[1][1], diario[2][1]);
}

INSTANTIATE_TEST_SUITE_P(Momentos, ProgramaMorto,
                         ::testing::Values(MomentoDoKill::DownloadComecado,
                                           MomentoDoKill::PrimeirasLinhasGravadas),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// A run killed in the middle of a write can leave the file ending inside a line: the system
// stops a large write at a page boundary when the process is killed, and a power cut can do the
// same. The next run's lines must not be glued to that piece: it is ended, and every new line
// stands whole on its own.
TEST_F(ColetaInterrompida, LinhaRasgadaNoFimNaoDesalinhaAsLinhasSeguintes) {
    IniciaTerminal(kTerminal, 300);
    const auto esperadas = LinhasEsperadas(kTerminal);
    const QByteArray rasgado = QByteArray::fromStdString(esperadas[0] + "\r\n" + esperadas[1] +
                                                         "\r\n" + esperadas[2].substr(0, 17));
    {
        QFile arquivo(Registros());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_EQ(arquivo.write(rasgado), rasgado.size());
    }

    ExecutaAteOFim(kTerminal);

    const QByteArray bytes = BytesDosRegistros();
    ASSERT_TRUE(bytes.startsWith(rasgado + "\r\n")) << bytes.left(200).toStdString();
    std::vector<std::string> linhas;
    std::string erro;
    ASSERT_TRUE(teste::LinhasInteiras(bytes.mid(rasgado.size() + 2), &linhas, &erro)) << erro;
    EXPECT_EQ(linhas, esperadas);
}

// The terminal stays linked but answers nothing more (hung, or its process stopped): the library
// gives up after its timeout, and the run ends as a cut-short one. Over TCP the terminal's process
// is stopped; on the serial line the terminal goes silent after 1000 records.
enum class Meio { Tcp, Serial };

void PrintTo(Meio meio, std::ostream* saida) { *saida << (meio == Meio::Tcp ? "tcp" : "serial"); }

class TerminalMudo : public ColetaInterrompida, public ::testing::WithParamInterface<Meio> {};

TEST_P(TerminalMudo, TimeoutDaBibliotecaEncerraAColeta) {
    constexpr int kRegistros = 20000;
    const bool serial = GetParam() == Meio::Serial;
    const QString linha = raiz_.filePath("com3");
    std::vector<std::string> opcoes{"--batch", "100", "--fault", "delay-ms=5"};
    if (serial) {
        opcoes = {"--batch", "100", "--serial", linha.toStdString(), "--fault", "drop-after=1000"};
    }
    auto& terminal = IniciaTerminal(kTerminal, kRegistros, opcoes);
    const auto esperadas = LinhasEsperadas(kTerminal);
    ambiente_ = {"TC400_TIMEOUT_MS=1000"};
    if (serial) {
        ambiente_ << "TC400_COM3=" + linha;
        QFile configs(app_ + "config012.ini");
        ASSERT_TRUE(configs.open(QIODevice::WriteOnly));
        configs.write(" 1 \r\n\r\n3\r\n");
    }

    auto programa = Executa(kTerminal, ambiente_);
    ASSERT_TRUE(terminal.EsperaComando("download", std::chrono::seconds(30)));
    if (!serial) {
        ASSERT_EQ(::kill(terminal.Pid(), SIGSTOP), 0);
    }
    // The hang guard only: the library's timeout is 1 s.
    const bool terminou = programa->waitForFinished(60'000);
    if (!serial) ::kill(terminal.Pid(), SIGCONT);
    ASSERT_TRUE(terminou) << "the program waited on a silent terminal";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();

    const auto antes = PrimeirasLinhas(esperadas);
    EXPECT_LT(antes.size(), esperadas.size());
    if (serial) {
        EXPECT_EQ(antes.size(), 1000u);
    }
    SegundaColetaLevaTudo(esperadas, antes);
}

INSTANTIATE_TEST_SUITE_P(Meios, TerminalMudo, ::testing::Values(Meio::Tcp, Meio::Serial),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
