// The program started with its standard input, output or error closed, as a service or a careless
// launcher may start it: the system gives the next file opened the lowest free number, so a file
// or socket of the program's would take the place of the standard error, and the error report's
// line (or any warning printed) would land in it. The program puts the null device there first.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <chrono>
#include <string>
#include <vector>

#include "programa_real.h"

namespace {

using ::testing::IsEmpty;

constexpr int kTerminal = 12;

struct CasoDeDescritores {
    const char* nome;
    const char* fecha;     // the shell's redirections that close them
    const char* fechados;  // their numbers
};

void PrintTo(const CasoDeDescritores& caso, std::ostream* saida) { *saida << caso.nome; }

class DescritoresFechados : public teste::ProgramaReal,
                            public ::testing::WithParamInterface<CasoDeDescritores> {};

TEST_P(DescritoresFechados, RelatoNaoCaiNumArquivoDoPrograma) {
    if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the report";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    // The third record's date cannot be read: the run ends with the report, its box waiting.
    auto& terminal = IniciaTerminal(kTerminal, 10, {"--fault", "bad-date-at=3"});
    const auto registros = RegistrosNoTerminal(kTerminal);
    auto programa =
        Executa(kTerminal, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela()},
                {"sh", "-c", QStringLiteral("exec \"$@\" %1").arg(GetParam().fecha), "sh"});

    // The report comes right after the link is released; the box holds the program.
    ASSERT_TRUE(terminal.EsperaComando("disconnect", std::chrono::seconds(60)));
    const QString descritores = QStringLiteral("/proc/%1/fd/").arg(programa->processId());
    for (const QChar descritor : QString::fromLatin1(GetParam().fechados)) {
        EXPECT_EQ(QFileInfo(descritores + descritor).symLinkTarget(), QStringLiteral("/dev/null"))
            << "descriptor " << descritor.toLatin1();
    }
    ASSERT_TRUE(servidorX.RespondeCaixa(*programa)) << "the program did not end on the box";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 1);

    // The lines before the bad record, and nothing else.
    std::vector<std::string> linhas;
    EXPECT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
    EXPECT_EQ(linhas.size(), 2u);
    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(kTerminal), registros);
}

INSTANTIATE_TEST_SUITE_P(Casos, DescritoresFechados,
                         ::testing::Values(CasoDeDescritores{"os_tres", "<&- >&- 2>&-", "012"},
                                           CasoDeDescritores{"so_o_de_erro", "2>&-", "2"}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
