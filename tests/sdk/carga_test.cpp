// The program's loader of the terminal library: where it looks, what it says when the library is
// missing (a missing function: carga_pela_ponte_test.cpp), and the seam that puts a fake in its
// place. A test executable of its own: none of these tests may find the real library already
// loaded in the process.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <cstring>

#include "platform/tradutor.h"
#include "program/mensagem.h"
#include "program/programa.h"
#include "sdk/tc400.h"
#include "simulador.h"
#include "tc400_falso.h"

namespace {

// Catches the error report: the message it would show, and the end of the program.
class Carga : public ::testing::Test {
protected:
    void SetUp() override {
        DefineMensageiro([this](const QString& texto, Icone icone) {
            mensagens.push_back(texto);
            icones.push_back(icone);
        });
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
        DefineFuncoesTc400(std::nullopt);
    }
    void TearDown() override {
        DefineTradutorDaPlataforma({});
        DefineFuncoesTc400(std::nullopt);
        DefineMensageiro({});
        DefineFimDoPrograma({});
        CaminhoApp.clear();
    }

    // The status the program ended with while `chamada` ran; -1 when it did not end.
    template <typename F>
    int StatusAoChamar(F chamada) {
        try {
            chamada();
        } catch (const ProgramaEncerrado& fim) {
            return fim.status;
        }
        return -1;
    }

    std::vector<QString> mensagens;
    std::vector<Icone> icones;
};

}  // namespace

TEST_F(Carga, LooksInTheProgramFolderFirstThenInTheSystemPath) {
    CaminhoApp = QStringLiteral("/opt/comunicador/");
    EXPECT_EQ(CandidatosTc400(), QStringList({QStringLiteral("/opt/comunicador/libtc400.so"),
                                              QStringLiteral("tc400")}));
}

TEST_F(Carga, AMissingLibraryEndsTheProgramWithAReportNamingWhereItWasLookedFor) {
    teste::PastaTemporaria vazia;
    CaminhoApp = QString::fromStdString(vazia.Caminho() + "/");
    EXPECT_EQ(StatusAoChamar([] { CKT_SetDeviceDate(1, 2026, 12, 16); }), 1);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(icones[0], Icone::Erro);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("não foi encontrada")))
        << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains(CaminhoApp + QStringLiteral("libtc400.so")));
}

// The reports reach the operator in the chosen language: each of their pieces passes through the
// translation on its own, while file names, function names and the system's reasons stay as they
// are.
TEST_F(Carga, EachPieceOfAReportPassesThroughTheTranslationAlone) {
    DefineTradutorDaPlataforma([](const QString& texto) { return "[" + texto + "]"; });
    teste::PastaTemporaria vazia;
    CaminhoApp = QString::fromStdString(vazia.Caminho() + "/");
    EXPECT_EQ(StatusAoChamar([] { CKT_UnregisterSnoNet(1); }), 1);

    teste::PastaTemporaria incompleta;
    const QString biblioteca = QString::fromStdString(incompleta.Caminho() + "/libtc400.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIBLIOTECA_INCOMPLETA), biblioteca));
    CaminhoApp = QString::fromStdString(incompleta.Caminho() + "/");
    EXPECT_EQ(StatusAoChamar([] { CKT_ClearClockingRecord(1, 0, 0); }), 1);

    ASSERT_EQ(mensagens.size(), 2u);
    const QString naoEncontrada =
        "[A biblioteca do terminal tc400 não foi encontrada] ([procurada em:] " +
        QString::fromStdString(vazia.Caminho()) +
        "/libtc400.so; tc400 [no caminho de bibliotecas do sistema]). [Instale a biblioteca tc400 "
        "na pasta do programa.] [Detalhes:] ";
    EXPECT_TRUE(mensagens[0].startsWith(naoEncontrada)) << mensagens[0].toStdString();
    EXPECT_FALSE(mensagens[0].mid(naoEncontrada.size()).contains(u'[')) << "the system's reasons";
    EXPECT_EQ(mensagens[1],
              "[A biblioteca do terminal não tem uma função de que o programa precisa:] "
              "CKT_ClearClockingRecord (" +
                  biblioteca +
                  "). [Instale a versão da biblioteca tc400 que acompanha o programa.]");
}

TEST_F(Carga, AFakeTableTakesTheCallsWithTheirArgumentsAndFailsOnCue) {
    teste::PastaTemporaria vazia;
    CaminhoApp = QString::fromStdString(vazia.Caminho() + "/");  // the real library is not there
    teste::Tc400Falso falso;
    falso.registros = {
        {1234, "2026-12-16 08:05:00"}, {-1, "2026-12-16 08:06:00"}, {77, "2026-12-16 17:59:59"}};
    falso.porLote = 2;
    falso.falham = {"CKT_SetDeviceTime"};
    DefineFuncoesTc400(falso.Tabela());

    EXPECT_EQ(CKT_RegisterNet(12, "10.0.0.5"), 1);
    EXPECT_EQ(CKT_SetDeviceDate(12, 2026, 12, 16), 1);
    EXPECT_EQ(CKT_SetDeviceTime(12, 8, 5, 0), 0);
    std::int32_t handle = 0, total = 0, quantidade = 0;
    std::uintptr_t lote = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(12, &handle), 1);
    EXPECT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 2);
    EXPECT_EQ(total, 3);
    ASSERT_EQ(quantidade, 2);
    const auto esperado = teste::Tc400Falso::Bytes(falso.registros[1]);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(lote + 40), esperado.data(), 40), 0);
    EXPECT_EQ(falso.LotesPendentes(), 1);
    CKT_FreeMemory(lote);
    EXPECT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 1);
    EXPECT_EQ(quantidade, 1);
    CKT_FreeMemory(lote);
    EXPECT_EQ(falso.LotesPendentes(), 0);
    CKT_ClearClockingRecord(12, 0, 0);
    CKT_UnregisterSnoNet(12);

    EXPECT_EQ(falso.chamadas, (std::vector<std::string>{
                                  "CKT_RegisterNet 12 10.0.0.5", "CKT_SetDeviceDate 12 2026 12 16",
                                  "CKT_SetDeviceTime 12 8 5 0", "CKT_GetClockingRecordEx 12",
                                  "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
                                  "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
                                  "CKT_ClearClockingRecord 12 0 0", "CKT_UnregisterSnoNet 12"}));
    EXPECT_TRUE(mensagens.empty());
}
