// The export line, field by field: the main application reads it by position.
#include "collection/linhadeexportacao.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// One row of the table: the inputs to FormataLinha and the text it must give. The marker is not
// part of a row, since the table test passes 'E' for every case.
struct CasoDeLinha {
    const char* nome;
    qint32 pessoa;
    // The seconds are part of the moment but have no place in the line: 23:59:59 must give
    // "23:59", cut and not rounded up.
    MomentoDaBatida momento;
    qint32 terminal;
    const char* esperada;  // without CR LF
};

// Each expected text is 20 characters of person, 10 of date, 5 of time, 1 marker and 10 of
// terminal, 46 in all. Numbers are padded with zeros on the left, and for a negative person the
// zeros come before the sign, so -5 gives eighteen zeros and then "-5".
const CasoDeLinha kCasosDeLinha[] = {
    {"exemplo", 1234, MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 1,
     "0000000000000000123423/01/201708:05E0000000001"},
    {"pessoa_zero", 0, MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 1,
     "0000000000000000000023/01/201708:05E0000000001"},
    {"pessoa_maxima", 2147483647, MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 1,
     "0000000000214748364723/01/201708:05E0000000001"},
    {"pessoa_negativa", -5, MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 1,
     "000000000000000000-523/01/201708:05E0000000001"},
    {"pessoa_minima", std::numeric_limits<qint32>::min(), MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 1,
     "000000000-214748364823/01/201708:05E0000000001"},
    {"meia_noite", 7, MomentoDaBatida{2024, 2, 29, 0, 0, 0}, 1,
     "0000000000000000000729/02/202400:00E0000000001"},
    {"segundos_descartados", 7, MomentoDaBatida{1999, 12, 31, 23, 59, 59}, 1,
     "0000000000000000000731/12/199923:59E0000000001"},
    {"terminal_12", 7, MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 12,
     "0000000000000000000723/01/201708:05E0000000012"},
    {"terminal_maximo", 7, MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 2147483647,
     "0000000000000000000723/01/201708:05E2147483647"},
    {"terminal_zero", 7, MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 0,
     "0000000000000000000723/01/201708:05E0000000000"},
    {"ano_de_um_digito", 7, MomentoDaBatida{5, 6, 7, 1, 2, 0}, 3,
     "0000000000000000000707/06/000501:02E0000000003"},
};

void PrintTo(const CasoDeLinha& c, std::ostream* os) { *os << c.nome; }

class FormataLinhaTeste : public testing::TestWithParam<CasoDeLinha> {};

TEST_P(FormataLinhaTeste, EscreveOs46CaracteresEoCrLf) {
    const CasoDeLinha& caso = GetParam();
    const auto linha = FormataLinha(caso.pessoa, caso.momento, 'E', caso.terminal);
    // Stops the case here, because reading an empty optional below would be undefined behaviour.
    ASSERT_TRUE(linha.has_value());
    const std::string texto(linha->begin(), linha->end());
    EXPECT_EQ(texto, std::string(caso.esperada) + "\r\n");
    EXPECT_EQ(texto.size(), 48u);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, FormataLinhaTeste, testing::ValuesIn(kCasosDeLinha),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(FormataLinha, EscreveOMarcadorRecebido) {
    const auto linha = FormataLinha(1, MomentoDaBatida{2020, 5, 6, 7, 8, 0}, 'S', 9);
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(std::string(linha->begin(), linha->end()),
              "0000000000000000000106/05/202007:08S0000000009\r\n");
}

// What would widen or break a field is refused rather than written.
TEST(FormataLinha, RecusaOQueNaoCabeNosCampos) {
    // The valid base: the first check accepts it, so each later refusal comes from the one
    // argument that differs.
    const MomentoDaBatida certo{2017, 1, 23, 8, 5, 0};
    EXPECT_TRUE(FormataLinha(1, certo, 'E', 1));
    // A negative terminal is refused, although a negative person is accepted in the table above.
    EXPECT_FALSE(FormataLinha(1, certo, 'E', -1));
    EXPECT_FALSE(FormataLinha(1, certo, '\0', 1));
    EXPECT_FALSE(FormataLinha(1, certo, '7', 1));
    // Each moment breaks one limit: year 10000 needs five digits, 2017 has no 29 February, and
    // hour 24 and minute 60 are one past the last valid value.
    const MomentoDaBatida impossiveis[] = {
        {10000, 1, 1, 8, 5, 0},  {0, 1, 1, 8, 5, 0},      {-1, 1, 1, 8, 5, 0},
        {2017, 2, 29, 8, 5, 0},  {2017, 13, 1, 8, 5, 0},  {2017, 1, 0, 8, 5, 0},
        {2017, 1, 23, 24, 0, 0}, {2017, 1, 23, -1, 0, 0}, {2017, 1, 23, 8, 60, 0},
    };
    for (const auto& m : impossiveis) {
        EXPECT_FALSE(FormataLinha(1, m, 'E', 1))
            << m.ano << "-" << m.mes << "-" << m.dia << " " << m.hora << ":" << m.minuto;
    }
}

}  // namespace
