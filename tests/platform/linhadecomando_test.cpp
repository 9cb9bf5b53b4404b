// The argument text taken from a raw Windows command line: the blanks between the arguments
// arrive as the main application wrote them.
#include "platform/linhadecomando.h"

#include <gtest/gtest.h>

namespace {

struct CasoDeLinha {
    const char* linha;
    const char* argumentos;
};

class ArgumentosDaLinha : public testing::TestWithParam<CasoDeLinha> {};

TEST_P(ArgumentosDaLinha, SaoOQueSegueONomeDoPrograma) {
    EXPECT_EQ(ArgumentosDaLinhaDeComando(QString::fromUtf8(GetParam().linha)),
              QString::fromUtf8(GetParam().argumentos));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArgumentosDaLinha,
    testing::Values(CasoDeLinha{"comunicador.exe 12 COL", "12 COL"},
                    // Two blanks stay two: the empty piece between them ends the program silently.
                    CasoDeLinha{"comunicador.exe 12  COL", "12  COL"},
                    CasoDeLinha{"\"C:\\Arquivos de Programas\\Ponto\\comunicador.exe\" 12 ENV",
                                "12 ENV"},
                    CasoDeLinha{"\"C:\\Ponto\\comunicador.exe\"12 COL", "12 COL"},
                    CasoDeLinha{"comunicador.exe\t 12 CONF ", "12 CONF "},
                    CasoDeLinha{"comunicador.exe 12 \"COL\"", "12 \"COL\""},
                    CasoDeLinha{"comunicador.exe", ""},
                    CasoDeLinha{"comunicador.exe   ", ""},
                    CasoDeLinha{"\"C:\\sem fim", ""},
                    CasoDeLinha{"", ""}));

}  // namespace
