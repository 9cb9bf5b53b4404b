// Conectar and Desconectar: the exact calls into the terminal library (a fake that records them),
// and the real link through the stand-in library to the terminal simulator, over TCP and serial.

#include <QTimer>
#include <chrono>

#include "ambiente_do_terminal.h"
#include "simulador.h"
#include "tc400_falso.h"

namespace {

using namespace std::chrono_literals;

class Conexao : public AmbienteDoTerminal {
protected:
    void SetUp() override {
        AmbienteDoTerminal::SetUp();
        DefineFuncoesTc400(falso_.Tabela());
    }

    teste::Tc400Falso falso_;
};

struct CasoDeRegistro {
    QByteArray arquivo;  // the settings file; empty: none
    std::string chamada;
};

TEST_F(Conexao, RegistraComoAsConfiguracoesDizem) {
    const CasoDeRegistro casos[] = {
        {"", "CKT_RegisterNet 12 "},
        {" 0 \r\n10.0.0.5\r\n3\r\n", "CKT_RegisterNet 12 10.0.0.5"},
        {" 0 \r\n 10.0.0.5  \r\n\r\n", "CKT_RegisterNet 12  10.0.0.5  "},
        {" 0 \r\nnot an address\r\n\r\n", "CKT_RegisterNet 12 not an address"},
        // Longer than the box takes from the keyboard: registered whole.
        {" 0 \r\n192.168.100.200:5005\r\n\r\n", "CKT_RegisterNet 12 192.168.100.200:5005"},
        {" 1 \r\n\r\n00000000000000000003\r\n", "CKT_RegisterSno 12 3"},
        {" 1 \r\n10.0.0.5\r\n3\r\n", "CKT_RegisterSno 12 3"},
        {" 1 \r\n\r\n 3\r\n", "CKT_RegisterSno 12 3"},
        {" 1 \r\n\r\n3abc\r\n", "CKT_RegisterSno 12 3"},
        {" 1 \r\n\r\n1 2\r\n", "CKT_RegisterSno 12 12"},
        {" 1 \r\n\r\n\r\n", "CKT_RegisterSno 12 0"},
        {" 1 \r\n\r\n2.5\r\n", "CKT_RegisterSno 12 2"},  // NumeroDaPorta's half to even
        {" 1 \r\n\r\n-1\r\n", "CKT_RegisterSno 12 -1"},
    };
    for (const CasoDeRegistro& caso : casos) {
        SCOPED_TRACE(caso.arquivo.toStdString());
        QFile::remove(Arquivo());
        if (!caso.arquivo.isEmpty()) {
            GravaBytes(Arquivo(), caso.arquivo);
        }
        frmCONFIG::Descarrega();
        falso_.chamadas.clear();
        frmCONFIG::Carrega().Conectar();
        frmCONFIG::Carrega().Desconectar();
        EXPECT_EQ(falso_.chamadas,
                  (std::vector<std::string>{caso.chamada, "CKT_UnregisterSnoNet 12"}));
    }
    EXPECT_TRUE(mensagens_.empty());
}

TEST_F(Conexao, EnderecoVaiEmWindows1252) {
    GravaBytes(Arquivo(), " 0 \r\ncaf\xe9\r\n\r\n");
    std::string recebido;
    FuncoesTc400 tabela = falso_.Tabela();
    tabela.RegisterNet = [&](std::int32_t, const char* endereco) {
        recebido = endereco;
        return 1;
    };
    DefineFuncoesTc400(tabela);
    frmCONFIG::Carrega().Conectar();
    EXPECT_EQ(recebido, "caf\xe9");
}

TEST_F(Conexao, VoltaMeioSegundoDepoisDoRegistroAtendendoAJanela) {
    // What the window has pending once the registration went (a click) is served in the pause.
    bool atendida = false;
    std::size_t pausasAntesDoRegistro = 1;
    falso_.aoChamar = [&](const std::string& chamada) {
        if (chamada.rfind("CKT_Register", 0) == 0) {
            pausasAntesDoRegistro = relogio_.pausas.size();
            QTimer::singleShot(0, [&] { atendida = true; });
        }
    };
    frmCONFIG& janela = frmCONFIG::Carrega();

    janela.Conectar();

    EXPECT_EQ(pausasAntesDoRegistro, 0u);
    EXPECT_EQ(relogio_.pausas, std::vector<std::chrono::nanoseconds>{500ms});
    EXPECT_TRUE(atendida) << "window events are handled during the pause";
}

TEST_F(Conexao, PortaAlemDe32BitsEncerraComRelatoSemRegistrar) {
    for (const char* porta : {"2147483648", "1e10", "-2147483649"}) {
        SCOPED_TRACE(porta);
        GravaBytes(Arquivo(), QByteArray(" 1 \r\n\r\n") + porta + "\r\n");
        frmCONFIG::Descarrega();
        mensagens_.clear();
        falso_.chamadas.clear();
        EXPECT_EQ(StatusDoFim([] { frmCONFIG::Carrega().Conectar(); }), 1);
        EXPECT_TRUE(falso_.chamadas.empty());
        ASSERT_EQ(mensagens_.size(), 1u);
        EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
        EXPECT_TRUE(mensagens_[0].texto.contains(porta)) << mensagens_[0].texto.toStdString();
    }
}

// The real library, found in the program folder as the program finds it, and the simulator
// playing terminal 12.
class ConexaoReal : public AmbienteDoTerminal {
protected:
    void SetUp() override {
        AmbienteDoTerminal::SetUp();
        PoeBibliotecaNaPasta();
        qputenv("TC400_TIMEOUT_MS", "5000");
    }

    void TearDown() override {
        simulador_.Termina();
        AmbienteDoTerminal::TearDown();
    }

    /// Connects and disconnects through the settings in `arquivo`; the simulator must see both.
    void ConectaEDesconecta(const QByteArray& arquivo) {
        GravaBytes(Arquivo(), arquivo);
        frmCONFIG& janela = frmCONFIG::Carrega();
        relogio_.pausas.clear();
        janela.Conectar();
        EXPECT_EQ(relogio_.pausas, std::vector<std::chrono::nanoseconds>{500ms});
        EXPECT_TRUE(simulador_.EsperaComando("connect", 10s));
        janela.Desconectar();
        EXPECT_TRUE(simulador_.EsperaComando("disconnect", 10s));
        EXPECT_TRUE(mensagens_.empty());
    }
};

// In process, and through the bridge as with the vendor's 32-bit library: the same registration
// reaches the terminal.
class ConexaoTcp : public ConexaoReal, public ::testing::WithParamInterface<bool> {};

TEST_P(ConexaoTcp, PorTcp) {
    if (GetParam()) UsaPonte();
    std::string erro;
    ASSERT_TRUE(simulador_.Inicia({"--number", "12", "--listen", "127.0.0.1:0"}, &erro)) << erro;
    qputenv("TC400_PORT", QByteArray::number(simulador_.Porta()));
    ConectaEDesconecta(" 0 \r\n" + QByteArray::fromStdString(simulador_.Host()) + "\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(Caminhos, ConexaoTcp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PelaPonte" : "EmProcesso"; });

// The port the settings name leads to the simulator (how a port text reads is NumeroDaPorta's, in
// the table above).
TEST_F(ConexaoReal, PelaPortaCom) {
    const std::string ligacao = raiz_.filePath("com").toStdString();
    std::string erro;
    ASSERT_TRUE(simulador_.Inicia({"--number", "12", "--serial", ligacao}, &erro)) << erro;
    qputenv("TC400_COM3", QByteArray::fromStdString(simulador_.Serial()));
    ConectaEDesconecta(" 1 \r\n\r\n3\r\n");
}

}  // namespace
