// The real program, started as the main application starts it (`comunicador N COL`) from a
// program folder of its own, against simulated terminals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <map>
#include <string>
#include <vector>

#include "limite_de_tamanho.h"
#include "programa_real.h"

namespace {

using ::testing::IsEmpty;

constexpr int kEsperaMs = 120'000;

class ProgramaDeColeta : public teste::ProgramaReal {};

// The main application may collect from several terminals at once into the one export file.
TEST_F(ProgramaDeColeta, ColetasParalelasNaoMisturamNemRasgamLinhas) {
    constexpr int kRegistros = 20000;
    const std::vector<int> terminais{12, 13, 14};
    std::map<int, std::vector<std::string>> esperadas;
    for (int numero : terminais) {
        IniciaTerminal(numero, kRegistros);
        esperadas[numero] = LinhasEsperadas(numero);
        ASSERT_EQ(esperadas[numero].size(), std::size_t(kRegistros));
    }
    std::vector<std::unique_ptr<QProcess>> programas;
    for (int numero : terminais) programas.push_back(Executa(numero));
    for (auto& programa : programas) {
        ASSERT_TRUE(programa->waitForFinished(kEsperaMs));
        EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();
    }

    std::vector<std::string> linhas;
    std::string erro;
    ASSERT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
    ASSERT_EQ(linhas.size(), terminais.size() * kRegistros);
    std::map<int, std::size_t> proxima;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const int numero = std::stoi(linhas[i].substr(36, 10));
        ASSERT_TRUE(esperadas.count(numero)) << linhas[i];
        // Each run's lines arrive whole, in the terminal's order.
        ASSERT_LT(proxima[numero], esperadas[numero].size());
        ASSERT_EQ(linhas[i], esperadas[numero][proxima[numero]]) << "line " << i;
        ++proxima[numero];
    }
    for (int numero : terminais) {
        EXPECT_EQ(ApagamentosRegistrados(numero),
                  std::vector<std::string>{"clear " + std::to_string(kRegistros)});
        EXPECT_THAT(RegistrosNoTerminal(numero), IsEmpty());
    }
}

// Lines cannot be written (the disk is full): the program ends with the error report and a
// non-zero status, and the terminal is not asked to erase anything.
TEST_F(ProgramaDeColeta, DiscoCheioTerminaComRelatoESemLimpeza) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed to answer the error report";
    }
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    auto& simulador = IniciaTerminal(12, 500);
    auto programa = Executa(12, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela()},
                            teste::ComLimiteDeTamanho(0));

    // The report's line comes out before its box is shown.
    QByteArray erros;
    auto relato = [&] {
        for (const QByteArray& linha : erros.split('\n')) {
            if (linha.startsWith("comunicador: ")) return linha;
        }
        return QByteArray();
    };
    QElapsedTimer espera;
    espera.start();
    while (relato().isEmpty() && programa->state() == QProcess::Running &&
           espera.elapsed() < kEsperaMs) {
        programa->waitForReadyRead(1000);
        erros += programa->readAllStandardError();
    }
    EXPECT_TRUE(relato().contains("registros.txt")) << erros.toStdString();
    EXPECT_TRUE(simulador.EsperaComando("disconnect"));
    EXPECT_THAT(Comandos(12, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(12).size(), 500u);

    // The operator presses Enter on the box; only then does the program end.
    ASSERT_TRUE(servidorX.RespondeCaixa(*programa)) << "the program did not end on the box";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(programa->exitCode(), 0);
}

}  // namespace
