// Writes the system refuses, met as a shell or a service makes them: a file-size limit with its
// signal at the default (ulimit -f, limits.conf, LimitFSIZE=), and standard error piped into a
// program that has already ended. The program must take the path of a refused write, never die
// of the signal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "limite_de_tamanho.h"
#include "programa_real.h"

namespace {

using ::testing::IsEmpty;

class EscritasRecusadas : public teste::ProgramaReal {};

// A journal already past the limit takes no line; the collection, whose own files are below it,
// is whole all the same.
TEST_F(EscritasRecusadas, DiarioAlemDoLimiteDeixaAColetaInteira) {
    constexpr qint64 kLimite = 64 * 1024;
    IniciaTerminal(12, 50);
    const auto esperadas = LinhasEsperadas(12);
    QByteArray diario = "\xEF\xBB\xBFmomento\r\n";
    while (diario.size() <= kLimite) diario += QByteArray(99, 'x') + "\r\n";
    QFile arquivo(app_ + "comunicador.log");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    ASSERT_EQ(arquivo.write(diario), diario.size());
    arquivo.close();

    auto programa = Executa(12, {}, teste::ComLimiteDeTamanho(kLimite));
    ASSERT_TRUE(programa->waitForFinished(120'000));
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();

    std::vector<std::string> linhas;
    std::string erro;
    ASSERT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
    EXPECT_EQ(linhas, esperadas);
    EXPECT_EQ(ApagamentosRegistrados(12), std::vector<std::string>{"clear 50"});
    EXPECT_THAT(RegistrosNoTerminal(12), IsEmpty());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), diario) << "the journal past the limit changed";
}

// `comunicador 12 COL 2>&1 | true`: the error report's line meets a pipe nobody reads; the box
// still waits for the operator and the run ends with status 1.
TEST_F(EscritasRecusadas, ErroPadraoSemLeitorAindaMostraACaixa) {
    if (!TemServidorX()) GTEST_SKIP() << "needs Xvfb and xdotool";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    IniciaTerminal(12, 5);
    ASSERT_TRUE(QDir(app_).mkdir("registros.txt"));  // the report: the export file is a folder

    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    ::close(tubo[0]);  // the reader has ended before the program writes
    auto programa = std::make_unique<QProcess>();
    auto variaveis = QProcessEnvironment::systemEnvironment();
    variaveis.insert("QT_QPA_PLATFORM", "xcb");
    variaveis.insert("DISPLAY", servidorX.Tela());
    variaveis.insert("TC400_PORT", QString::number(terminais_.at(12)->Porta()));
    programa->setProcessEnvironment(variaveis);
    const int escrita = tubo[1];
    programa->setChildProcessModifier([escrita] { ::dup2(escrita, STDERR_FILENO); });
    programa->start(app_ + "comunicador", {"12", "COL"});
    ASSERT_TRUE(programa->waitForStarted());
    ::close(tubo[1]);

    EXPECT_TRUE(servidorX.RespondeCaixa(*programa)) << "no box, or it did not end the program";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit) << "killed by signal";
    EXPECT_EQ(programa->exitCode(), 1);
    std::vector<std::vector<std::string>> diario;
    ASSERT_TRUE(LinhasDoDiario(&diario, &erro)) << erro;
    ASSERT_EQ(diario.size(), 2u);
    EXPECT_EQ(diario[1][6], "erro-arquivo");
    EXPECT_EQ(diario[1][7], "1");
    EXPECT_THAT(Comandos(12, "clear"), IsEmpty());
}

}  // namespace
