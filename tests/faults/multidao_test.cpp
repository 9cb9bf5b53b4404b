// A site that starts the collections of all its terminals at once, on a small machine: 200 runs
// on two processors, each against a terminal of its own, in process and through the bridge. Every
// run leaves its start and its end line in the journal, which is renamed once among them, and
// the rename loses no line and doubles none.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <QFile>

#include "programa_real.h"

namespace {

constexpr int kTerminais = 200;

// The first two processors this test may run on, as taskset takes them: the crowd is held to
// them whatever else the machine runs.
QString DoisProcessadores() {
    cpu_set_t conjunto;
    CPU_ZERO(&conjunto);
    QStringList escolhidos;
    if (::sched_getaffinity(0, sizeof conjunto, &conjunto) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE && escolhidos.size() < 2; ++cpu) {
            if (CPU_ISSET(cpu, &conjunto)) escolhidos << QString::number(cpu);
        }
    }
    return escolhidos.join(u',');
}

class Multidao : public teste::ProgramaReal, public ::testing::WithParamInterface<bool> {};

TEST_P(Multidao, CadaExecucaoDeixaInicioEFim) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "600 processes of a sanitized build do not fit the machine's memory";
#endif
    const bool pelaPonte = GetParam();
    // Each run holds a few descriptors of this process while it lives.
    rlimit descritores{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &descritores), 0);
    descritores.rlim_cur = descritores.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &descritores), 0);
    if (pelaPonte) PoePonteNaPasta();
    for (int numero = 1; numero <= kTerminais; ++numero) IniciaTerminal(numero, 5);

    // The 400 lines take some 40,000 bytes: a journal renamed past 25,000 is renamed once.
    QStringList ambiente{"COMUNICADOR_DIARIO_LIMITE=25000"};
    if (pelaPonte) ambiente << "TC400_PONTE=1";
    const QString processadores = DoisProcessadores();
    ASSERT_EQ(processadores.count(u',') + 1, 2) << "this test needs two processors";
    std::vector<std::unique_ptr<QProcess>> programas;
    for (int numero = 1; numero <= kTerminais; ++numero) {
        programas.push_back(Executa(numero, ambiente, {"taskset", "-c", processadores}));
        programas.back()->setStandardOutputFile(QProcess::nullDevice());
    }
    for (auto& programa : programas) {
        ASSERT_TRUE(programa->waitForFinished(600'000));
        EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();
    }

    EXPECT_TRUE(QFile::exists(app_ + "comunicador.log.1")) << "the journal was not renamed";
    // Each file starts with the byte order mark and the columns' names, once.
    for (const char* nome : {"comunicador.log.1", "comunicador.log"}) {
        QFile arquivo(app_ + nome);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome;
        const QByteArray bytes = arquivo.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFmomento\t")) << nome;
        EXPECT_EQ(bytes.count("momento\t"), 1) << nome;
    }
    std::vector<std::vector<std::string>> diario;
    std::string erro;
    ASSERT_TRUE(LinhasDoDiario(&diario, &erro)) << erro;
    EXPECT_EQ(diario.size(), std::size_t(2 * kTerminais));
    teste::ConfereUmaExecucaoPorTerminal(diario, kTerminais);
}

INSTANTIATE_TEST_SUITE_P(Modos, Multidao, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "pela_ponte" : "em_processo");
});

}  // namespace
