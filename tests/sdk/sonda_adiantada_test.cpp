// A download cut short through the bridge, in process. The bridge fetches ahead while the run
// writes, so when the run stops after its second batch the bridge has polled further: the library
// must have seen every poll after the hand-back of the batch before it, every batch fetched ahead
// handed back before the run's next call, never a poll past the last batch, and nothing may be
// cleared: the records fetched ahead were never written. A large terminal shows the bridge stopped
// in the middle, never running far ahead of what the program read.

#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "ambiente_do_programa.h"
#include "program/programa.h"
#include "sdk/tc400.h"

namespace {

using teste::AmbienteDoPrograma;

struct Interrupcao {
    const char* nome;
    int registros;         // on the terminal, in batches of 100
    bool devolveOSegundo;  // the run hands back its second batch before it stops: it does after a
                           // cancel seen between batches, not when the export file fails in one
    bool podeIrAteOFim;    // the bridge may have fetched the whole download by then
};

void PrintTo(const Interrupcao& caso, std::ostream* saida) { *saida << caso.nome; }

class SondaAdiantada : public AmbienteDoPrograma,
                       public ::testing::WithParamInterface<Interrupcao> {
protected:
    void TearDown() override {
        qunsetenv("TC400_TRAVESSURA");
        AmbienteDoPrograma::TearDown();
    }
};

TEST_P(SondaAdiantada, DownloadInterrompidoDevolveOsLotesBuscadosENaoApaga) {
    const Interrupcao& caso = GetParam();
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIBLIOTECA_TRAVESSA), CaminhoApp + "libtc400.so"));
    UsaPonte();
    const QString registro = CaminhoApp + "chamadas.txt";
    qputenv("TC400_TRAVESSURA", ("registra=" + registro).toLocal8Bit());
    IniciaTerminal({"--generate", std::to_string(caso.registros), "--batch", "100"});

    ASSERT_EQ(CKT_RegisterNet(kTerminal, simulador_.Host().c_str()), 1);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    std::int32_t total = 0;
    std::int32_t quantidade = 0;
    for (int lote = 1; lote <= 2; ++lote) {
        std::uintptr_t endereco = 0;
        ASSERT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &endereco), 2);
        ASSERT_EQ(total, caso.registros);
        ASSERT_EQ(quantidade, 100);
        ASSERT_NE(endereco, 0u);
        if (lote == 1 || caso.devolveOSegundo) CKT_FreeMemory(endereco);
    }
    CKT_UnregisterSnoNet(kTerminal);

    EXPECT_EQ(FalhaDaBibliotecaTc400(), std::nullopt);
    const std::vector<std::string> chamadas = teste::LeLinhas(registro.toStdString());
    ASSERT_GE(chamadas.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(chamadas.begin(), chamadas.begin() + 6),
              (std::vector<std::string>{"CKT_RegisterNet", "CKT_GetClockingRecordEx",
                                        "CKT_GetClockingRecordProgress 2", "CKT_FreeMemory",
                                        "CKT_GetClockingRecordProgress 2", "CKT_FreeMemory"}));
    EXPECT_EQ(chamadas.back(), "CKT_UnregisterSnoNet");
    // Between them, the polls fetched ahead, each batch handed back before the next poll.
    const std::vector<std::string> adiante(chamadas.begin() + 6, chamadas.end() - 1);
    ASSERT_EQ(adiante.size() % 2, 0u);
    const std::size_t lotes = caso.registros / 100;
    for (std::size_t i = 0; i < adiante.size(); i += 2) {
        const bool ultimo = i / 2 + 3 == lotes;
        EXPECT_EQ(adiante[i],
                  ultimo ? "CKT_GetClockingRecordProgress 1" : "CKT_GetClockingRecordProgress 2")
            << i;
        EXPECT_EQ(adiante[i + 1], "CKT_FreeMemory") << i;
    }
    if (caso.podeIrAteOFim) {
        EXPECT_LE(adiante.size() / 2, lotes - 2);
    } else {
        // It ran ahead of what the program read by no more than the grants allow.
        EXPECT_LE(adiante.size() / 2, 96u) << "the bridge ran ahead unread";
    }
    ASSERT_TRUE(simulador_.EsperaComando("disconnect"));
    for (const std::string& comando : simulador_.Comandos()) {
        EXPECT_EQ(comando.rfind("clear", 0), std::string::npos) << comando;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, SondaAdiantada,
                         ::testing::Values(Interrupcao{"DepoisDeDevolverOLote", 500, true, true},
                                           Interrupcao{"NoMeioDoLote", 500, false, true},
                                           Interrupcao{"ComMuitoPorBuscar", 100'000, true, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
