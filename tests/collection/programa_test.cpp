// The real program, started as the main application starts it (`comunicador N COL`) from a
// program folder of its own, against simulated terminals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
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

// The journal of runs: the start line and the end line of a run that completed, and of one whose
// terminal was not reached (a quiet end for the main application, not for the administrator).
struct CasoDoDiario {
    const char* nome;
    bool terminalLigado;
    std::vector<std::string> fim;  // desfecho, status, and from mensagem_numero to apagar_pedido
};

void PrintTo(const CasoDoDiario& caso, std::ostream* saida) { *saida << caso.nome; }

class DiarioDoPrograma : public ProgramaDeColeta,
                         public ::testing::WithParamInterface<CasoDoDiario> {};

TEST_P(DiarioDoPrograma, UmInicioEUmFim) {
    const CasoDoDiario& caso = GetParam();
    auto& terminal = IniciaTerminal(12, 50);
    if (!caso.terminalLigado) terminal.Termina();
    ExecutaAteOFim(12);

    std::vector<std::vector<std::string>> linhas;
    std::string erro;
    ASSERT_TRUE(LinhasDoDiario(&linhas, &erro)) << erro;
    ASSERT_EQ(linhas.size(), 2u);
    ASSERT_EQ(linhas[0].size(), 21u);
    ASSERT_EQ(linhas[1].size(), 21u);
    EXPECT_EQ(std::vector<std::string>(linhas[0].begin() + 2, linhas[0].begin() + 6),
              (std::vector<std::string>{"inicio", "12", "COL", "1.0"}));
    EXPECT_EQ(std::vector<std::string>(linhas[1].begin() + 2, linhas[1].begin() + 6),
              (std::vector<std::string>{"fim", "12", "COL", "1.0"}));
    EXPECT_EQ(linhas[0][1], linhas[1][1]);  // one run
    std::vector<std::string> fim{linhas[1][6], linhas[1][7]};
    fim.insert(fim.end(), linhas[1].begin() + 9, linhas[1].begin() + 15);
    EXPECT_EQ(fim, caso.fim);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DiarioDoPrograma,
    ::testing::Values(CasoDoDiario{"completa", true, {"ok", "0", "", "", "50", "50", "sim", "50"}},
                      CasoDoDiario{"terminal_desligado",
                                   false,
                                   {"sem-resposta", "0", "", "", "0", "0", "nao", "0"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Lines cannot be written (the disk is full): the program ends with the error report and a
// non-zero status, and the terminal is not asked to erase anything.
TEST_F(ProgramaDeColeta, DiscoCheioTerminaComRelatoESemLimpeza) {
    if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the error report";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    auto& simulador = IniciaTerminal(12, 500);
    // Room for the journal's few lines, none for the run's first write of 500 lines.
    auto programa = Executa(12, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela()},
                            teste::ComLimiteDeTamanho(4096));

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
    // Woken by what comes on standard error, not after a second of nothing on standard output.
    programa->setReadChannel(QProcess::StandardError);
    while (relato().isEmpty() && programa->state() == QProcess::Running &&
           espera.elapsed() < kEsperaMs) {
        programa->waitForReadyRead(1000);
        erros += programa->readAllStandardError();
    }
    EXPECT_TRUE(relato().contains("registros.txt")) << erros.toStdString();
    // The end line is in the journal while the box waits for the operator.
    std::vector<std::vector<std::string>> diario;
    std::string erroDoDiario;
    ASSERT_TRUE(LinhasDoDiario(&diario, &erroDoDiario)) << erroDoDiario;
    ASSERT_EQ(diario.size(), 2u);
    EXPECT_EQ(diario[1][2], "fim");
    EXPECT_EQ(diario[1][6], "erro-arquivo");
    EXPECT_EQ(diario[1][7], "1");
    EXPECT_EQ(diario[1][9], "6704");
    EXPECT_EQ("comunicador: " + diario[1][10], relato().toStdString());
    EXPECT_TRUE(simulador.EsperaComando("disconnect"));
    EXPECT_THAT(Comandos(12, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(12).size(), 500u);

    // The operator presses Enter on the box; only then does the program end.
    ASSERT_TRUE(servidorX.RespondeCaixa(*programa)) << "the program did not end on the box";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(programa->exitCode(), 0);
}

}  // namespace
