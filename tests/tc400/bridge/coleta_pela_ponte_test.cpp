// The real program collecting through the bridge, against the simulator: every line exact and the
// terminal cleared; a bridge killed or frozen in the middle of a download, which must end the run
// with the error report (whole lines, nothing erased, status 1, no hang); and the 32-bit bridge
// with the 32-bit library, run under qemu-i386, which the 64-bit program finds by itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <string>
#include <vector>

#include "programa_real.h"

namespace {

using ::testing::IsEmpty;

constexpr int kTerminal = 12;

class ColetaPelaPonte : public teste::ProgramaReal {
protected:
    /// The export file's lines, which must all be whole.
    std::vector<std::string> Linhas() {
        std::vector<std::string> linhas;
        std::string erro;
        EXPECT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
        return linhas;
    }
};

TEST_F(ColetaPelaPonte, TodasAsLinhasExatasETerminalApagado) {
    PoePonteNaPasta();
    IniciaTerminal(kTerminal, 25'000);
    const auto esperadas = LinhasEsperadas(kTerminal);

    ExecutaAteOFim(kTerminal, {"TC400_PONTE=1"});

    EXPECT_EQ(Linhas(), esperadas);
    EXPECT_EQ(ApagamentosRegistrados(kTerminal), std::vector<std::string>{"clear 25000"});
    EXPECT_THAT(RegistrosNoTerminal(kTerminal), IsEmpty());
}

// SIGKILL: the bridge dies. SIGSTOP: it stops answering, and the program gives up on it after
// the guard against a library that never answers (TC400_PONTE_LIMITE_MS), then ends it. Either
// way the library failed, which is no cut link: the operator gets the report (status 1), the
// lines written stay whole, and nothing is erased.
struct Interrupcao {
    int sinal;
    const char* relato;  // what the report says happened
};

void PrintTo(const Interrupcao& caso, std::ostream* saida) {
    *saida << (caso.sinal == SIGKILL ? "SIGKILL" : "SIGSTOP");
}

class PonteInterrompida : public ColetaPelaPonte,
                          public ::testing::WithParamInterface<Interrupcao> {};

TEST_P(PonteInterrompida, ColetaTerminaComRelatoSemApagar) {
    if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the report";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    PoePonteNaPasta();
    // A slow terminal: a batch every 30 ms, so the download lasts over a second.
    auto& terminal = IniciaTerminal(kTerminal, 4000, {"--batch", "100", "--fault", "delay-ms=30"});
    const auto esperadas = LinhasEsperadas(kTerminal);

    auto programa =
        Executa(kTerminal, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela(), "TC400_PONTE=1",
                            "TC400_TIMEOUT_MS=500", "TC400_PONTE_LIMITE_MS=2000"});
    ASSERT_TRUE(terminal.EsperaComando("download", std::chrono::seconds(30)));
    const pid_t ponte = Filho(programa->processId());
    ASSERT_GT(ponte, 0) << "the bridge is not running";
    ASSERT_EQ(::kill(ponte, GetParam().sinal), 0);

    const QByteArray relato = RelatoDe(*programa, servidorX);
    ::kill(ponte, SIGKILL);  // should the program have left it stopped

    EXPECT_TRUE(relato.contains(GetParam().relato)) << relato.toStdString();
    EXPECT_TRUE(relato.contains((app_ + "libtc400.so").toUtf8())) << relato.toStdString();
    EXPECT_TRUE(relato.endsWith("Nenhuma batida foi apagada do equipamento."))
        << relato.toStdString();
    const auto linhas = Linhas();
    EXPECT_LT(linhas.size(), esperadas.size());
    EXPECT_EQ(linhas,
              std::vector<std::string>(esperadas.begin(), esperadas.begin() + linhas.size()));
    EXPECT_TRUE(terminal.EsperaComando("disconnect"));
    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(kTerminal).size(), esperadas.size());
}

INSTANTIATE_TEST_SUITE_P(Sinais, PonteInterrompida,
                         ::testing::Values(Interrupcao{SIGKILL, "terminou de forma inesperada"},
                                           Interrupcao{SIGSTOP, "não respondeu em 2 segundos"}),
                         [](const auto& info) {
                             return info.param.sinal == SIGKILL ? std::string("Morta")
                                                                : std::string("Parada");
                         });

#ifdef PONTE_I386
// The vendor's case: a 32-bit library beside the 64-bit program. The program cannot load it, sees
// why, and starts the 32-bit bridge beside it, here through qemu-i386 as this machine's kernel
// runs no 32-bit program itself.
TEST_F(ColetaPelaPonte, Ponte32BitsSobQemuColetaTudo) {
    ASSERT_TRUE(QFile::remove(app_ + "libtc400.so"));
    ASSERT_TRUE(QFile::copy(BIBLIOTECA_I386, app_ + "libtc400.so"));
    ASSERT_TRUE(QFile::copy(PONTE_I386, app_ + "tc400-ponte"));
    IniciaTerminal(kTerminal, 100'000);
    const auto esperadas = LinhasEsperadas(kTerminal);

    ExecutaAteOFim(kTerminal, {"TC400_PONTE_LANCADOR=" QEMU_I386 " -L /"}, 600'000);

    EXPECT_EQ(Linhas(), esperadas);
    EXPECT_EQ(ApagamentosRegistrados(kTerminal), std::vector<std::string>{"clear 100000"});
    EXPECT_THAT(RegistrosNoTerminal(kTerminal), IsEmpty());
}
#endif

}  // namespace
