// The real program with a terminal library that misbehaves as one we did not write may
// (tests/support/tc400_travessa.cpp), in process and through the bridge: the bridge must end a run
// no sooner and no worse than the same library in process would. A slow poll, a library that
// prints, a count without a batch, a library that crashes or never answers (reported); and a
// program killed during a call must not leave its bridge holding the link.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <fstream>
#include <string>
#include <vector>

#include "programa_real.h"

namespace {

using ::testing::IsEmpty;

constexpr int kTerminal = 12;
constexpr int kRegistros = 3000;

enum class Caminho { EmProcesso, PelaPonte };

std::string NomeDoCaminho(Caminho caminho) {
    return caminho == Caminho::EmProcesso ? "EmProcesso" : "PelaPonte";
}

void PrintTo(Caminho caminho, std::ostream* saida) { *saida << NomeDoCaminho(caminho); }

class BibliotecaTravessa : public teste::ProgramaReal {
protected:
    /// The misbehaving library in the program folder, reached by `caminho`; the terminal holds
    /// kRegistros records in batches of 100.
    void Prepara(Caminho caminho) {
        ASSERT_TRUE(QFile::remove(app_ + "libtc400.so"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BIBLIOTECA_TRAVESSA), app_ + "libtc400.so"));
        if (caminho == Caminho::PelaPonte) {
            PoePonteNaPasta();
            ambiente_ << "TC400_PONTE=1";
        }
        IniciaTerminal(kTerminal, kRegistros, {"--batch", "100"});
        esperadas_ = LinhasEsperadas(kTerminal);
        ASSERT_EQ(esperadas_.size(), std::size_t(kRegistros));
    }

    /// The export file's lines, which must all be whole.
    std::vector<std::string> Linhas() {
        std::vector<std::string> linhas;
        std::string erro;
        EXPECT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
        return linhas;
    }

    void ColetouTudo() {
        EXPECT_EQ(Linhas(), esperadas_);
        EXPECT_EQ(ApagamentosRegistrados(kTerminal),
                  std::vector<std::string>{"clear " + std::to_string(kRegistros)});
        EXPECT_THAT(RegistrosNoTerminal(kTerminal), IsEmpty());
    }

    QStringList ambiente_;
    std::vector<std::string> esperadas_;
};

// A poll slower than the old limit of the bridge (TC400_TIMEOUT_MS twice plus two seconds, a
// setting the vendor's library never reads) is a healthy call: the bridge waits for it as the
// program in process does.
struct Demora {
    const char* nome;
    int pollMs;
    const char* tempoLimiteMs;  // TC400_TIMEOUT_MS; nullptr: the default, 3000
};

void PrintTo(const Demora& demora, std::ostream* saida) { *saida << demora.nome; }

class PollLento : public BibliotecaTravessa,
                  public ::testing::WithParamInterface<std::tuple<Demora, Caminho>> {};

TEST_P(PollLento, ColetaTudo) {
    const auto& [demora, caminho] = GetParam();
    Prepara(caminho);
    ambiente_ << QStringLiteral("TC400_TRAVESSURA=poll-lento=%1").arg(demora.pollMs);
    if (demora.tempoLimiteMs != nullptr) {
        ambiente_ << QStringLiteral("TC400_TIMEOUT_MS=%1").arg(demora.tempoLimiteMs);
    }

    ExecutaAteOFim(kTerminal, ambiente_);

    ColetouTudo();
}

INSTANTIATE_TEST_SUITE_P(
    Demoras, PollLento,
    ::testing::Combine(::testing::Values(Demora{"AbaixoDoLimiteAntigo", 2500, "500"},
                                         Demora{"AcimaDoLimiteAntigo", 3500, "500"},
                                         Demora{"DezSegundos", 10'000, nullptr}),
                       ::testing::Values(Caminho::EmProcesso, Caminho::PelaPonte)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).nome) + NomeDoCaminho(std::get<1>(info.param));
    });

class BibliotecaTravessaPorCaminho : public BibliotecaTravessa,
                                     public ::testing::WithParamInterface<Caminho> {};

// A debug print in every call: it must not reach the bridge's frames, even when the program was
// started with its standard error closed, so that the bridge has none to send the prints to.
enum class SaidaDeErro { Aberta, Fechada };

class BibliotecaQueImprime
    : public BibliotecaTravessa,
      public ::testing::WithParamInterface<std::tuple<Caminho, SaidaDeErro>> {};

TEST_P(BibliotecaQueImprime, ColetaTudo) {
    const auto& [caminho, saidaDeErro] = GetParam();
    Prepara(caminho);
    ambiente_ << "TC400_TRAVESSURA=imprime";

    QStringList antes;
    if (saidaDeErro == SaidaDeErro::Fechada) antes = {"sh", "-c", "exec \"$0\" \"$@\" 2>&-"};
    auto programa = Executa(kTerminal, ambiente_, antes);
    ASSERT_TRUE(programa->waitForFinished(120'000)) << "the program did not end";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();

    ColetouTudo();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BibliotecaQueImprime,
    ::testing::Combine(::testing::Values(Caminho::EmProcesso, Caminho::PelaPonte),
                       ::testing::Values(SaidaDeErro::Aberta, SaidaDeErro::Fechada)),
    [](const auto& info) {
        return NomeDoCaminho(std::get<0>(info.param)) +
               (std::get<1>(info.param) == SaidaDeErro::Fechada ? "SemSaidaDeErro" : "");
    });

// The library sees, through the bridge, the calls it sees in process, in the same order: the bridge
// fetches the next batch while the program writes this one, yet never polls before the batch in
// hand was given back, and never polls past the last batch.
TEST_P(BibliotecaTravessaPorCaminho, ChamadasNaOrdemDoProcesso) {
    Prepara(GetParam());
    const QString registro = app_ + "chamadas.txt";
    ambiente_ << "TC400_TRAVESSURA=registra=" + registro;

    ExecutaAteOFim(kTerminal, ambiente_);

    ColetouTudo();
    std::vector<std::string> esperadas{"CKT_RegisterNet", "CKT_GetClockingRecordEx"};
    for (int lote = 1; lote <= kRegistros / 100; ++lote) {
        esperadas.push_back(lote < kRegistros / 100 ? "CKT_GetClockingRecordProgress 2"
                                                    : "CKT_GetClockingRecordProgress 1");
        esperadas.push_back("CKT_FreeMemory");
    }
    esperadas.insert(esperadas.end(), {"CKT_ClearClockingRecord", "CKT_UnregisterSnoNet"});
    EXPECT_EQ(teste::LeLinhas(registro.toStdString()), esperadas);
}

// The third poll reports its 100 records at address 0: the run ends as on a failed poll, with the
// two batches before it whole and nothing erased.
TEST_P(BibliotecaTravessaPorCaminho, LoteSemEnderecoTerminaComoPollQueFalha) {
    Prepara(GetParam());
    ambiente_ << "TC400_TRAVESSURA=lote-sem-endereco=3";

    ExecutaAteOFim(kTerminal, ambiente_);

    EXPECT_EQ(Linhas(), std::vector<std::string>(esperadas_.begin(), esperadas_.begin() + 200));
    EXPECT_TRUE(terminais_.at(kTerminal)->EsperaComando("disconnect"));
    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(kTerminal).size(), esperadas_.size());
}

// A library that crashes in its third poll. In process it takes the program with it, which the
// operator sees; through the bridge the program outlives it and must not end as if a link had
// been cut: the report names the library and what happened, the two batches before it are whole,
// and nothing is erased.
TEST_P(BibliotecaTravessaPorCaminho, BibliotecaQueQuebraNaoPassaCalada) {
    Prepara(GetParam());
    ambiente_ << "TC400_TRAVESSURA=poll-quebra=3";

    if (GetParam() == Caminho::EmProcesso) {
        // Under the address sanitizer its handler would catch the crash and exit with status 1:
        // the program is to fall as it does for the operator.
        ambiente_ << "ASAN_OPTIONS=handle_segv=0";
        auto programa = Executa(kTerminal, ambiente_);
        ASSERT_TRUE(programa->waitForFinished(120'000)) << "the program did not end";
        EXPECT_EQ(programa->exitStatus(), QProcess::CrashExit);
        // Its lines waited in memory for their write: a crash loses them, whole.
        const auto linhas = Linhas();
        EXPECT_EQ(linhas,
                  std::vector<std::string>(esperadas_.begin(), esperadas_.begin() + linhas.size()));
    } else {
        if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the report";
        teste::ServidorX servidorX;
        std::string erro;
        ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;

        const QByteArray relato = ExecutaAteORelato(kTerminal, servidorX, ambiente_);

        EXPECT_TRUE(relato.contains("A biblioteca do terminal terminou de forma inesperada (" +
                                    (app_ + "libtc400.so").toUtf8() + ")"))
            << relato.toStdString();
        EXPECT_TRUE(relato.endsWith("Nenhuma batida foi apagada do equipamento."))
            << relato.toStdString();
        EXPECT_EQ(Linhas(), std::vector<std::string>(esperadas_.begin(), esperadas_.begin() + 200));
    }
    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(kTerminal).size(), esperadas_.size());
}

INSTANTIATE_TEST_SUITE_P(Caminhos, BibliotecaTravessaPorCaminho,
                         ::testing::Values(Caminho::EmProcesso, Caminho::PelaPonte),
                         [](const auto& info) { return NomeDoCaminho(info.param); });

// A library that never answers its first poll: past the guard (TC400_PONTE_LIMITE_MS), the
// program ends the bridge and reports it, rather than ending as a cut link does.
TEST_F(BibliotecaTravessa, BibliotecaQueNaoRespondeERelatada) {
    if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the report";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    Prepara(Caminho::PelaPonte);
    ambiente_ << "TC400_TRAVESSURA=poll-lento=60000"
              << "TC400_PONTE_LIMITE_MS=2000";

    const QByteArray relato = ExecutaAteORelato(kTerminal, servidorX, ambiente_);

    EXPECT_TRUE(relato.contains("A biblioteca do terminal não respondeu em 2 segundos (" +
                                (app_ + "libtc400.so").toUtf8() + ")"))
        << relato.toStdString();
    EXPECT_TRUE(relato.endsWith("Nenhuma batida foi apagada do equipamento."))
        << relato.toStdString();
    EXPECT_THAT(Linhas(), IsEmpty());
    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(kTerminal).size(), esperadas_.size());
}

// The main application may kill the program in the middle of a call: the bridge, still inside the
// library, must go with it instead of holding the link until the library returns.
TEST_F(BibliotecaTravessa, ProgramaMortoNaoDeixaAPonte) {
    Prepara(Caminho::PelaPonte);
    ambiente_ << "TC400_TRAVESSURA=poll-lento=60000";
    auto programa = Executa(kTerminal, ambiente_);
    // Killed inside the library's call, not between two calls, where the bridge would see its
    // input close.
    QByteArray erros;
    programa->setReadChannel(QProcess::StandardError);
    while (!erros.contains("the poll waits") && programa->waitForReadyRead(30'000)) {
        erros += programa->readAllStandardError();
    }
    ASSERT_TRUE(erros.contains("the poll waits")) << erros.toStdString();
    const qint64 ponte = Filho(programa->processId());
    ASSERT_GT(ponte, 0) << "the bridge is not running";
    std::ifstream linhaDeComando("/proc/" + std::to_string(ponte) + "/cmdline");
    std::string executavel;
    std::getline(linhaDeComando, executavel, '\0');
    ASSERT_THAT(executavel, ::testing::EndsWith("tc400-ponte"));

    ASSERT_EQ(::kill(pid_t(programa->processId()), SIGKILL), 0);
    ASSERT_TRUE(programa->waitForFinished(10'000));

    QDeadlineTimer prazo(5000);
    while (EmExecucao(ponte) && !prazo.hasExpired()) QThread::msleep(10);
    const bool ficou = EmExecucao(ponte);
    if (ficou) ::kill(pid_t(ponte), SIGKILL);
    EXPECT_FALSE(ficou) << "the bridge outlived the program";
    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
}

}  // namespace
