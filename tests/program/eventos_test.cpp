#include "program/eventos.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <ctime>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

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

}  // namespace
