// The argument text taken from a raw Windows command line: the blanks between the arguments
// arrive as the main application wrote them.
#include "platform/linhadecomando.h"

#include <gtest/gtest.h>

#include <QStringList>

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
                    CasoDeLinha{"comunicador.exe", ""}, CasoDeLinha{"comunicador.exe   ", ""},
                    CasoDeLinha{"\"C:\\sem fim", ""}, CasoDeLinha{"", ""}));

// The main application may start the program without quotes around a path with a blank; Windows
// still finds the program, and the line then begins with the program's own path (long or short
// form, any letter case), which is cut whole.
const QStringList kNomesDoPrograma{QStringLiteral("C:\\Program Files\\Ponto\\comunicador.exe"),
                                   QStringLiteral("C:\\PROGRA~1\\Ponto\\COMUNI~1.EXE")};

class ArgumentosDepoisDoCaminho : public testing::TestWithParam<CasoDeLinha> {};

TEST_P(ArgumentosDepoisDoCaminho, CortaOCaminhoDoProgramaInteiro) {
    EXPECT_EQ(ArgumentosDaLinhaDeComando(QString::fromUtf8(GetParam().linha), kNomesDoPrograma)
                  .toStdString(),
              GetParam().argumentos)
        << GetParam().linha;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArgumentosDepoisDoCaminho,
    testing::Values(CasoDeLinha{"C:\\Program Files\\Ponto\\comunicador.exe 12 COL", "12 COL"},
                    CasoDeLinha{"c:\\program files\\ponto\\COMUNICADOR.EXE 12 COL", "12 COL"},
                    CasoDeLinha{"C:\\PROGRA~1\\Ponto\\COMUNI~1.EXE 12  COL", "12  COL"},
                    CasoDeLinha{"C:\\Program Files\\Ponto\\comunicador.exe\t12 ENV", "12 ENV"},
                    CasoDeLinha{"C:\\Program Files\\Ponto\\comunicador.exe", ""},
                    // Quoted, or by another name: the rule of the program's name as before.
                    CasoDeLinha{"\"C:\\Program Files\\Ponto\\comunicador.exe\" 12 COL", "12 COL"},
                    CasoDeLinha{"comunicador.exe 12 COL", "12 COL"},
                    CasoDeLinha{"C:\\Program Files\\Ponto\\comunicador.exe2 12 COL",
                                "Files\\Ponto\\comunicador.exe2 12 COL"},
                    CasoDeLinha{"C:\\Program 12 COL", "12 COL"}));

}  // namespace
