// Settings files the program never writes (emptied, overwritten with binary, cut to one line,
// grown to 10 MB): the settings window still opens, the operator can save good settings over
// them, and connecting with what they hold does not bring the program down.

#include <gtest/gtest.h>

#include <QFileInfo>

#include "ambiente_do_programa.h"
#include "bytes_binarios.h"
#include "controls/korbotao.h"
#include "controls/korcmblist.h"
#include "controls/kortext.h"
#include "platform/arquivotexto.h"
#include "tc400_falso.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"

namespace {

struct ConfigsEstranhas {
    const char* nome;
    QByteArray (*conteudo)();
};

void PrintTo(const ConfigsEstranhas& caso, std::ostream* saida) { *saida << caso.nome; }

QByteArray DezMegabytes(char tipo) {
    constexpr int kTerco = 10 * 1024 * 1024 / 3;
    return QByteArray(1, tipo) + QByteArray(kTerco, '9') + "\r\n" + QByteArray(kTerco, 'A') +
           "\r\n" + QByteArray(kTerco, '7') + "\r\n";
}

const ConfigsEstranhas kCasos[] = {
    {"vazio", [] { return QByteArray(); }},
    {"binario", [] { return falhas::BytesBinarios(4096); }},
    {"binario_serial", [] { return QByteArray("1\r\n") + falhas::BytesBinarios(4096); }},
    {"uma_linha_tcp", [] { return QByteArray("10.0.0.5"); }},
    {"uma_linha_serial", [] { return QByteArray(" 1 "); }},
    {"dez_mb_tcp", [] { return DezMegabytes('0'); }},
    // The type line is 1 followed by digits: a number far beyond 32 bits, so TCP-IP.
    {"dez_mb_numero_enorme", [] { return DezMegabytes('1'); }},
    {"dez_mb_serial", [] { return QByteArray(" 1 \r\n") + DezMegabytes(' '); }},
    // Reads as 6 GB of NUL bytes, taking no disk: written by Esparso below.
    {"enorme_esparso", nullptr},
};

// A sparse file of `bytes` NUL bytes.
bool Esparso(const QString& caminho, qint64 bytes) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.resize(bytes);
}

class ConfigsEstranhasTeste : public teste::AmbienteDoPrograma,
                              public ::testing::WithParamInterface<ConfigsEstranhas> {
protected:
    template <typename T>
    static T* Controle(const char* nome) {
        return frmCONFIG::Carrega().findChild<T*>(nome);
    }
};

TEST_P(ConfigsEstranhasTeste, JanelaAbreConectaSemCairEPodeSalvar) {
    const QString arquivo = ArquivoDeConfigs(12);
    if (GetParam().conteudo) {
        ASSERT_NO_FATAL_FAILURE(GravaBytes(arquivo, GetParam().conteudo()));
    } else {
        ASSERT_TRUE(Esparso(arquivo, qint64(6) << 30));
    }

    ASSERT_EQ(StatusDoFim([] { frmCONFIG::Carrega().show(); }), std::nullopt);
    EXPECT_TRUE(frmCONFIG::Carrega().isVisible());
    EXPECT_TRUE(mensagens_.empty()) << mensagens_[0].texto.toStdString();
    const auto* ip = Controle<korTEXT>("txtIP");
    const auto* porta = Controle<korTEXT>("txtPORTA");
    ASSERT_TRUE(ip && porta);
    // As a Windows text box, a box shows the line whole, its limit being on typing, up to what
    // any text box holds (32,767 characters).
    const LeituraDeConfigs lidas = LerConfigs(arquivo);
    if (lidas.estado == LeituraDeConfigs::Lido) {
        EXPECT_EQ(ip->Text(), lidas.valores.ip.left(32767));
        EXPECT_EQ(porta->Text(), lidas.valores.porta.left(32767));
    }

    // With whatever the file held: the library is asked to register, or a port no terminal can
    // have is reported; either way the program carries on or ends as it should, never falls.
    teste::Tc400Falso falso;
    DefineFuncoesTc400(falso.Tabela());
    const auto fim = StatusDoFim([] { frmCONFIG::Carrega().Conectar(); });
    if (fim) {
        EXPECT_EQ(*fim, 1);
        ASSERT_EQ(mensagens_.size(), 1u);
        EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
        EXPECT_TRUE(falso.chamadas.empty());
    } else {
        ASSERT_EQ(falso.chamadas.size(), 1u);
        EXPECT_EQ(falso.chamadas[0].rfind("CKT_Register", 0), 0u) << falso.chamadas[0];
    }
    mensagens_.clear();

    // The operator puts good settings in and saves them over the file.
    Controle<korCMBLIST>("cboTIPO")->setListIndex(TipoTcpIp);
    Controle<korTEXT>("txtIP")->setText("10.0.0.5");
    const QString portaMostrada = porta->Text();
    EXPECT_EQ(StatusDoFim([] { frmCONFIG::Carrega().cmdCONCLUIR_Click(); }), 0);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Informacao);
    const LeituraDeConfigs salvas = LerConfigs(arquivo);
    EXPECT_EQ(salvas.estado, LeituraDeConfigs::Lido);
    EXPECT_EQ(salvas.valores, (Configuracoes{TipoTcpIp, "10.0.0.5", portaMostrada}));
    // The three lines and nothing of the old content.
    EXPECT_EQ(QFileInfo(arquivo).size(),
              qint64(sizeof(" 0 \r\n10.0.0.5\r\n") - 1) + CodificaAnsi(portaMostrada).size() + 2);
}

INSTANTIATE_TEST_SUITE_P(Casos, ConfigsEstranhasTeste, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
