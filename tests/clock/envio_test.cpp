// Pushes of the clock to the terminal simulator, driven by clicks on the link as the operator makes
// them. The simulator's command log tells what reached the terminal, in order; the clock is the
// test's, on which the push's pauses pass.

#include <gtest/gtest.h>

#include <QDate>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "ambiente_do_envio.h"

namespace {

// One line of the command log: "08:05:00.123 setdate 2026-12-16".
struct Comando {
    std::string nome;   // "setdate"
    std::string valor;  // "2026-12-16", empty when none
    bool recusado = false;
};

Comando LeComando(const std::string& linha) {
    Comando c;
    const QStringList partes = QString::fromStdString(linha.substr(13)).split(' ');
    c.nome = partes.value(0).toStdString();
    c.valor = partes.value(1) == "refused" ? std::string() : partes.value(1).toStdString();
    c.recusado = partes.contains("refused");
    return c;
}

// "connect", "setdate", "settime refused", ...: what came and whether it was refused.
std::vector<std::string> Resumo(const std::vector<Comando>& comandos) {
    std::vector<std::string> resumo;
    for (const auto& c : comandos) resumo.push_back(c.nome + (c.recusado ? " refused" : ""));
    return resumo;
}

class Envio : public AmbienteDoEnvio {
protected:
    std::vector<Comando> ComandosDoTerminal() const {
        std::vector<Comando> comandos;
        for (const auto& linha : simulador_.Linhas()) comandos.push_back(LeComando(linha));
        return comandos;
    }

    void ClicaNoLink() { QTest::mouseClick(Link(), Qt::LeftButton); }
};

TEST_F(Envio, DataEHoraAceitasLevamORelogioDoComputadorEUmaCaixaDeExito) {
    IniciaTerminal();
    AbreJanela();
    // Inside each pause, what the terminal has received by then: the program waits there, so the
    // terminal's log can catch up with it and hold nothing sent after the pause.
    const std::vector<std::string> antesDaPausa{"connect", "setdate", "settime"};
    std::vector<std::vector<std::string>> recebidosNaPausa;
    relogio_.aoPassar = [&](std::chrono::nanoseconds) {
        const std::size_t pausa = recebidosNaPausa.size();
        if (pausa < antesDaPausa.size()) simulador_.EsperaComando(antesDaPausa[pausa]);
        recebidosNaPausa.push_back(Resumo(ComandosDoTerminal()));
    };
    relogio_.Acerta(QDateTime(QDate(2026, 12, 16), QTime(8, 5)));
    ClicaNoLink();
    ASSERT_TRUE(simulador_.EsperaComando("disconnect"));

    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto, "Comunicação concluída com êxito!");
    EXPECT_EQ(mensagens_[0].icone, Icone::Informacao);

    const auto comandos = ComandosDoTerminal();
    ASSERT_EQ(Resumo(comandos),
              (std::vector<std::string>{"connect", "setdate", "settime", "disconnect"}));
    EXPECT_EQ(comandos[1].valor, "2026-12-16");
    // The time goes half a second after the date, and is the clock's reading at that moment: a
    // second after the click (the registration's pause and the date's), not the click's time.
    using namespace std::chrono_literals;
    EXPECT_EQ(relogio_.pausas, (std::vector<std::chrono::nanoseconds>{500ms, 500ms, 500ms}));
    EXPECT_EQ(recebidosNaPausa,
              (std::vector<std::vector<std::string>>{
                  {"connect"}, {"connect", "setdate"}, {"connect", "setdate", "settime"}}));
    EXPECT_EQ(comandos[2].valor, "08:05:01");

    EXPECT_TRUE(Link()->isEnabled());
}

// What the terminal does wrong, what it then receives, and the one box the operator sees.
struct Recusa {
    const char* nome;
    std::vector<std::string> falhas;  // simulator options
    bool terminalDesligado;           // nobody answers at the settings' address
    std::vector<std::string> recebidos;
};

void PrintTo(const Recusa& caso, std::ostream* saida) { *saida << caso.nome; }

class EnvioRecusado : public Envio, public ::testing::WithParamInterface<Recusa> {};

TEST_P(EnvioRecusado, UmaCaixaDeErroEALigacaoDesfeita) {
    const Recusa& caso = GetParam();
    IniciaTerminal(caso.falhas);
    if (caso.terminalDesligado) simulador_.Termina();
    AbreJanela();
    ClicaNoLink();
    if (!caso.terminalDesligado) {
        ASSERT_TRUE(simulador_.EsperaComando("disconnect"));
    }

    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto, "Houve um erro na comunicação");
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_EQ(Resumo(ComandosDoTerminal()), caso.recebidos);
    EXPECT_TRUE(Link()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Casos, EnvioRecusado,
                         ::testing::Values(Recusa{"DataRecusada",
                                                  {"--fault", "refuse-date"},
                                                  false,
                                                  {"connect", "setdate refused", "disconnect"}},
                                           Recusa{"HoraRecusada",
                                                  {"--fault", "refuse-time"},
                                                  false,
                                                  {"connect", "setdate", "settime refused",
                                                   "disconnect"}},
                                           Recusa{"TerminalDesligado", {}, true, {}}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Envio, LinkDesligadoDuranteOEnvioNaoComecaOutroEVoltaLigadoParaOProximo) {
    IniciaTerminal();
    AbreJanela();

    // Looks at the link from inside each of the push's pauses, and clicks it there as an impatient
    // operator would: the click travels through Qt's event delivery while the pause handles it.
    std::vector<bool> estadosDuranteOEnvio;
    relogio_.aoPassar = [&](std::chrono::nanoseconds) {
        QTimer::singleShot(0, [&] {
            estadosDuranteOEnvio.push_back(Link()->isEnabled());
            QTest::mouseClick(Link(), Qt::LeftButton);
        });
    };
    ClicaNoLink();
    relogio_.aoPassar = {};

    ASSERT_EQ(estadosDuranteOEnvio.size(), 3u);
    for (bool ligado : estadosDuranteOEnvio) EXPECT_FALSE(ligado);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_FALSE(linkLigadoNasMensagens_.at(0));
    EXPECT_TRUE(Link()->isEnabled());

    ClicaNoLink();
    ASSERT_TRUE(simulador_.EsperaComando("disconnect", std::chrono::seconds(10), 2));
    ASSERT_EQ(mensagens_.size(), 2u);
    EXPECT_EQ(mensagens_[1].texto, "Comunicação concluída com êxito!");
    EXPECT_EQ(Resumo(ComandosDoTerminal()),
              (std::vector<std::string>{"connect", "setdate", "settime", "disconnect", "connect",
                                        "setdate", "settime", "disconnect"}));
    EXPECT_TRUE(Link()->isEnabled());
}

// The vendor's library as it may come: lacking CKT_ClearClockingRecord (which only a collection
// calls), and reached in process or through the bridge. Each function is looked up at its own
// first call, so the push goes through.
enum class Caminho { EmProcesso, PelaPonte };

class EnvioSemApagar : public Envio, public ::testing::WithParamInterface<Caminho> {};

TEST_P(EnvioSemApagar, BibliotecaSemCKT_ClearClockingRecordAindaAcertaORelogio) {
    ASSERT_TRUE(QFile::remove(CaminhoApp + "libtc400.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BIBLIOTECA_INCOMPLETA), CaminhoApp + "libtc400.so"));
    if (GetParam() == Caminho::PelaPonte) UsaPonte();
    IniciaTerminal();
    AbreJanela();
    ClicaNoLink();
    ASSERT_TRUE(simulador_.EsperaComando("disconnect"));

    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto, "Comunicação concluída com êxito!");
    EXPECT_EQ(Resumo(ComandosDoTerminal()),
              (std::vector<std::string>{"connect", "setdate", "settime", "disconnect"}));
}

INSTANTIATE_TEST_SUITE_P(Caminhos, EnvioSemApagar,
                         ::testing::Values(Caminho::EmProcesso, Caminho::PelaPonte),
                         [](const auto& info) {
                             return info.param == Caminho::PelaPonte ? "PelaPonte" : "EmProcesso";
                         });

}  // namespace
