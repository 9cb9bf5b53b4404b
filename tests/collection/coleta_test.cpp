// The collection run against the terminal simulator, through the real terminal library.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>

#include "ambiente_da_coleta.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// `quantidade` records of a day at work: one a minute from 06:00 of 23/01/2017, persons 1000 on,
/// the text in the form the terminal's library delivers it.
std::vector<Batida> DiaDeTrabalho(int quantidade) {
    std::vector<Batida> batidas;
    for (int i = 0; i < quantidade; ++i) {
        char texto[32];
        // The seconds step by 7 and wrap at 60, so they differ from record to record: i = 61 gives
        // person 1061 at "2017-01-23 07:01:07". The hour is not wrapped, so times stay valid only
        // up to 1080 records, the last at 23:59.
        std::snprintf(texto, sizeof texto, "2017-01-23 %02d:%02d:%02d", 6 + i / 60, i % 60,
                      (i * 7) % 60);
        batidas.push_back({1000 + i, texto});
    }
    return batidas;
}

// The lines expected in the file for DiaDeTrabalho(quantidade). Person, hour and minute repeat its
// arithmetic, so the two must change together; the seconds are left out because a line holds only
// hour and minute.
std::vector<std::string> LinhasDoDia(int quantidade) {
    std::vector<std::string> linhas;
    for (int i = 0; i < quantidade; ++i) {
        linhas.push_back(LinhaEsperada(1000 + i, 2017, 1, 23, 6 + i / 60, i % 60, 12));
    }
    return linhas;
}

class Coleta : public AmbienteDaColeta {};

TEST_F(Coleta, TerminalSemBatidasCriaOArquivoVazioEAindaPedeALimpeza) {
    IniciaTerminal({});
    EXPECT_EQ(ExecutaColeta(), 0);
    EXPECT_TRUE(QFileInfo::exists(ArquivoDeRegistros()));
    EXPECT_EQ(QFileInfo(ArquivoDeRegistros()).size(), 0);
    // With no records the bar stays at 0 of 100, not 0 of 0.
    EXPECT_EQ(Barra()->Value(), 0);
    EXPECT_EQ(Barra()->Max(), 100);
    // An empty download still counts as complete, so the clear request follows it.
    EXPECT_THAT(ComandosDoTerminal(),
                ElementsAre("connect", "download 0", "clear 0", "disconnect"));
    EXPECT_THAT(mensagens_, IsEmpty());
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
}

TEST_F(Coleta, TerminalInalcancavelDeixaOArquivoVazioSemMensagem) {
    IniciaTerminal(DiaDeTrabalho(10));
    simulador_.Termina();  // nothing listens on its port any more
    EXPECT_EQ(ExecutaColeta(), 0);
    EXPECT_TRUE(QFileInfo::exists(ArquivoDeRegistros()));
    // Ten records were waiting in the simulator, so an empty file shows that none arrived, not
    // that there were none to send.
    EXPECT_EQ(QFileInfo(ArquivoDeRegistros()).size(), 0);
    EXPECT_EQ(Barra()->Value(), 0);
    EXPECT_THAT(mensagens_, IsEmpty());
}

// One way for the simulator to hand over the same records. `opcoes` goes to its command line;
// `nome` becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
struct Entrega {
    const char* nome;
    std::vector<std::string> opcoes;
};

// GoogleTest finds this by argument type and prints the case's name instead of the object's raw
// bytes.
void PrintTo(const Entrega& e, std::ostream* os) { *os << e.nome; }

class ColetaCompleta : public AmbienteDaColeta, public ::testing::WithParamInterface<Entrega> {};

// Every record becomes its line after the lines of earlier runs, and only then is the terminal
// asked to erase them.
TEST_P(ColetaCompleta, GravaTudoDepoisDasLinhasAnterioresEApagaOTerminal) {
    // These end in 3 where the run's own lines end in 12, so old and new lines cannot be confused.
    const std::vector<std::string> anteriores{LinhaEsperada(7, 2016, 12, 31, 23, 59, 3),
                                              LinhaEsperada(8, 2017, 1, 2, 7, 0, 3)};
    {
        // The inner block closes the file, flushing its buffer, before the run opens it to append.
        QFile arquivo(ArquivoDeRegistros());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        for (const auto& linha : anteriores) arquivo.write((linha + "\r\n").c_str());
    }
    IniciaTerminal(DiaDeTrabalho(250), GetParam().opcoes);
    EXPECT_EQ(ExecutaColeta(), 0);

    std::vector<std::string> esperadas = anteriores;
    for (const auto& linha : LinhasDoDia(250)) esperadas.push_back(linha);
    EXPECT_EQ(LinhasDosRegistros(), esperadas);
    // A line is 46 characters plus CR and LF, so 2 + 250 lines make 252 * 48 = 12096 bytes.
    EXPECT_EQ(QFileInfo(ArquivoDeRegistros()).size(), qint64(esperadas.size()) * 48);
    // The bar counts this run's 250 records, without the two lines already in the file.
    EXPECT_EQ(Barra()->Value(), 250);
    EXPECT_EQ(Barra()->Max(), 250);
    EXPECT_THAT(ComandosDoTerminal(),
                ElementsAre("connect", "download 250", "clear 250", "disconnect"));
    EXPECT_THAT(teste::LeLinhas(ArmazemDoTerminal().toStdString()), IsEmpty());
    EXPECT_THAT(mensagens_, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formas, ColetaCompleta,
                         ::testing::Values(Entrega{"lotes_de_100", {"--batch", "100"}},
                                           Entrega{"um_lote_so", {"--batch", "1000"}},
                                           Entrega{"lotes_de_um", {"--batch", "1"}},
                                           // 20 characters with no NUL: the whole field is read.
                                           Entrega{"texto_de_20_caracteres",
                                                   {"--fault", "full-date-text"}}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Coleta, AsDuasFormasDeDataComESemSegundos) {
    // The seconds of 59 show that the time is cut, not rounded: 08:05:59 is written as 08:05. The
    // last two records try a negative person number and the largest signed 32-bit one.
    IniciaTerminal({{1, "2017-01-23 08:05:59"},
                    {2, "23/01/2017 08:06:59"},
                    {3, "2017-01-23 08:07"},
                    {4, "23/01/2017 08:08"},
                    {-5, "2017-01-23 00:00:00"},
                    {2147483647, "2017-01-23 23:59:59"}});
    EXPECT_EQ(ExecutaColeta(), 0);
    // The line for person -5 is spelled out: its number is padded to 20 characters with the zeros
    // before the minus sign.
    EXPECT_THAT(LinhasDosRegistros(),
                ElementsAre(LinhaEsperada(1, 2017, 1, 23, 8, 5, 12),
                            LinhaEsperada(2, 2017, 1, 23, 8, 6, 12),
                            LinhaEsperada(3, 2017, 1, 23, 8, 7, 12),
                            LinhaEsperada(4, 2017, 1, 23, 8, 8, 12),
                            "000000000000000000-523/01/201700:00E0000000012",
                            LinhaEsperada(2147483647, 2017, 1, 23, 23, 59, 12)));
    EXPECT_THAT(ComandosDoTerminal(),
                ElementsAre("connect", "download 6", "clear 6", "disconnect"));
}

// A record whose date cannot be read stops the run there: the lines before it are complete in
// the file, the operator is told, and nothing is erased.
TEST_F(Coleta, DataIlegivelNoMeioParaComRelatoESemLimpeza) {
    IniciaTerminal(DiaDeTrabalho(250), {"--fault", "bad-date-at=150"});
    EXPECT_EQ(ExecutaColeta(), 1);

    // The fault counts records from 1, so record 150 is the bad one and persons 1000 to 1148 are
    // written.
    auto esperadas = LinhasDoDia(149);
    EXPECT_EQ(LinhasDosRegistros(), esperadas);
    EXPECT_EQ(QFileInfo(ArquivoDeRegistros()).size(), 149 * 48);
    // An assertion that ends the test here, since the next lines read element 0.
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains("0000-00-00 00:00:00"))
        << mensagens_[0].texto.toStdString();
    EXPECT_THAT(ComandosDoTerminal(), ElementsAre("connect", "download 250", "disconnect"));
    EXPECT_EQ(teste::LeLinhas(ArmazemDoTerminal().toStdString()).size(), 250u);
}

// The link breaks in the middle of the download: what came whole stays, nothing is erased.
TEST_F(Coleta, LigacaoCortadaGuardaOQueChegouESemLimpeza) {
    IniciaTerminal(DiaDeTrabalho(250), {"--batch", "100", "--fault", "drop-after=150"});
    // A cut link ends with 0 and no message, unlike the unreadable date, which ends with 1.
    EXPECT_EQ(ExecutaColeta(), 0);

    const auto linhas = LinhasDosRegistros();
    EXPECT_LT(linhas.size(), 250u);
    auto esperadas = LinhasDoDia(250);
    // How many records arrive before the cut is not fixed, so the expected day is shortened to the
    // number of lines found; they must be its first ones, in order and without gaps.
    esperadas.resize(linhas.size());
    EXPECT_EQ(linhas, esperadas);
    EXPECT_EQ(Barra()->Value(), int(linhas.size()));
    // rfind with position 0 returns 0 only when the command starts with "clear", whatever count
    // follows.
    for (const auto& comando : ComandosDoTerminal(false)) EXPECT_NE(comando.rfind("clear", 0), 0u);
    EXPECT_EQ(teste::LeLinhas(ArmazemDoTerminal().toStdString()).size(), 250u);
    EXPECT_THAT(mensagens_, IsEmpty());
}

}  // namespace
