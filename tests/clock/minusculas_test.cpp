/*
 * Runs a table of mixed-case, accented, one-character and empty texts through
 * MinusculasAposAPrimeira and compares each whole result.
 */
#include "clock/minusculas.h"

#include <gtest/gtest.h>

namespace {

TEST(MinusculasAposAPrimeira, GuardaAPrimeiraEBaixaAsDemais) {
    const struct {
        QString texto, esperado;
    } casos[] = {
        {"Send DATE and TIME", "Send date and time"},
        {"Enviar FECHA y HORA", "Enviar fecha y hora"},
        {"Enviar data e hora", "Enviar data e hora"},
        {"eNVIAR", "enviar"},  // the first character is kept, not raised
        {"ÉSTE É", "Éste é"},
        {"X", "X"},
        {"", ""},
    };
    for (const auto& caso : casos) {
        // A failure prints its input to tell which row broke, since EXPECT_EQ lets the loop go on.
        EXPECT_EQ(MinusculasAposAPrimeira(caso.texto), caso.esperado) << caso.texto.toStdString();
    }
}

}  // namespace
