// Reading the date-and-time field of a terminal record.
#include "collection/momentodabatida.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// The 20-byte field as the record carries it: `texto` (which may hold NULs), the rest NULs.
std::array<char, kBytesDoTextoDaBatida> Campo(const std::string& texto) {
    // The braces zero the whole array, so a text shorter than 20 characters is followed by NULs
    // and one of exactly 20 has no terminator.
    std::array<char, kBytesDoTextoDaBatida> campo{};
    // A longer text is cut at 20 bytes without an error. The 22-byte case with a NUL inside keeps
    // its 16 characters, the NUL and ":99", and loses "xx".
    std::memcpy(campo.data(), texto.data(), std::min(texto.size(), campo.size()));
    return campo;
}

struct CasoLido {
    const char* nome;
    // A std::string and not a const char*, because a case may hold a NUL in the middle; such a
    // case must give its length explicitly, or the text would end at that NUL.
    std::string texto;
    MomentoDaBatida momento;
};

// The place of the four-digit year decides the order of the date: "2026/1/5" and "5/1/2026" are
// both 5 January. Blanks at either end of the field are accepted, and a text without seconds must
// give second 0.
const CasoLido kLidos[] = {
    {"iso_com_segundos", "2017-01-23 08:05:59", MomentoDaBatida{2017, 1, 23, 8, 5, 59}},
    {"iso_sem_segundos", "2017-01-23 08:05", MomentoDaBatida{2017, 1, 23, 8, 5, 0}},
    {"brasileira_com_segundos", "23/01/2017 08:05:59", MomentoDaBatida{2017, 1, 23, 8, 5, 59}},
    {"brasileira_sem_segundos", "23/01/2017 08:05", MomentoDaBatida{2017, 1, 23, 8, 5, 0}},
    {"meia_noite", "2024-02-29 00:00:00", MomentoDaBatida{2024, 2, 29, 0, 0, 0}},
    {"fim_do_dia", "31/12/1999 23:59:59", MomentoDaBatida{1999, 12, 31, 23, 59, 59}},
    // 20 characters, no NUL: the whole field is the text.
    {"vinte_com_brancos", "2017-01-23 08:05:07 ", MomentoDaBatida{2017, 1, 23, 8, 5, 7}},
    {"vinte_com_brancos_a_esquerda", " 2017-01-23 08:05:07", MomentoDaBatida{2017, 1, 23, 8, 5, 7}},
    {"vinte_sem_segundos", "    23/01/2017 08:05", MomentoDaBatida{2017, 1, 23, 8, 5, 0}},
    // Read up to the first NUL: what follows it does not count.
    {"nul_antes_dos_segundos", std::string("2017-01-23 08:05\0:99xx", 22),
     MomentoDaBatida{2017, 1, 23, 8, 5, 0}},
    // Forms a library may deliver that can be read one way only.
    {"sem_zeros", "2026-1-5 8:05:00", MomentoDaBatida{2026, 1, 5, 8, 5, 0}},
    {"ano_primeiro_com_barras", "2026/01/05 08:05:00", MomentoDaBatida{2026, 1, 5, 8, 5, 0}},
    {"ano_primeiro_com_barras_sem_zeros", "2026/1/5 8:05", MomentoDaBatida{2026, 1, 5, 8, 5, 0}},
    {"dia_primeiro_sem_zeros", "5/1/2026 8:05:09", MomentoDaBatida{2026, 1, 5, 8, 5, 9}},
    {"dia_primeiro_com_hifens", "05-01-2026 08:05", MomentoDaBatida{2026, 1, 5, 8, 5, 0}},
    {"dia_primeiro_com_hifens_sem_zeros", "5-1-2026 18:05:09",
     MomentoDaBatida{2026, 1, 5, 18, 5, 9}},
    {"separador_t", "2017-01-23T08:05:00", MomentoDaBatida{2017, 1, 23, 8, 5, 0}},
    {"separador_t_sem_segundos", "23/01/2017T8:05", MomentoDaBatida{2017, 1, 23, 8, 5, 0}},
    {"dia_31_de_um_so_digito_no_mes", "31/1/2026 23:59:59",
     MomentoDaBatida{2026, 1, 31, 23, 59, 59}},
};

// GoogleTest calls this to show the parameter, so a failure names the case instead of dumping the
// bytes of the struct.
void PrintTo(const CasoLido& c, std::ostream* os) { *os << c.nome; }

class LeMomentoLido : public testing::TestWithParam<CasoLido> {};

// Takes each text through Campo first, so the reader gets the fixed 20-byte field and not a string
// with a known length.
TEST_P(LeMomentoLido, DaADataEaHora) {
    const CasoLido& caso = GetParam();
    const auto campo = Campo(caso.texto);
    const auto momento = LeMomentoDaBatida(campo);
    // Must stay an ASSERT: the next line reads the optional, which is undefined when it is empty.
    ASSERT_TRUE(momento.has_value()) << caso.texto;
    EXPECT_EQ(*momento, caso.momento);
}

INSTANTIATE_TEST_SUITE_P(Casos, LeMomentoLido, testing::ValuesIn(kLidos),
                         [](const auto& info) { return std::string(info.param.nome); });

// There is no expected moment here, since a refusal is only an empty result and carries no reason.
struct CasoRecusado {
    const char* nome;
    std::string texto;
};

// Most rows spoil a single part of a form that is accepted above, such as minute "5" for "05" or
// two blanks for one. "01/23/2017" is refused because the day comes first, which makes 23 the
// month. The text with a fraction has 21 characters, so Campo drops its final "5" and the field
// ends in the dot. The last row ends in a byte above 127, which is negative where char is signed.
const CasoRecusado kRecusados[] = {
    {"vazio", ""},
    {"zeros", "0000-00-00 00:00:00"},
    {"trinta_de_fevereiro", "2017-02-30 08:05:00"},
    {"vinte_e_nove_de_fevereiro_sem_bissexto", "29/02/2023 08:05"},
    {"mes_13", "2017-13-01 08:05:00"},
    {"ano_zero", "0000-01-01 08:05:00"},
    {"vinte_e_quatro_horas", "2017-01-23 24:00:00"},
    {"minuto_60", "2017-01-23 08:60"},
    {"segundo_60", "2017-01-23 08:05:60"},
    {"so_a_data", "2017-01-23"},
    {"ano_de_dois_digitos", "23/01/17 08:05:00"},
    {"dois_brancos", "2017-01-23  08:05:00"},
    // A date whose parts could be read more than one way, or mixed forms: refused, not guessed.
    {"separadores_misturados", "2017-01/23 08:05:00"},
    {"separadores_misturados_dia_primeiro", "23/01-2017 08:05:00"},
    {"ano_de_tres_digitos", "217-01-23 08:05:00"},
    {"ano_de_cinco_digitos", "20170-01-23 08:05"},
    {"dia_de_tres_digitos", "023/01/2017 08:05"},
    {"mes_de_tres_digitos", "2017-001-23 08:05"},
    {"minuto_de_um_digito", "2017-01-23 08:5:00"},
    {"hora_de_tres_digitos", "2017-01-23 008:05"},
    {"segundo_de_tres_digitos", "2017-01-23 08:05:000"},
    {"pontos", "23.01.2017 08:05:00"},
    {"t_minusculo", "2017-01-23t08:05:00"},
    {"fracao_de_segundo", "2017-01-23 08:05:00.5"},
    {"hora_sem_minuto", "2017-01-23 08"},
    {"dois_pontos_no_fim", "2017-01-23 08:05:"},
    {"mes_primeiro_como_nos_eua", "01/23/2017 08:05"},
    {"segundos_pela_metade", "2017-01-23 08:05:0"},
    {"letras", "ontem de manha"},
    {"sinal", "2017-01-+3 08:05:00"},
    // The 20th character is read when there is no NUL: here it spoils the text.
    {"vigesimo_caractere", "2017-01-23 08:05:07X"},
    {"byte_alto", "2017-01-23 08:05:0\xE9"},
};

void PrintTo(const CasoRecusado& c, std::ostream* os) { *os << c.nome; }

class LeMomentoRecusado : public testing::TestWithParam<CasoRecusado> {};

// An empty result is the whole contract for bad text: the caller gets no moment, not one with some
// parts filled in.
TEST_P(LeMomentoRecusado, NaoDaMomentoNenhum) {
    const auto campo = Campo(GetParam().texto);
    EXPECT_FALSE(LeMomentoDaBatida(campo).has_value()) << GetParam().texto;
}

// The prefix is the same as for the accepted cases; the full test names still differ because the
// suite name is part of them.
INSTANTIATE_TEST_SUITE_P(Casos, LeMomentoRecusado, testing::ValuesIn(kRecusados),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
