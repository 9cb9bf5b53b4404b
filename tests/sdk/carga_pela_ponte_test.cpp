// Reaching the terminal library through the bridge, in process: what the operator is told when
// the bridge or the library it needs is missing, and a function the library lacks, named only
// when a call reaches it (in process and through the bridge alike).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <clocale>
#include <string>
#include <vector>

#include "ambiente_do_programa.h"
#include "program/programa.h"
#include "sdk/tc400.h"

namespace {

using teste::AmbienteDoPrograma;

// The first bytes of a 32-bit ELF library: enough for the dynamic loader to tell its class.
QByteArray CabecalhoElf32() {
    QByteArray bytes(
        "\x7f"
        "ELF\x01\x01\x01",
        7);
    bytes.append(57, '\0');
    return bytes;
}

enum class Biblioteca { Real, DeOutraPalavra, QueNaoEBiblioteca };

struct Falta {
    const char* nome;
    Biblioteca biblioteca;
    bool forcada;      // TC400_PONTE=1
    QByteArray ponte;  // "real": this build's bridge; "": none; anything else: the file's bytes
    std::vector<QString> diz;  // what the report must hold ("$" stands for the program folder)
    const char* localidade = nullptr;  // the C library's locale during the load; none: as it is
};

void PrintTo(const Falta& caso, std::ostream* saida) { *saida << caso.nome; }

class CargaPelaPonte : public AmbienteDoPrograma, public ::testing::WithParamInterface<Falta> {};

TEST_P(CargaPelaPonte, RelatoDizOQueFalta) {
    const Falta& caso = GetParam();
    switch (caso.biblioteca) {
        case Biblioteca::Real:
            PoeBibliotecaNaPasta();
            break;
        case Biblioteca::DeOutraPalavra:
            GravaBytes(CaminhoApp + "libtc400.so", CabecalhoElf32());
            break;
        case Biblioteca::QueNaoEBiblioteca:
            GravaBytes(CaminhoApp + "libtc400.so", "MZ nada\n");
            break;
    }
    if (caso.ponte == "real") {
        UsaPonte();
    } else if (!caso.ponte.isEmpty()) {
        GravaBytes(CaminhoApp + "tc400-ponte", caso.ponte);
    }
    if (caso.forcada) qputenv("TC400_PONTE", "1");
    // The system's reasons for a failed load come in the user's language.
    const std::string localidadeAntes = std::setlocale(LC_ALL, nullptr);
    if (caso.localidade != nullptr) {
        ASSERT_NE(std::setlocale(LC_ALL, caso.localidade), nullptr)
            << caso.localidade << " is not installed (./run test generates it)";
    }

    const auto status = StatusDoFim([] { CKT_RegisterNet(kTerminal, "127.0.0.1"); });
    std::setlocale(LC_ALL, localidadeAntes.c_str());
    EXPECT_EQ(status, 1);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    for (QString texto : caso.diz) {
        texto.replace("$", CaminhoApp);
        EXPECT_TRUE(mensagens_[0].texto.contains(texto))
            << mensagens_[0].texto.toStdString() << "\nlacks: " << texto.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CargaPelaPonte,
    ::testing::Values(
        Falta{"PonteAusenteComTC400_PONTE",
              Biblioteca::Real,
              true,
              "",
              {"$tc400-ponte", "não foi encontrado", "TC400_PONTE=1"}},
        Falta{"PonteAusenteComBibliotecaDeOutraPalavra",
              Biblioteca::DeOutraPalavra,
              false,
              "",
              {"$tc400-ponte", "não foi encontrado", "$libtc400.so", "outra arquitetura"}},
        Falta{"PonteAusenteComBibliotecaDeOutraPalavraEmPortugues",
              Biblioteca::DeOutraPalavra,
              false,
              "",
              {"$tc400-ponte", "não foi encontrado", "$libtc400.so", "outra arquitetura"},
              "pt_BR.UTF-8"},
        Falta{"PonteQueNaoPodeSerIniciada",
              Biblioteca::DeOutraPalavra,
              false,
              "não é um programa\n",
              {"$tc400-ponte", "não pôde ser iniciado"}},
        Falta{"PonteSemBibliotecaQueCarregue",
              Biblioteca::QueNaoEBiblioteca,
              true,
              "real",
              {"$tc400-ponte", "não pôde ser carregada", "$libtc400.so"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// A library lacking CKT_ClearClockingRecord: the other functions serve, and the report names the
// missing one when it is called.
class FuncaoAusente : public AmbienteDoPrograma, public ::testing::WithParamInterface<bool> {};

TEST_P(FuncaoAusente, SoOChamadoEncerraNomeandoAFuncao) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIBLIOTECA_INCOMPLETA), CaminhoApp + "libtc400.so"));
    if (GetParam()) UsaPonte();
    IniciaTerminal();

    EXPECT_EQ(CKT_RegisterNet(kTerminal, simulador_.Host().c_str()), 1);
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2026, 12, 16), 1);
    EXPECT_TRUE(mensagens_.empty());
    EXPECT_EQ(FalhaDaBibliotecaTc400(), std::nullopt) << "a library that serves has not failed";
    EXPECT_EQ(StatusDoFim([] { CKT_ClearClockingRecord(kTerminal, 0, 0); }), 1);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_TRUE(mensagens_[0].texto.contains("CKT_ClearClockingRecord"))
        << mensagens_[0].texto.toStdString();
    EXPECT_TRUE(mensagens_[0].texto.contains(CaminhoApp + "libtc400.so"))
        << mensagens_[0].texto.toStdString();
    EXPECT_TRUE(simulador_.EsperaComando("setdate 2026-12-16"));
}

// A library lacking CKT_FreeMemory ends the run at the first batch handed back, through the
// bridge as in process: the bridge puts off the later ones to save round trips, but not the
// first, so a clear never runs in a library that could not hand a batch back.
TEST_P(FuncaoAusente, SemFreeMemoryOPrimeiroLoteDevolvidoEncerra) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIBLIOTECA_SEM_FREEMEMORY), CaminhoApp + "libtc400.so"));
    if (GetParam()) UsaPonte();
    IniciaTerminal({"--generate", "150", "--batch", "100"});
    ASSERT_EQ(CKT_RegisterNet(kTerminal, simulador_.Host().c_str()), 1);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    std::int32_t total = 0;
    std::int32_t quantidade = 0;
    std::uintptr_t lote = 0;
    ASSERT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 2);
    ASSERT_EQ(quantidade, 100);
    ASSERT_NE(lote, 0u);

    EXPECT_EQ(StatusDoFim([lote] { CKT_FreeMemory(lote); }), 1);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_TRUE(mensagens_[0].texto.contains("CKT_FreeMemory"))
        << mensagens_[0].texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Caminhos, FuncaoAusente, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PelaPonte" : "EmProcesso"; });

// A bridge that fails a call: the call answers 0 as a terminal that did not answer would, and so
// does every later one, at once; FalhaDaBibliotecaTc400 then tells the operator what happened and
// names the library, so that the caller reports it instead of ending silently.
struct PonteQueFalha {
    const char* nome;
    const char* modo;  // of ponte_falsa
    QString diz;
};

void PrintTo(const PonteQueFalha& caso, std::ostream* saida) { *saida << caso.nome; }

class FalhaDaPonte : public AmbienteDoPrograma,
                     public ::testing::WithParamInterface<PonteQueFalha> {
protected:
    void TearDown() override {
        qunsetenv("TC400_PONTE_LANCADOR");
        qunsetenv("TC400_PONTE_LIMITE_MS");
        AmbienteDoPrograma::TearDown();
    }
};

TEST_P(FalhaDaPonte, ChamadasFalhamEARelatoDizOQueHouve) {
    const PonteQueFalha& caso = GetParam();
    PoeBibliotecaNaPasta();
    UsaPonte();
    qputenv("TC400_PONTE_LANCADOR", QByteArray(PONTE_FALSA " ") + caso.modo);
    // Long enough for the bridge to start and introduce itself on a busy machine.
    qputenv("TC400_PONTE_LIMITE_MS", "2000");

    EXPECT_EQ(FalhaDaBibliotecaTc400(), std::nullopt);
    EXPECT_EQ(CKT_RegisterNet(kTerminal, "127.0.0.1"), 0);
    const std::optional<QString> falha = FalhaDaBibliotecaTc400();
    ASSERT_TRUE(falha.has_value());
    EXPECT_TRUE(falha->startsWith(caso.diz + " (/biblioteca/falsa/libtc400.so)."))
        << falha->toStdString();
    EXPECT_TRUE(falha->contains("reinstale a biblioteca tc400")) << falha->toStdString();

    std::int32_t handle = 0;
    EXPECT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 0);
    EXPECT_EQ(FalhaDaBibliotecaTc400(), falha);
    EXPECT_TRUE(mensagens_.empty()) << "the caller reports it, when it knows what was lost";
}

// A bridge left from an older version (an upgrade that did not replace it) speaks other frames:
// the program does not speak to it, and says what to install.
TEST_F(FalhaDaPonte, PonteDeOutraVersaoERelatada) {
    PoeBibliotecaNaPasta();
    UsaPonte();
    qputenv("TC400_PONTE_LANCADOR", QByteArray(PONTE_FALSA " antiga"));

    EXPECT_EQ(StatusDoFim([] { CKT_RegisterNet(kTerminal, "127.0.0.1"); }), 1);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto,
              "O programa auxiliar que liga o programa à biblioteca do terminal é de outra "
              "versão: " +
                  CaminhoApp +
                  "tc400-ponte. Instale o tc400-ponte que acompanha o programa na pasta do "
                  "programa.");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDaPonte,
    ::testing::Values(PonteQueFalha{"Terminou", "termina",
                                    "A biblioteca do terminal terminou de forma inesperada"},
                      PonteQueFalha{"RespostaSemSentido", "disparate",
                                    "A biblioteca do terminal deu uma resposta sem sentido"},
                      PonteQueFalha{"SemResposta", "cala",
                                    "A biblioteca do terminal não respondeu em 2 segundos"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
