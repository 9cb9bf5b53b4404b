#include "program/eventos.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "program/relogio.h"
#include "relogio_de_teste.h"

namespace {

// The processor time this process has used. std::clock is that on POSIX, but the wall-clock time
// since the start on Windows.
double SegundosDeProcessador() {
#ifdef Q_OS_WIN
    FILETIME criacao, fim, sistema, usuario;
    GetProcessTimes(GetCurrentProcess(), &criacao, &fim, &sistema, &usuario);
    const auto cem_ns = [](FILETIME t) {
        return double((quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (cem_ns(sistema) + cem_ns(usuario)) / 1e7;
#else
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// Whether an event posted before the call was handled by it.
bool TratouEventoPendente(void (*chamada)()) {
    bool tratado = false;
    QObject contexto;
    QTimer::singleShot(0, &contexto, [&] { tratado = true; });
    chamada();
    return tratado;
}

TEST(ProcessaEventos, TrataOQueEstaPendente) {
    EXPECT_TRUE(TratouEventoPendente([] { ProcessaEventos(); }));
}

TEST(Aguarda, ZeroOuMenosVoltaNaHoraSemTratarEventos) {
    EXPECT_FALSE(TratouEventoPendente([] { Aguarda(0.0f); }));
    EXPECT_FALSE(TratouEventoPendente([] { Aguarda(-1.0f); }));
    EXPECT_FALSE(TratouEventoPendente([] { Aguarda(std::nanf("")); }));
    ProcessaEventos();  // leave nothing pending for the next test
}

TEST(Aguarda, EsperaOTempoTratandoEventosSemGirarEmVao) {
    int disparos = 0;
    QTimer relogioDaJanela;  // stands for a window's timer, which must keep running
    QObject::connect(&relogioDaJanela, &QTimer::timeout, [&] { ++disparos; });
    relogioDaJanela.start(20);

    QElapsedTimer relogio;
    relogio.start();
    const double cpuAntes = SegundosDeProcessador();
    Aguarda(0.5f);
    const double cpuSegundos = SegundosDeProcessador() - cpuAntes;
    const qint64 decorridoMs = relogio.elapsed();

    EXPECT_GE(decorridoMs, 500);
    EXPECT_GE(disparos, 5);
    // A spinning wait would burn about half a second of processor time.
    EXPECT_LT(cpuSegundos, 0.25);
}

TEST(Aguarda, UmHandlerPodeRodarDuranteAPausa) {
    bool clicado = false;
    QObject contexto;
    QTimer::singleShot(50, &contexto, [&] { clicado = true; });
    Aguarda(0.2f);
    EXPECT_TRUE(clicado);
}

TEST(AgoraNoRelogio, SemRelogioDeTesteEhODoComputador) {
    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime agora = AgoraNoRelogio();
    EXPECT_LE(antes, agora);
    EXPECT_LE(agora, QDateTime::currentDateTime());
    EXPECT_EQ(agora.timeSpec(), Qt::LocalTime);
}

// Under a test's clock the pause takes its time from that clock: the window's events run in the
// order they would, what reads the clock sees the time moved, and nothing waits for the computer's
// clock (an hour's pause would otherwise hold the test an hour).
TEST(AguardaNoRelogioDeTeste, OTempoPassaNoRelogioComOsEventosDaJanela) {
    using namespace std::chrono_literals;
    teste::RelogioDeTeste relogio(QDateTime(QDate(2026, 12, 16), QTime(23, 30)));
    std::vector<std::string> ordem;
    QObject contexto;
    QTimer::singleShot(0, &contexto, [&] { ordem.push_back("pendente"); });
    relogio.aoPassar = [&](std::chrono::nanoseconds) {
        ordem.push_back("passou");
        QTimer::singleShot(0, &contexto, [&] { ordem.push_back("trazido pela passagem"); });
    };

    Aguarda(3600.0f);

    EXPECT_EQ(ordem, (std::vector<std::string>{"pendente", "passou", "trazido pela passagem"}));
    EXPECT_EQ(relogio.pausas, std::vector<std::chrono::nanoseconds>{3600s});
    EXPECT_EQ(AgoraNoRelogio(), QDateTime(QDate(2026, 12, 17), QTime(0, 30)));

    // The pause's length to the nanosecond, as the real pause waits it: a fraction rounded up.
    relogio.pausas.clear();
    Aguarda(0.5f);
    Aguarda(1e-9f);
    EXPECT_EQ(relogio.pausas, (std::vector<std::chrono::nanoseconds>{500ms, 1ns}));
}

TEST(AguardaNoRelogioDeTeste, ZeroOuMenosVoltaNaHoraSemPassarTempo) {
    teste::RelogioDeTeste relogio(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    EXPECT_FALSE(TratouEventoPendente([] { Aguarda(0.0f); }));
    EXPECT_FALSE(TratouEventoPendente([] { Aguarda(-1.0f); }));
    EXPECT_FALSE(TratouEventoPendente([] { Aguarda(std::nanf("")); }));
    ProcessaEventos();
    EXPECT_TRUE(relogio.pausas.empty());
    EXPECT_EQ(AgoraNoRelogio(), QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
}

// The seam stands only while the test's clock lives, and puts back the one it replaced.
TEST(AguardaNoRelogioDeTeste, OFimDoRelogioDeTesteDevolveOAnterior) {
    EXPECT_EQ(RelogioDefinido(), nullptr);
    {
        teste::RelogioDeTeste externo;
        {
            teste::RelogioDeTeste interno;
            EXPECT_EQ(RelogioDefinido(), &interno);
        }
        EXPECT_EQ(RelogioDefinido(), &externo);
    }
    EXPECT_EQ(RelogioDefinido(), nullptr);
}

}  // namespace
