// The collection run against a fake terminal library, where the order of the calls, the moment
// of a click or a count that does not match must be exact.

#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFileInfo>
#include <QTest>
#include <chrono>
#include <thread>

#include "ambiente_da_coleta.h"
#include "tc400_falso.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

std::vector<teste::Tc400Falso::Registro> RegistrosFalsos(int quantidade) {
    std::vector<teste::Tc400Falso::Registro> registros;
    for (int i = 0; i < quantidade; ++i) {
        registros.push_back({100 + i, "2017-01-23 08:" + std::to_string(10 + i) + ":30"});
    }
    return registros;
}

std::vector<std::string> LinhasDe(int quantidade) {
    std::vector<std::string> linhas;
    for (int i = 0; i < quantidade; ++i) {
        linhas.push_back(LinhaEsperada(100 + i, 2017, 1, 23, 8, 10 + i, 12));
    }
    return linhas;
}

// Whether this process holds `caminho` open.
bool ArquivoAberto(const QString& caminho) {
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    DIR* pasta = opendir("/proc/self/fd");
    bool aberto = false;
    while (dirent* entrada = readdir(pasta)) {
        const QString link =
            QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + entrada->d_name);
        aberto = aberto || (!alvo.isEmpty() && link == alvo);
    }
    closedir(pasta);
    return aberto;
}

// A click on the button as the operator makes it, handled when the run next processes events.
void CliqueNaProximaVez(korBOTAO* botao) {
    QMetaObject::invokeMethod(
        botao, [botao] { QTest::mouseClick(botao, Qt::LeftButton); }, Qt::QueuedConnection);
}

class ColetaFalsa : public AmbienteDaColeta {
protected:
    void SetUp() override {
        AmbienteDaColeta::SetUp();
        DefineFuncoesTc400(falso_.Tabela());
    }

    int Chamadas(const std::string& funcao) const {
        int n = 0;
        for (const auto& c : falso_.chamadas) n += c.rfind(funcao, 0) == 0;
        return n;
    }

    teste::Tc400Falso falso_;
};

TEST_F(ColetaFalsa, OUltimoLoteEstaGravadoEOArquivoFechadoAntesDaLimpeza) {
    falso_.registros = RegistrosFalsos(5);
    falso_.porLote = 3;
    std::vector<std::string> noMomentoDaLimpeza;
    bool abertoNaLimpeza = true;
    falso_.aoChamar = [&](const std::string& chamada) {
        if (chamada.rfind("CKT_ClearClockingRecord", 0) == 0) {
            noMomentoDaLimpeza = LinhasDosRegistros();
            abertoNaLimpeza = ArquivoAberto(ArquivoDeRegistros());
        }
    };
    EXPECT_EQ(ExecutaColeta(), 0);

    EXPECT_EQ(noMomentoDaLimpeza, LinhasDe(5));
    EXPECT_FALSE(abertoNaLimpeza);
    EXPECT_THAT(falso_.chamadas,
                ElementsAre("CKT_RegisterNet 12 ", "CKT_GetClockingRecordEx 12",
                            "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
                            "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
                            "CKT_ClearClockingRecord 12 0 0", "CKT_UnregisterSnoNet 12"));
    EXPECT_EQ(falso_.LotesPendentes(), 0);
    EXPECT_EQ(Barra()->Value(), 5);
    EXPECT_EQ(Barra()->Max(), 5);
    EXPECT_THAT(mensagens_, IsEmpty());
}

// Once the click is handled, at most one more record is written; the bar counts exactly the
// lines, and nothing is erased.
TEST_F(ColetaFalsa, CancelarDepoisDosPrimeirosRegistros) {
    falso_.registros = RegistrosFalsos(10);
    falso_.porLote = 3;
    int polls = 0;
    int linhasNoClique = -1;
    falso_.aoChamar = [&](const std::string& chamada) {
        if (chamada.rfind("CKT_GetClockingRecordProgress", 0) == 0 && ++polls == 2) {
            // The operator clicks while the second batch travels, slower than a display frame.
            korBOTAO* botao = Cancelar();
            QMetaObject::invokeMethod(
                botao,
                [&, botao] {
                    QTest::mouseClick(botao, Qt::LeftButton);
                    linhasNoClique = Barra()->Value();
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    EXPECT_EQ(ExecutaColeta(), 0);

    ASSERT_GE(linhasNoClique, 3);
    const int linhas = int(LinhasDosRegistros().size());
    EXPECT_GE(linhas, linhasNoClique);
    EXPECT_LE(linhas, linhasNoClique + 1);
    EXPECT_LT(linhas, 10);
    EXPECT_EQ(LinhasDosRegistros(), LinhasDe(linhas));
    EXPECT_EQ(Barra()->Value(), linhas);
    EXPECT_FALSE(Cancelar()->Enabled());
    EXPECT_THAT(falso_.chamadas, Not(Contains("CKT_ClearClockingRecord 12 0 0")));
    EXPECT_EQ(falso_.LotesPendentes(), 0);
    EXPECT_EQ(falso_.chamadas.back(), "CKT_UnregisterSnoNet 12");
    EXPECT_THAT(mensagens_, IsEmpty());
}

// A click before the download has started does not keep it from starting; the flag is first
// looked at after the first record, or after the first poll when it brings none.
TEST_F(ColetaFalsa, CancelarAntesDeComecarAindaConectaEBaixaOPrimeiro) {
    falso_.registros = RegistrosFalsos(10);
    falso_.porLote = 3;
    AbreJanela();
    QTest::mouseClick(Cancelar(), Qt::LeftButton);
    ASSERT_FALSE(Cancelar()->Enabled());
    EXPECT_EQ(ExecutaColeta(), 0);

    EXPECT_EQ(LinhasDosRegistros(), LinhasDe(1));
    EXPECT_EQ(Barra()->Value(), 1);
    EXPECT_THAT(falso_.chamadas, ElementsAre("CKT_RegisterNet 12 ", "CKT_GetClockingRecordEx 12",
                                             "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
                                             "CKT_UnregisterSnoNet 12"));
}

TEST_F(ColetaFalsa, CancelarDuranteAPausaDaConexaoAindaBaixaOPrimeiro) {
    falso_.registros = RegistrosFalsos(10);
    falso_.porLote = 3;
    AbreJanela();
    CliqueNaProximaVez(Cancelar());  // handled in the half-second pause of Conectar
    EXPECT_EQ(ExecutaColeta(), 0);
    EXPECT_FALSE(Cancelar()->Enabled());
    EXPECT_EQ(LinhasDosRegistros(), LinhasDe(1));
    EXPECT_EQ(Barra()->Value(), 1);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), 0);
}

struct Desfecho {
    const char* nome;
    int registros;
    int porLote;
    std::optional<std::int32_t> total;
    std::optional<int> pollQueFalha;
    bool inicioFalha;
    int linhas;    // lines written, and the bar's Value
    int maximo;    // the bar's Max at the end
    bool limpeza;  // the terminal asked to erase
};

void PrintTo(const Desfecho& d, std::ostream* os) { *os << d.nome; }

class DesfechosDaColeta : public ColetaFalsa, public ::testing::WithParamInterface<Desfecho> {};

TEST_P(DesfechosDaColeta, SoApagaOQueFoiGravadoPorInteiro) {
    const Desfecho& caso = GetParam();
    falso_.registros = RegistrosFalsos(caso.registros);
    falso_.porLote = caso.porLote;
    falso_.totalInformado = caso.total;
    falso_.pollQueFalha = caso.pollQueFalha;
    if (caso.inicioFalha) falso_.falham = {"CKT_GetClockingRecordEx"};
    EXPECT_EQ(ExecutaColeta(), 0);

    EXPECT_EQ(LinhasDosRegistros(), LinhasDe(caso.linhas));
    EXPECT_EQ(Barra()->Value(), caso.linhas);
    EXPECT_EQ(Barra()->Max(), caso.maximo);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), caso.limpeza ? 1 : 0);
    EXPECT_EQ(falso_.chamadas.back(), "CKT_UnregisterSnoNet 12");
    EXPECT_EQ(falso_.LotesPendentes(), 0);
    EXPECT_THAT(mensagens_, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DesfechosDaColeta,
    ::testing::Values(
        Desfecho{"completa", 7, 3, std::nullopt, std::nullopt, false, 7, 7, true},
        // No poll reports a total: the bar keeps 100, and the complete download is erased.
        Desfecho{"sem_total", 7, 3, 0, std::nullopt, false, 7, 100, true},
        // The terminal announced more than it delivered, or fewer: nothing is erased.
        Desfecho{"total_maior_que_o_entregue", 5, 3, 9, std::nullopt, false, 5, 9, false},
        Desfecho{"total_menor_que_o_entregue", 7, 3, 4, std::nullopt, false, 7, 4, false},
        Desfecho{"inicio_falha", 7, 3, std::nullopt, std::nullopt, true, 0, 100, false},
        Desfecho{"segundo_poll_falha", 7, 3, std::nullopt, 2, false, 3, 7, false},
        Desfecho{"primeiro_poll_falha", 7, 3, std::nullopt, 1, false, 0, 100, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// The count and address of a poll that does not set them are not the previous batch's again.
TEST_F(ColetaFalsa, PollQueNaoEntregaLoteNaoRepeteOAnterior) {
    falso_.registros = RegistrosFalsos(5);
    falso_.porLote = 3;
    falso_.pollSemLote = 2;
    EXPECT_EQ(ExecutaColeta(), 0);

    EXPECT_EQ(LinhasDosRegistros(), LinhasDe(5));
    EXPECT_EQ(falso_.liberacoesDesconhecidas, 0);
    EXPECT_EQ(falso_.LotesPendentes(), 0);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), 1);
}

TEST_F(ColetaFalsa, ArquivoQueNaoAbreNaoTocaNoTerminal) {
    ASSERT_TRUE(QDir().mkdir(ArquivoDeRegistros()));  // a folder where the file should be
    falso_.registros = RegistrosFalsos(3);
    EXPECT_EQ(ExecutaColeta(), 1);
    EXPECT_THAT(falso_.chamadas, IsEmpty());
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains("registros.txt"));
}

TEST_F(ColetaFalsa, DiscoCheioRelataENaoApaga) {
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), ArquivoDeRegistros()));
    falso_.registros = RegistrosFalsos(3);
    EXPECT_EQ(ExecutaColeta(), 1);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), 0);
    EXPECT_EQ(falso_.chamadas.back(), "CKT_UnregisterSnoNet 12");
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains("registros.txt"));
}

TEST_F(ColetaFalsa, NumeroDeTerminalNegativoNaoCabeNaLinha) {
    NumEquipamento = -12;
    falso_.registros = RegistrosFalsos(2);
    EXPECT_EQ(ExecutaColeta(), 1);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), 0);
    EXPECT_EQ(QFileInfo(ArquivoDeRegistros()).size(), 0);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
}

}  // namespace
