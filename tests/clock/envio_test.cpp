// Pushes of the computer's clock to the terminal simulator, driven by clicks on the link as the
// operator makes them. The simulator's command log tells what reached the terminal, in order, and
// when (its time of day, to the millisecond, on this machine's clock).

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

constexpr int kMsPorDia = 24 * 3600 * 1000;

// One line of the command log: "08:05:00.123 setdate 2026-12-16".
struct Comando {
    int msDoDia = -1;   // when the terminal received it
    std::string nome;   // "setdate"
    std::string valor;  // "2026-12-16", empty when none
    bool recusado = false;
};

Comando LeComando(const std::string& linha) {
    Comando c;
    const QTime quando =
        QTime::fromString(QString::fromStdString(linha.substr(0, 12)), "HH:mm:ss.zzz");
    if (quando.isValid()) c.msDoDia = quando.msecsSinceStartOfDay();
    const QStringList partes = QString::fromStdString(linha.substr(13)).split(' ');
    c.nome = partes.value(0).toStdString();
    c.valor = partes.value(1) == "refused" ? std::string() : partes.value(1).toStdString();
    c.recusado = partes.contains("refused");
    return c;
}

// a - b in milliseconds of the day, the right way round across midnight.
int Diferenca(int a, int b) {
    return ((a - b) % kMsPorDia + kMsPorDia + kMsPorDia / 2) % kMsPorDia - kMsPorDia / 2;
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
    const QDate antes = QDate::currentDate();
    ClicaNoLink();
    const QDate depois = QDate::currentDate();
    ASSERT_TRUE(simulador_.EsperaComando("disconnect"));

    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].texto, "Comunicação concluída com êxito!");
    EXPECT_EQ(mensagens_[0].icone, Icone::Informacao);

    const auto comandos = ComandosDoTerminal();
    ASSERT_EQ(Resumo(comandos),
              (std::vector<std::string>{"connect", "setdate", "settime", "disconnect"}));
    const Comando& conexao = comandos[0];
    const Comando& data = comandos[1];
    const Comando& hora = comandos[2];

    const QDate dataEnviada = QDate::fromString(QString::fromStdString(data.valor), "yyyy-MM-dd");
    EXPECT_TRUE(dataEnviada == antes || dataEnviada == depois) << data.valor;

    // The time goes half a second after the date, and is the clock's reading at that moment.
    EXPECT_GE(Diferenca(hora.msDoDia, data.msDoDia), 500);
    const QTime horaEnviada = QTime::fromString(QString::fromStdString(hora.valor), "HH:mm:ss");
    ASSERT_TRUE(horaEnviada.isValid()) << hora.valor;
    const int enviada = horaEnviada.msecsSinceStartOfDay();
    const int atraso = Diferenca(hora.msDoDia, enviada);
    EXPECT_GE(atraso, 0) << hora.valor;
    // A second at least lies between the connection and the reading (two half-second pauses), so
    // a time read at the click, before the connection, would come out earlier than it.
    EXPECT_GT(Diferenca(enviada, conexao.msDoDia), 0) << hora.valor;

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

    // Looks at the link from inside the push's pauses, and clicks it there as an impatient
    // operator would.
    std::vector<bool> estadosDuranteOEnvio;
    QTimer observador;
    observador.setInterval(100);
    QObject::connect(&observador, &QTimer::timeout, [&] {
        estadosDuranteOEnvio.push_back(Link()->isEnabled());
        QTest::mouseClick(Link(), Qt::LeftButton);
    });
    observador.start();
    ClicaNoLink();
    observador.stop();

    ASSERT_FALSE(estadosDuranteOEnvio.empty());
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
