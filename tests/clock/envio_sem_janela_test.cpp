// The clock push apart from its window, against a fake terminal library that records its calls
// and a clock the test sets, on which the pauses pass: a push whose pause crosses midnight, and a
// library that fails rather than answers.

#include <gtest/gtest.h>

#include <QDateTime>
#include <string>
#include <vector>

#include "ambiente_do_programa.h"
#include "clock/enviodorelogio.h"
#include "program/programa.h"
#include "program/relogio.h"
#include "sdk/tc400.h"
#include "tc400_falso.h"
#include "terminal/frmconfig.h"

namespace {

QDateTime Momento(const char* texto) {
    return QDateTime::fromString(QString::fromLatin1(texto), "yyyy-MM-dd HH:mm:ss.zzz");
}

class EnvioSemJanela : public teste::AmbienteDoPrograma {
protected:
    void SetUp() override {
        AmbienteDoPrograma::SetUp();
        DefineFuncoesTc400(falso_.Tabela());
    }

    teste::Tc400Falso falso_;
};

// The clock at the click, what the push reads on it (after the registration's pause and after
// each pause of its own, half a second each), and what the terminal gets.
struct Virada {
    const char* nome;
    const char* inicio;
    std::vector<const char*> leituras;
    std::vector<std::string> chamadas;
};

void PrintTo(const Virada& caso, std::ostream* saida) { *saida << caso.nome; }

class EnvioNaVirada : public EnvioSemJanela, public ::testing::WithParamInterface<Virada> {};

TEST_P(EnvioNaVirada, DataEHoraDoTerminalSaoDeUmSoMomento) {
    const Virada& caso = GetParam();
    std::vector<QDateTime> leituras;
    for (const char* leitura : caso.leituras) leituras.push_back(Momento(leitura));
    relogio_.Acerta(Momento(caso.inicio));

    EXPECT_TRUE(EnviaDataEHora(frmCONFIG::Carrega(), kTerminal));

    EXPECT_EQ(falso_.chamadas, caso.chamadas);
    EXPECT_EQ(relogio_.leituras, leituras);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto, "Comunicação concluída com êxito!");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EnvioNaVirada,
    ::testing::Values(
        Virada{"MeioDoDia",
               "2026-12-16 11:59:59.500",
               {"2026-12-16 12:00:00.000", "2026-12-16 12:00:00.500"},
               {"CKT_RegisterNet 12 ", "CKT_SetDeviceDate 12 2026 12 16",
                "CKT_SetDeviceTime 12 12 0 0", "CKT_UnregisterSnoNet 12"}},
        // The pause ends before midnight: the day that ends is the right one.
        Virada{"UltimoSegundoDoDia",
               "2026-12-16 23:59:58.500",
               {"2026-12-16 23:59:59.000", "2026-12-16 23:59:59.500"},
               {"CKT_RegisterNet 12 ", "CKT_SetDeviceDate 12 2026 12 16",
                "CKT_SetDeviceTime 12 23 59 59", "CKT_UnregisterSnoNet 12"}},
        // The date is read at 23:59:59.7 and the time after midnight: the new day goes again,
        // half a second before the time.
        Virada{"PausaQueCruzaAMeiaNoite",
               "2026-12-16 23:59:59.200",
               {"2026-12-16 23:59:59.700", "2026-12-17 00:00:00.200", "2026-12-17 00:00:00.700"},
               {"CKT_RegisterNet 12 ", "CKT_SetDeviceDate 12 2026 12 16",
                "CKT_SetDeviceDate 12 2026 12 17", "CKT_SetDeviceTime 12 0 0 0",
                "CKT_UnregisterSnoNet 12"}},
        Virada{"VesperaDeAnoNovo",
               "2026-12-31 23:59:59.400",
               {"2026-12-31 23:59:59.900", "2027-01-01 00:00:00.400", "2027-01-01 00:00:00.900"},
               {"CKT_RegisterNet 12 ", "CKT_SetDeviceDate 12 2026 12 31",
                "CKT_SetDeviceDate 12 2027 1 1", "CKT_SetDeviceTime 12 0 0 0",
                "CKT_UnregisterSnoNet 12"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The new day's date refused: as any refused date, one error box and no time.
TEST_F(EnvioSemJanela, DataDoNovoDiaRecusadaNaoLevaAHora) {
    relogio_.Acerta(Momento("2026-12-16 23:59:59.200"));
    falso_.aoChamar = [this](const std::string& chamada) {
        if (chamada == "CKT_SetDeviceDate 12 2026 12 17") falso_.falham = {"CKT_SetDeviceDate"};
    };

    EXPECT_FALSE(EnviaDataEHora(frmCONFIG::Carrega(), kTerminal));

    EXPECT_EQ(falso_.chamadas, (std::vector<std::string>{
                                   "CKT_RegisterNet 12 ", "CKT_SetDeviceDate 12 2026 12 16",
                                   "CKT_SetDeviceDate 12 2026 12 17", "CKT_UnregisterSnoNet 12"}));
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto, "Houve um erro na comunicação");
}

// A library that failed rather than answered (behind a bridge that died or went silent) is no
// terminal that refused: after the push's own box, if it got that far, the report tells what
// happened, and the program ends with status 1.
struct Quebra {
    const char* nome;
    const char* chamada;  // the call at which the library fails
    std::vector<std::string> chamadas;
    std::vector<QString> mensagens;
};

void PrintTo(const Quebra& caso, std::ostream* saida) { *saida << caso.nome; }

class BibliotecaQueFalhaNoEnvio : public EnvioSemJanela,
                                  public ::testing::WithParamInterface<Quebra> {};

const QString kFalha = QStringLiteral(
    "A biblioteca do terminal terminou de forma inesperada (/pasta/libtc400.so). Tente de novo.");

TEST_P(BibliotecaQueFalhaNoEnvio, CaixaDoEnvioEDepoisORelato) {
    const Quebra& caso = GetParam();
    relogio_.Acerta(Momento("2026-06-10 09:59:59.000"));
    falso_.aoChamar = [&](const std::string& chamada) {
        if (chamada.rfind(caso.chamada, 0) == 0) falso_.falhaDaBiblioteca = kFalha;
    };

    EXPECT_EQ(StatusDoFim([] { EnviaDataEHora(frmCONFIG::Carrega(), kTerminal); }), 1);

    EXPECT_EQ(falso_.chamadas, caso.chamadas);
    std::vector<QString> mensagens;
    for (const auto& mensagem : mensagens_) {
        EXPECT_EQ(mensagem.icone, Icone::Erro);
        mensagens.push_back(mensagem.texto);
    }
    EXPECT_EQ(mensagens, caso.mensagens);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BibliotecaQueFalhaNoEnvio,
    ::testing::Values(
        // At the connection: nothing after it could reach the terminal.
        Quebra{"NoRegistro", "CKT_RegisterNet", {"CKT_RegisterNet 12 "}, {kFalha}},
        Quebra{"NaData",
               "CKT_SetDeviceDate",
               {"CKT_RegisterNet 12 ", "CKT_SetDeviceDate 12 2026 6 10", "CKT_UnregisterSnoNet 12"},
               {"Houve um erro na comunicação", kFalha}},
        Quebra{"NaHora",
               "CKT_SetDeviceTime",
               {"CKT_RegisterNet 12 ", "CKT_SetDeviceDate 12 2026 6 10",
                "CKT_SetDeviceTime 12 10 0 0", "CKT_UnregisterSnoNet 12"},
               {"Houve um erro na comunicação", kFalha}}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
