/*
 * Checks the conversions between text and numbers table by table: the lenient reading of a leading
 * number, the strict reading of a whole text, rounding to 32 bits, regional marks, trimming and
 * zero padding. Each test walks its table with expectations that don't stop the loop, so one bad
 * row doesn't hide the rows after it. The tables are constant and the tests share nothing else, so
 * their order doesn't matter. The regional test chains two conversions, reading and then rounding,
 * so a wrong row there can come from either.
 */
#include "numbers/conversoes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Expected where a text overflows a double, as 1e400 does beyond about 1.8e308, and later an input
// that rounding has to refuse.
const double kInfinito = std::numeric_limits<double>::infinity();

// There is no flag for failure: a text without a leading number expects 0, the same result as a
// written zero.
struct CasoValor {
    const char16_t* texto;
    double esperado;
};

// The leading number of a settings line or a port text.
const CasoValor kValoresIniciais[] = {
    {u"", 0},
    {u"12", 12},
    {u"  12  ", 12},
    {u"1 2 3", 123},
    {u"\t1\n2", 12},
    {u"1\r2", 1},  // only blanks, tabs and line feeds are passed over
    {u"-5", -5},
    {u"+5", 5},
    {u"- 5", -5},
    {u"--5", 0},
    {u"+-5", 0},
    {u"0012", 12},
    {u"1.5", 1.5},
    {u".5", 0.5},
    {u"-.5", -0.5},
    {u"5.", 5},
    {u".", 0},
    {u"1.2.3", 1.2},
    {u"1,5", 1},
    {u"1e3", 1000},
    {u"1E3", 1000},
    {u"2e-1", 0.2},
    {u"1 e 2", 100},
    {u"1e", 1},
    {u"1e+", 1},
    {u"1ex", 1},
    {u"1d2", 1},
    {u"12abc", 12},
    {u"1 Serial", 1},
    {u"abc", 0},
    {u"COM3", 0},
    {u"&H10", 0},
    {u"1e400", kInfinito},
    {u"-1e400", -kInfinito},
    {u"1e-400", 0},
    {u"0.0000000000000000000000000000000000000000000000000000000000000000000001e-300", 0},
};

TEST(ValorInicial, LeONumeroDoInicioDoTexto) {
    for (const auto& caso : kValoresIniciais) {
        const QString texto = QString::fromUtf16(caso.texto);
        // Compared exactly, with no tolerance: "2e-1" must give the very double that the literal
        // 0.2 gives.
        EXPECT_EQ(ValorInicial(texto), caso.esperado) << texto.toStdString();
    }
}

// In a refused row `valor` is only a filler, since the test compares it only after a number was
// read.
struct CasoNumero {
    const char16_t* texto;
    bool ehNumero;
    double valor;
};

// Stricter than the leading-number table: "1 0" and "10a" are refused here, while there "1 2 3"
// gives 123 and "12abc" gives 12. Spaces around the number are accepted, but a tab is not.
const CasoNumero kNumeros[] = {
    {u"10", true, 10},     {u"3.5", true, 3.5},   {u" 10 ", true, 10},  {u"-1", true, -1},
    {u"+1", true, 1},      {u".5", true, 0.5},    {u"5.", true, 5},     {u"1e5", true, 1e5},
    {u"1E-5", true, 1e-5}, {u"0012", true, 12},   {u"", false, 0},      {u" ", false, 0},
    {u"-", false, 0},      {u".", false, 0},      {u"1e", false, 0},    {u"e5", false, 0},
    {u"1 0", false, 0},    {u"- 1", false, 0},    {u"1,5", false, 0},   {u"1,000", false, 0},
    {u"$1", false, 0},     {u"R$ 1", false, 0},   {u"0x10", false, 0},  {u"&H10", false, 0},
    {u"10a", false, 0},    {u"\t10", false, 0},   {u"1e5.5", false, 0}, {u"abc", false, 0},
    {u"IP", false, 0},     {u"\u0661", false, 0},  // a digit of another script
};

TEST(LeComoNumero, SoOTextoInteiroEmFormaSimples) {
    for (const auto& caso : kNumeros) {
        const QString texto = QString::fromUtf16(caso.texto);
        // Both functions are held to the same flag, so that they can't come to disagree about what
        // a number is.
        EXPECT_EQ(LeComoNumero(texto), caso.ehNumero) << texto.toStdString();
        const auto numero = NumeroDoTexto(texto);
        EXPECT_EQ(numero.has_value(), caso.ehNumero) << texto.toStdString();
        // Reading an empty optional is undefined; a wrongly refused text has already been reported
        // above.
        if (numero) {
            EXPECT_EQ(*numero, caso.valor) << texto.toStdString();
        }
    }
}

struct CasoArredondamento {
    double valor;
    std::optional<qint32> esperado;
};

// The limit applies to the rounded value. 2147483647.5 lies halfway and goes to the even
// 2147483648, one too many, so it is refused; -2147483648.5 goes to the even -2147483648, which
// still fits.
const CasoArredondamento kArredondamentos[] = {
    {0.0, 0},
    {0.5, 0},
    {1.5, 2},
    {2.5, 2},
    {3.5, 4},
    {1.4999999, 1},
    {1.5000001, 2},
    {-0.5, 0},
    {-1.5, -2},
    {-2.5, -2},
    {-3.5, -4},
    {-0.4, 0},
    {2147483647.0, 2147483647},
    {2147483647.4, 2147483647},
    {2147483647.5, std::nullopt},
    {2147483648.0, std::nullopt},
    {-2147483648.0, std::numeric_limits<qint32>::min()},
    {-2147483648.5, std::numeric_limits<qint32>::min()},
    {-2147483649.0, std::nullopt},
    {1e300, std::nullopt},
    {kInfinito, std::nullopt},
    {-kInfinito, std::nullopt},
    {std::nan(""), std::nullopt},
};

TEST(ArredondaParaInteiro, MetadeParaOParEErroForaDe32Bits) {
    for (const auto& caso : kArredondamentos) {
        EXPECT_EQ(ArredondaParaInteiro(caso.valor), caso.esperado) << caso.valor;
    }
}

// The terminal number in the computer's regional format: Linux's marks (the main application's
// plain form) and the Brazilian ones, where "1.000" is a thousand and "12,5" twelve and a half.
const MarcasNumericas kPonto{QStringLiteral("."), QString()};
// The decimal mark comes first, then the grouping mark. The other set leaves grouping empty, which
// is why "1,000" is refused under it.
const MarcasNumericas kBrasil{QStringLiteral(","), QStringLiteral(".")};

struct CasoRegional {
    const char* texto;
    // Dereferenced without a check, so every row must point to one of the constants above.
    const MarcasNumericas* marcas;
    std::optional<qint32> esperado;
};

const CasoRegional kRegionais[] = {
    // The main application's plain digits read the same under both.
    {"12", &kPonto, 12},
    {"12", &kBrasil, 12},
    {"0012", &kPonto, 12},
    {"0012", &kBrasil, 12},
    {" 1000 ", &kBrasil, 1000},
    {"2147483647", &kBrasil, 2147483647},
    {"12.5", &kPonto, 12},
    {"13.5", &kPonto, 14},
    {"1.000", &kPonto, 1},
    {"1,000", &kPonto, std::nullopt},
    {"12,5", &kPonto, std::nullopt},
    {"1.000", &kBrasil, 1000},
    {"1.000.000", &kBrasil, 1000000},
    {"12,5", &kBrasil, 12},
    {"13,5", &kBrasil, 14},
    {"1.000,5", &kBrasil, 1000},
    {"1e3", &kBrasil, 1000},
    {"-1.000", &kBrasil, -1000},
    // Badly grouped: refused, never guessed.
    {"12.5", &kBrasil, std::nullopt},
    {"1.00", &kBrasil, std::nullopt},
    {"1.0000", &kBrasil, std::nullopt},
    {"1000.000", &kBrasil, std::nullopt},
    {".000", &kBrasil, std::nullopt},
    {"1..000", &kBrasil, std::nullopt},
    {"1.000.", &kBrasil, std::nullopt},
    {"1,000.5", &kBrasil, std::nullopt},
    {"1,5,0", &kBrasil, std::nullopt},
    {"doze", &kBrasil, std::nullopt},
    {"", &kBrasil, std::nullopt},
};

TEST(NumeroNoFormato, MarcasDoComputadorEAgrupamentoCorreto) {
    for (const auto& caso : kRegionais) {
        const auto numero = NumeroNoFormato(QString::fromUtf8(caso.texto), *caso.marcas);
        // A refused text stays empty and skips the rounding. "13,5" under the Brazilian marks is
        // read as 13.5 and rounds to 14.
        EXPECT_EQ(numero ? ArredondaParaInteiro(*numero) : std::nullopt, caso.esperado)
            << "\"" << caso.texto << "\" with the decimal mark "
            << caso.marcas->decimal.toStdString();
    }
}

TEST(SemEspacosEmVolta, SoOEspacoNasPontas) {
    const struct {
        const char16_t* texto;
        const char16_t* esperado;
    } casos[] = {
        {u"", u""},
        {u"   ", u""},
        {u" 10.0.0.5  ", u"10.0.0.5"},
        {u"1 2", u"1 2"},  // inside, a space is content
        {u"\t1\t", u"\t1\t"},
        {u" \r\n", u"\r\n"},
        {u"\u00a0x\u00a0", u"\u00a0x\u00a0"},  // no other kind of blank
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(SemEspacosEmVolta(QStringView(caso.texto)), QStringView(caso.esperado))
            << QString::fromUtf16(caso.texto).toStdString();
    }
}

// `digitos` is a minimum that leaves out the sign: -7 with 3 gives "-007", and 1234 keeps its four
// digits.
struct CasoFormato {
    qint64 valor;
    int digitos;
    const char* esperado;
};

// The last row has no positive counterpart in 64 bits, so code that simply negated the value to
// get its digits would overflow.
const CasoFormato kFormatos[] = {
    {7, 3, "007"},
    {0, 3, "000"},
    {123, 3, "123"},
    {1234, 3, "1234"},
    {-7, 3, "-007"},
    {-1234, 3, "-1234"},
    {12, 10, "0000000012"},
    {1, 10, "0000000001"},
    {2147483647, 10, "2147483647"},
    {-5, 10, "-0000000005"},
    {std::numeric_limits<qint64>::min(), 3, "-9223372036854775808"},
};

TEST(FormataNumero, ZerosAEsquerdaESinalAntes) {
    for (const auto& caso : kFormatos) {
        EXPECT_EQ(FormataNumero(caso.valor, caso.digitos).toStdString(), caso.esperado);
    }
}

}  // namespace
