// A download cut short through the bridge, in process: the bridge has already fetched the batch
// after the last one the run took. The library must get that batch back before the run's next
// call, see every poll after the hand-back of the batch before it, and nothing may be cleared:
// the records fetched ahead were never written.

#include <gtest/gtest.h>

#include <QFile>
#include <fstream>
#include <string>
#include <vector>

#include "ambiente_do_programa.h"
#include "platform/programa.h"
#include "sdk/tc400.h"

namespace {

using teste::AmbienteDoPrograma;

std::vector<std::string> LinhasDoArquivo(const QString& caminho) {
    std::vector<std::string> linhas;
    std::ifstream arquivo(caminho.toStdString());
    for (std::string linha; std::getline(arquivo, linha);) linhas.push_back(linha);
    return linhas;
}

// Whether the run hands back the last batch it took before it stops: it does after a cancel
// seen between batches, not when the export file fails in the middle of one.
class SondaAdiantada : public AmbienteDoPrograma, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        qunsetenv("TC400_TRAVESSURA");
        AmbienteDoPrograma::TearDown();
    }
};

TEST_P(SondaAdiantada, DownloadInterrompidoDevolveOLoteBuscadoAntesENaoApaga) {
    const bool devolveOUltimo = GetParam();
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIBLIOTECA_TRAVESSA), CaminhoApp + "libtc400.so"));
    UsaPonte();
    const QString registro = CaminhoApp + "chamadas.txt";
    qputenv("TC400_TRAVESSURA", ("registra=" + registro).toLocal8Bit());
    IniciaTerminal({"--generate", "500", "--batch", "100"});

    ASSERT_EQ(CKT_RegisterNet(kTerminal, simulador_.Host().c_str()), 1);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    std::int32_t total = 0;
    std::int32_t quantidade = 0;
    for (int lote = 1; lote <= 2; ++lote) {
        std::uintptr_t endereco = 0;
        ASSERT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &endereco), 2);
        ASSERT_EQ(total, 500);
        ASSERT_EQ(quantidade, 100);
        ASSERT_NE(endereco, 0u);
        if (lote == 1 || devolveOUltimo) CKT_FreeMemory(endereco);
    }
    CKT_UnregisterSnoNet(kTerminal);

    EXPECT_EQ(FalhaDaBibliotecaTc400(), std::nullopt);
    EXPECT_EQ(LinhasDoArquivo(registro),
              (std::vector<std::string>{
                  "CKT_RegisterNet", "CKT_GetClockingRecordEx", "CKT_GetClockingRecordProgress 2",
                  "CKT_FreeMemory", "CKT_GetClockingRecordProgress 2", "CKT_FreeMemory",
                  "CKT_GetClockingRecordProgress 2", "CKT_FreeMemory", "CKT_UnregisterSnoNet"}));
    ASSERT_TRUE(simulador_.EsperaComando("disconnect"));
    for (const std::string& comando : simulador_.Comandos()) {
        EXPECT_EQ(comando.rfind("clear", 0), std::string::npos) << comando;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, SondaAdiantada, ::testing::Bool(), [](const auto& info) {
    return info.param ? "DepoisDeDevolverOLote" : "NoMeioDoLote";
});

}  // namespace
