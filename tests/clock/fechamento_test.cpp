// "Fechar" and the window's own close, idle and in each pause of a push. Each case runs in a
// child process (a death test) with the real end of the program, so that the click travels
// through Qt's event delivery as it does for the operator. The child tells what happened by its
// exit status:
//   10 the program ended with status 0, the settings window still loaded;
//   20 the program ended with status 0, the settings window unloaded;
//    3 a message box was shown;  4 the connection was released;  6 the push ran to its end.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "ambiente_do_envio.h"
#include "sdk/tc400.h"

namespace {

enum class Acao { ClicaFechar, FechaAJanela };

struct Fechamento {
    const char* nome;
    Acao acao;
    // The library call after which the action comes, in the pause that follows it; empty: the
    // window is idle.
    const char* depoisDe;
    std::vector<std::string> recebidos;  // what the terminal got, disconnects aside
    int status;
};

void PrintTo(const Fechamento& caso, std::ostream* saida) { *saida << caso.nome; }

class FechamentoDeathTest : public AmbienteDoEnvio,
                            public ::testing::WithParamInterface<Fechamento> {};

std::vector<std::string> SemDesconexao(const std::vector<std::string>& comandos) {
    std::vector<std::string> nomes;
    for (const auto& c : comandos) {
        const std::string nome = c.substr(0, c.find(' '));
        if (nome != "disconnect") nomes.push_back(nome);
    }
    return nomes;
}

TEST_P(FechamentoDeathTest, EncerraNaHoraSemCaixaNemDesconexao) {
    const Fechamento& caso = GetParam();
    IniciaTerminal();
    AbreJanela();

    const auto age = [this, acao = caso.acao] {
        if (acao == Acao::ClicaFechar) {
            QTest::mouseClick(Fechar(), Qt::LeftButton);
        } else {
            janela_->close();
        }
    };
    const auto filho = [&] {
        DefineFimDoPrograma(
            [](int status) { std::_Exit((frmCONFIG::EstaCarregado() ? 10 : 20) + status); });
        DefineMensageiro([](const QString&, Icone) { std::_Exit(3); });
        QString erro;
        const auto real = CarregaTc400(CandidatosTc400(), &erro);
        if (!real) std::_Exit(5);
        FuncoesTc400 tabela = *real;
        tabela.UnregisterSnoNet = [](std::int32_t) -> std::int32_t { std::_Exit(4); };
        const std::string depoisDe = caso.depoisDe;
        // The action waits for the pause: the push processes events only there.
        const auto agendaAcao = [&] { QTimer::singleShot(0, age); };
        if (depoisDe == "CKT_RegisterNet") {
            tabela.RegisterNet = [real, agendaAcao](std::int32_t t, const char* ip) {
                const auto r = real->RegisterNet(t, ip);
                agendaAcao();
                return r;
            };
        } else if (depoisDe == "CKT_SetDeviceDate") {
            tabela.SetDeviceDate = [real, agendaAcao](std::int32_t t, std::int16_t a,
                                                      std::uint8_t m, std::uint8_t d) {
                const auto r = real->SetDeviceDate(t, a, m, d);
                agendaAcao();
                return r;
            };
        } else if (depoisDe == "CKT_SetDeviceTime") {
            tabela.SetDeviceTime = [real, agendaAcao](std::int32_t t, std::uint8_t h,
                                                      std::uint8_t m, std::uint8_t s) {
                const auto r = real->SetDeviceTime(t, h, m, s);
                agendaAcao();
                return r;
            };
        }
        DefineFuncoesTc400(tabela);
        if (depoisDe.empty()) {
            age();
        } else {
            QTest::mouseClick(Link(), Qt::LeftButton);
        }
        std::_Exit(6);
    };
    EXPECT_EXIT(filho(), ::testing::ExitedWithCode(caso.status), "");

    // The child's link closes with it; until then the terminal has logged all it received.
    if (!caso.recebidos.empty()) {
        ASSERT_TRUE(simulador_.EsperaComando("disconnect"));
    }
    EXPECT_EQ(SemDesconexao(simulador_.Comandos()), caso.recebidos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FechamentoDeathTest,
    ::testing::Values(
        Fechamento{"FecharParado", Acao::ClicaFechar, "", {}, 10},
        Fechamento{"JanelaFechadaParada", Acao::FechaAJanela, "", {}, 20},
        Fechamento{"FecharAoConectar", Acao::ClicaFechar, "CKT_RegisterNet", {"connect"}, 10},
        Fechamento{
            "JanelaFechadaAoConectar", Acao::FechaAJanela, "CKT_RegisterNet", {"connect"}, 20},
        Fechamento{"FecharDepoisDaData",
                   Acao::ClicaFechar,
                   "CKT_SetDeviceDate",
                   {"connect", "setdate"},
                   10},
        Fechamento{"JanelaFechadaDepoisDaData",
                   Acao::FechaAJanela,
                   "CKT_SetDeviceDate",
                   {"connect", "setdate"},
                   20},
        Fechamento{"FecharDepoisDaHora",
                   Acao::ClicaFechar,
                   "CKT_SetDeviceTime",
                   {"connect", "setdate", "settime"},
                   10},
        Fechamento{"JanelaFechadaDepoisDaHora",
                   Acao::FechaAJanela,
                   "CKT_SetDeviceTime",
                   {"connect", "setdate", "settime"},
                   20}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
