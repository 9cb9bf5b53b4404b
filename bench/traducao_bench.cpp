// The language at start, in process: loading the English catalogue as the program does at start
// (the language file read, then the catalogue's two sides filled), and translating each of the
// three windows with TraduzForm. A window is built in Portuguese outside the timed part, so each
// timed pass translates a window that has not been translated yet, as at start.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "clock/frmenvio.h"
#include "collection/frmcoleta.h"
#include "program/programa.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"
#include "translation/traduzform.h"

namespace {

// Builds windows: each pass needs a window in Portuguese, so the language is switched off while
// it is built and back on for the timed translation.
template <typename Janela>
void TraduzJanela(benchmark::State& estado, Janela* (*constroi)(), void (*destroi)(Janela*)) {
    for (auto _ : estado) {
        estado.PauseTiming();
        Idioma = 0;
        Janela* janela = constroi();
        Idioma = 1;
        estado.ResumeTiming();
        TraduzForm(janela);
        estado.PauseTiming();
        destroi(janela);
        estado.ResumeTiming();
    }
}

frmCONFIG* ConstroiConfig() { return &frmCONFIG::Carrega(); }
void DestroiConfig(frmCONFIG*) { frmCONFIG::Descarrega(); }

frmENVIO* ConstroiEnvio() { return new frmENVIO(); }
void DestroiEnvio(frmENVIO* janela) {
    delete janela;
    frmCONFIG::Descarrega();
}

frmCOLETA* ConstroiColeta() { return new frmCOLETA(); }
void DestroiColeta(frmCOLETA* janela) {
    delete janela;
    frmCONFIG::Descarrega();
}

void BM_CarregaCatalogoIngles(benchmark::State& estado) {
    for (auto _ : estado) {
        LerIdioma();
        benchmark::DoNotOptimize(TextosTraduzidos.size());
    }
    if (Idioma != 1 || QtdTextos == 0) estado.SkipWithError("cfglan.ini did not give English");
}

void BM_TraduzFrmCONFIG(benchmark::State& estado) {
    TraduzJanela<frmCONFIG>(estado, ConstroiConfig, DestroiConfig);
}
void BM_TraduzFrmENVIO(benchmark::State& estado) {
    TraduzJanela<frmENVIO>(estado, ConstroiEnvio, DestroiEnvio);
}
void BM_TraduzFrmCOLETA(benchmark::State& estado) {
    TraduzJanela<frmCOLETA>(estado, ConstroiColeta, DestroiColeta);
}

// Window construction dominates each pass, so a fixed count keeps the run short.
constexpr int kPassesPorJanela = 200;

BENCHMARK(BM_CarregaCatalogoIngles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraduzFrmCONFIG)->Unit(benchmark::kMicrosecond)->Iterations(kPassesPorJanela);
BENCHMARK(BM_TraduzFrmENVIO)->Unit(benchmark::kMicrosecond)->Iterations(kPassesPorJanela);
BENCHMARK(BM_TraduzFrmCOLETA)->Unit(benchmark::kMicrosecond)->Iterations(kPassesPorJanela);

}  // namespace

int main(int argc, char** argv) {
    // No display is needed: the windows are built and translated, never shown.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);

    // A program folder of its own, with cfglan.ini "1" (English) in its parent, as the main
    // application leaves it; texts the catalogue lacks go to its missing-text list, as they would.
    QTemporaryDir pasta;
    if (!pasta.isValid() || !QDir(pasta.path()).mkdir(QStringLiteral("app"))) {
        std::fprintf(stderr, "traducao-bench: cannot make a program folder in the temp folder\n");
        return 1;
    }
    QFile idioma(pasta.filePath(QStringLiteral("cfglan.ini")));
    if (!idioma.open(QIODevice::WriteOnly) || idioma.write("1\r\n") != 3 || !idioma.flush()) {
        std::fprintf(stderr, "traducao-bench: cannot write cfglan.ini\n");
        return 1;
    }
    idioma.close();
    CaminhoApp = pasta.filePath(QStringLiteral("app")) + QDir::separator();
    NumEquipamento = 12;
    LerIdioma();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
