// Qt's start can end the process itself (no display plugin of that name, no display): the run
// has left its start line before, so the journal still shows it, as a run that did not end.

#include <gtest/gtest.h>

#include "programa_real.h"

namespace {

class SemTela : public teste::ProgramaReal {};

TEST_F(SemTela, InicioNoDiarioAntesDoQt) {
    IniciaTerminal(12, 5);
    auto programa = Executa(12, {"QT_QPA_PLATFORM=nada"});
    ASSERT_TRUE(programa->waitForFinished(60'000));
    EXPECT_FALSE(programa->exitStatus() == QProcess::NormalExit && programa->exitCode() == 0)
        << "Qt started without its display plugin";
    std::vector<std::vector<std::string>> diario;
    std::string erro;
    ASSERT_TRUE(LinhasDoDiario(&diario, &erro)) << erro;
    ASSERT_EQ(diario.size(), 1u);
    EXPECT_EQ(diario[0][2], "inicio");
    EXPECT_EQ(diario[0][3], "12");
    EXPECT_EQ(diario[0][4], "COL");
}

}  // namespace
