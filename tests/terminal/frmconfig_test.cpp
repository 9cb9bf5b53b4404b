#include "terminal/frmconfig.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "ambiente_do_terminal.h"
#include "platform/aparencia.h"
#include "platform/korbotao.h"
#include "platform/korcmblist.h"
#include "platform/kortext.h"
#include "translation/listadefaltantes.h"

namespace {

constexpr quint32 kBrancoOle = 0x00FFFFFFu;
constexpr quint32 kFaceDeBotaoOle = 0x8000000Fu;
const QString kSalvas = QStringLiteral("As configurações foram salvas com êxito");

class JanelaDeConfiguracoes : public AmbienteDoTerminal {
protected:
    static frmCONFIG& Janela() { return frmCONFIG::Carrega(); }
    static korCMBLIST* Tipo() { return Achar<korCMBLIST>("cboTIPO"); }
    static korTEXT* Ip() { return Achar<korTEXT>("txtIP"); }
    static korTEXT* Porta() { return Achar<korTEXT>("txtPORTA"); }
    static korBOTAO* Concluir() { return Achar<korBOTAO>("cmdCONCLUIR"); }
    static korBOTAO* Cancelar() { return Achar<korBOTAO>("cmdCANCELAR"); }

    /// Presses "Concluir"; the status the program ended with, nothing when it stayed open.
    static std::optional<int> Conclui() {
        return StatusDoFim([] { Concluir()->click(); });
    }

    /// Shows the window as the operation CONF does and waits until it has the keyboard.
    static void MostraEAtiva() {
        Janela().show();
        Janela().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Janela()));
    }

    /// Unloads the window and loads it again, as a later run of the program would.
    static void Recarrega() {
        frmCONFIG::Descarrega();
        frmCONFIG::Carrega();
    }

    static void EsperaAparenciaTcpIp() {
        EXPECT_EQ(Tipo()->ListIndex(), 0);
        EXPECT_TRUE(Ip()->Enabled());
        EXPECT_TRUE(Ip()->isEnabled());
        EXPECT_EQ(Ip()->BackColor(), kBrancoOle);
        EXPECT_FALSE(Porta()->Enabled());
        EXPECT_FALSE(Porta()->isEnabled());
        EXPECT_EQ(Porta()->BackColor(), kFaceDeBotaoOle);
    }

    static void EsperaAparenciaSerial() {
        EXPECT_EQ(Tipo()->ListIndex(), 1);
        EXPECT_FALSE(Ip()->isEnabled());
        EXPECT_EQ(Ip()->BackColor(), kFaceDeBotaoOle);
        EXPECT_TRUE(Porta()->isEnabled());
        EXPECT_EQ(Porta()->BackColor(), kBrancoOle);
    }
};

// Positions in twips as the window's design gives them; 15 twips make one pixel.
struct Posicao {
    const char* controle;
    int esquerda, topo, largura, altura;
};
constexpr Posicao kPosicoes[] = {
    {"Image1", 240, 120, 480, 480},        {"Label4", 840, 240, 4095, 270},
    {"Shape1", 300, 660, 5055, 2355},      {"Label9", 540, 900, 1605, 270},
    {"Label6", 540, 1500, 360, 195},       {"cboTIPO", 1980, 1380, 2115, 315},
    {"Label7", 540, 1920, 180, 195},       {"txtIP", 1980, 1800, 2115, 315},
    {"Label8", 540, 2340, 915, 195},       {"txtPORTA", 1980, 2220, 2115, 315},
    {"cmdCONCLUIR", 300, 3160, 1275, 300}, {"cmdCANCELAR", 1620, 3160, 1275, 300},
};

int Pixels(int twips) { return qRound(twips / 15.0); }

TEST_F(JanelaDeConfiguracoes, DesenhoDaJanela) {
    frmCONFIG& janela = Janela();
    EXPECT_EQ(janela.windowTitle(), "Configurações");
    EXPECT_EQ(janela.size(), QSize(Pixels(5655), Pixels(3690)));
    EXPECT_EQ(janela.minimumSize(), janela.maximumSize());
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(janela.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(janela.isHidden());

    QStringList ordem;
    for (const QObject* filho : janela.children()) {
        if (filho->isWidgetType()) {
            ordem << filho->objectName();
        }
    }
    QStringList esperada;
    for (const Posicao& p : kPosicoes) {
        esperada << p.controle;
    }
    EXPECT_EQ(ordem, esperada) << "controls in the design's order (the frame under the fields)";

    for (const Posicao& p : kPosicoes) {
        const QWidget* controle = janela.findChild<QWidget*>(p.controle);
        ASSERT_NE(controle, nullptr) << p.controle;
        const QRect desenho(Pixels(p.esquerda), Pixels(p.topo), Pixels(p.largura),
                            Pixels(p.altura));
        if (qobject_cast<const QLabel*>(controle) != nullptr) {
            // A label may grow to the right to show its whole text in the fallback font.
            EXPECT_EQ(controle->pos(), desenho.topLeft()) << p.controle;
            EXPECT_EQ(controle->height(), desenho.height()) << p.controle;
            EXPECT_GE(controle->width(), desenho.width()) << p.controle;
            EXPECT_GE(controle->width(), controle->sizeHint().width()) << p.controle;
        } else {
            EXPECT_EQ(controle->geometry(), desenho) << p.controle;
        }
    }

    const std::tuple<const char*, const char*, qreal, bool> textos[] = {
        {"Label4", "Configurações do Equipamento", 12, true},
        {"Label9", "Comunicação", 11.25, true},
        {"Label6", "Tipo", 8.25, false},
        {"Label7", "IP", 8.25, false},
        {"Label8", "Porta COM", 8.25, false},
    };
    for (const auto& [nome, texto, pontos, negrito] : textos) {
        const QLabel* rotulo = janela.findChild<QLabel*>(nome);
        ASSERT_NE(rotulo, nullptr) << nome;
        EXPECT_EQ(rotulo->text(), texto);
        EXPECT_EQ(rotulo->font().pointSizeF(), pontos) << nome;
        EXPECT_EQ(rotulo->font().bold(), negrito) << nome;
        EXPECT_EQ(rotulo->font().families(), FonteDasJanelas().families()) << nome;
        EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), QColor(85, 84, 102)) << nome;
    }
    for (QWidget* controle : {static_cast<QWidget*>(Tipo()), static_cast<QWidget*>(Ip()),
                              static_cast<QWidget*>(Porta()), static_cast<QWidget*>(Concluir()),
                              static_cast<QWidget*>(Cancelar())}) {
        EXPECT_EQ(controle->font().pointSizeF(), 8.25) << controle->objectName().toStdString();
    }
    EXPECT_EQ(Concluir()->Text(), "Concluir");
    EXPECT_EQ(Cancelar()->Text(), "Cancelar");
    EXPECT_EQ(Ip()->MaxLength(), 15);
    EXPECT_EQ(Porta()->MaxLength(), 16);
    EXPECT_EQ(Tipo()->ListCount(), 2);
    EXPECT_EQ(Tipo()->itemText(0), "TCP-IP");
    EXPECT_EQ(Tipo()->itemText(1), "Serial");
}

TEST_F(JanelaDeConfiguracoes, CoresEFiguraComoPintadas) {
    const QImage imagem = Janela().grab().toImage();
    const auto cor = [&](int x, int y) { return QColor(imagem.pixel(x, y)); };
    EXPECT_EQ(cor(370, 5), QColor(235, 240, 246)) << "window background";
    EXPECT_EQ(cor(Pixels(300), 120), QColor(139, 164, 194)) << "left border of the frame";
    EXPECT_EQ(cor(200, Pixels(660)), QColor(139, 164, 194)) << "top border of the frame";
    EXPECT_EQ(cor(330, 60), QColor(255, 255, 255)) << "inside the frame";

    // The picture: transparent corners show the window, the screen is green, the case dark.
    EXPECT_EQ(cor(16, 8), QColor(235, 240, 246));
    const QColor tela = cor(16 + 16, 8 + 9);
    EXPECT_GT(tela.green(), tela.red() + 60);
    EXPECT_GT(tela.green(), tela.blue() + 60);
    const QColor caixa = cor(16 + 16, 8 + 29);
    EXPECT_LT(caixa.lightness(), 80);

    // The title is painted in the texts' colour.
    bool achou = false;
    const QRect titulo = Achar<QLabel>("Label4")->geometry();
    for (int y = titulo.top(); y <= titulo.bottom() && !achou; ++y) {
        for (int x = titulo.left(); x <= titulo.right() && !achou; ++x) {
            achou = cor(x, y) == QColor(85, 84, 102);
        }
    }
    EXPECT_TRUE(achou);
}

TEST_F(JanelaDeConfiguracoes, AbreNoCentroDaTela) {
    MostraEAtiva();
    const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((Janela().geometry().center() - centro).manhattanLength(), 1);
}

TEST_F(JanelaDeConfiguracoes, OrdemDoFoco) {
    MostraEAtiva();
    EXPECT_EQ(QApplication::focusWidget(), Ip()) << "the first in the focus order";
    QStringList ordem;
    for (int i = 0; i < 5; ++i) {
        ordem << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The port box is switched off under TCP-IP, so the focus passes over it.
    EXPECT_EQ(ordem, QStringList({"txtIP", "cmdCANCELAR", "cmdCONCLUIR", "cboTIPO", "txtIP"}));

    Tipo()->setListIndex(1);
    Ip()->setEnabled(true);  // both boxes on, to see the whole order
    Ip()->SetFocus();
    ordem.clear();
    for (int i = 0; i < 6; ++i) {
        ordem << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(ordem,
              QStringList({"txtIP", "txtPORTA", "cmdCANCELAR", "cmdCONCLUIR", "cboTIPO", "txtIP"}));
}

TEST_F(JanelaDeConfiguracoes, SemArquivoAbreEmTcpIpComCaixasVazias) {
    Janela();
    EsperaAparenciaTcpIp();
    EXPECT_EQ(Ip()->Text(), "");
    EXPECT_EQ(Porta()->Text(), "");
    EXPECT_EQ(LeBytes(Arquivo()), "(no file)");
    EXPECT_EQ(LeBytes(CaminhoDaListaDeFaltantes()), "(no file)") << "nothing recorded";
    EXPECT_TRUE(mensagens_.empty());
}

TEST_F(JanelaDeConfiguracoes, TrocarDeTipoGuardaOsDoisTextos) {
    Ip()->setText("10.0.0.5");
    Tipo()->setListIndex(1);
    EsperaAparenciaSerial();
    Porta()->setText("3");
    Tipo()->setListIndex(0);
    EsperaAparenciaTcpIp();
    EXPECT_EQ(Ip()->Text(), "10.0.0.5");
    EXPECT_EQ(Porta()->Text(), "3");

    // Both texts are saved, whatever the type.
    EXPECT_EQ(Conclui(), 0);
    EXPECT_EQ(LeBytes(Arquivo()), " 0 \r\n10.0.0.5\r\n3\r\n");
}

TEST_F(JanelaDeConfiguracoes, ArquivoSerialAbreEmSerialComOsTextosIntactos) {
    GravaBytes(Arquivo(), "1\r\n  10.0.0.5 \r\n 3 \r\n");
    Janela();
    EsperaAparenciaSerial();
    EXPECT_EQ(Ip()->Text(), "  10.0.0.5 ");
    EXPECT_EQ(Porta()->Text(), " 3 ");
}

TEST_F(JanelaDeConfiguracoes, EmSerialOFocoComecaNaPorta) {
    GravaBytes(Arquivo(), " 1 \r\n10.0.0.5\r\n3\r\n");
    MostraEAtiva();
    EXPECT_EQ(QApplication::focusWidget(), Porta()) << "the IP box is switched off";
}

TEST_F(JanelaDeConfiguracoes, ArquivoEstranhoAbreEmTcpIpEPodeSerCorrigido) {
    GravaBytes(Arquivo(), "7 lixo");
    Janela();
    EsperaAparenciaTcpIp();
    EXPECT_EQ(Ip()->Text(), "");
    EXPECT_TRUE(mensagens_.empty());

    Ip()->setText("10.0.0.5");
    EXPECT_EQ(Conclui(), 0);
    EXPECT_EQ(LeBytes(Arquivo()), " 0 \r\n10.0.0.5\r\n\r\n");
}

TEST_F(JanelaDeConfiguracoes, ArquivoIlegivelEncerraComRelatoDeErro) {
    ASSERT_TRUE(QDir(CaminhoApp).mkdir("config012.ini"));
    EXPECT_EQ(StatusDoFim([] { frmCONFIG::Carrega(); }), 1);
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains(QDir::toNativeSeparators(Arquivo())))
        << mensagens_[0].texto.toStdString();
}

// The save button on one combination of type and texts.
struct CasoDeConclusao {
    const char* nome;
    qint16 tipo;
    const char* ip;
    const char* porta;
    bool aceito;
    const char* campoRecusado;
};

void PrintTo(const CasoDeConclusao& caso, std::ostream* saida) { *saida << caso.nome; }

class Conclusao : public JanelaDeConfiguracoes,
                  public ::testing::WithParamInterface<CasoDeConclusao> {};

TEST_P(Conclusao, GravaEEncerraOuRecusaENaoEncerra) {
    const CasoDeConclusao& caso = GetParam();
    MostraEAtiva();
    Tipo()->setListIndex(caso.tipo);
    Ip()->setText(caso.ip);
    Porta()->setText(caso.porta);
    Cancelar()->setFocus();

    const std::optional<int> fim = Conclui();

    if (caso.aceito) {
        EXPECT_EQ(fim, 0);
        EXPECT_EQ(mensagens_, (std::vector<Mensagem>{{kSalvas, Icone::Informacao}}));
        EXPECT_EQ(LeBytes(Arquivo()), QByteArray(" ") + QByteArray::number(caso.tipo) + " \r\n" +
                                          caso.ip + "\r\n" + caso.porta + "\r\n");
        return;
    }
    EXPECT_EQ(fim, std::nullopt) << "a refusal leaves the window open";
    const QString mensagem = caso.tipo == 0 ? "Preencha o campo 'IP' corretamente"
                                            : "Preencha o campo 'porta' corretamente";
    EXPECT_EQ(mensagens_, (std::vector<Mensagem>{{mensagem, Icone::Erro}}));
    EXPECT_EQ(LeBytes(Arquivo()), "(no file)");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), caso.campoRecusado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Conclusao,
    ::testing::Values(CasoDeConclusao{"IpVazio", 0, "", "3", false, "txtIP"},
                      CasoDeConclusao{"IpDeBrancos", 0, "   ", "3", false, "txtIP"},
                      CasoDeConclusao{"IpQualquerTexto", 0, "abc", "", true, ""},
                      CasoDeConclusao{"IpComBrancos", 0, " 10.0.0.5 ", "x", true, ""},
                      CasoDeConclusao{"PortaVazia", 1, "10.0.0.5", "", false, "txtPORTA"},
                      CasoDeConclusao{"PortaDeBrancos", 1, "10.0.0.5", "   ", false, "txtPORTA"},
                      CasoDeConclusao{"PortaComLetra", 1, "10.0.0.5", "3a", false, "txtPORTA"},
                      CasoDeConclusao{"PortaComBrancoNoMeio", 1, "", "1 2", false, "txtPORTA"},
                      CasoDeConclusao{"PortaAlemDe32Bits", 1, "", "99999999999", false, "txtPORTA"},
                      CasoDeConclusao{"Porta3", 1, "", "3", true, ""},
                      CasoDeConclusao{"Porta3ComBrancos", 1, "", " 3 ", true, ""},
                      CasoDeConclusao{"PortaDecimal", 1, "", "2.5", true, ""}),
    [](const ::testing::TestParamInfo<CasoDeConclusao>& info) { return info.param.nome; });

TEST_F(JanelaDeConfiguracoes, BytesDoArquivoDepoisDeSalvar) {
    Ip()->setText("10.0.0.5");
    EXPECT_EQ(Conclui(), 0);
    EXPECT_EQ(LeBytes(Arquivo()), " 0 \r\n10.0.0.5\r\n\r\n");
}

TEST_F(JanelaDeConfiguracoes, SalvarDuasVezesDeixaSoASegunda) {
    Ip()->setText("192.168.100.200");
    Tipo()->setListIndex(1);
    Porta()->setText("0000000000000003");
    EXPECT_EQ(Conclui(), 0);
    EXPECT_EQ(LeBytes(Arquivo()), " 1 \r\n192.168.100.200\r\n0000000000000003\r\n");

    Recarrega();
    EsperaAparenciaSerial();
    EXPECT_EQ(Ip()->Text(), "192.168.100.200");
    EXPECT_EQ(Porta()->Text(), "0000000000000003");
    Tipo()->setListIndex(0);
    Ip()->setText("10.0.0.5");
    Porta()->setText("");
    EXPECT_EQ(Conclui(), 0);
    EXPECT_EQ(LeBytes(Arquivo()), " 0 \r\n10.0.0.5\r\n\r\n");
    EXPECT_EQ(QDir(CaminhoApp).entryList(QDir::Files), QStringList{"config012.ini"});

    Recarrega();
    EsperaAparenciaTcpIp();
    EXPECT_EQ(Ip()->Text(), "10.0.0.5");
    EXPECT_EQ(Porta()->Text(), "");
}

TEST_F(JanelaDeConfiguracoes, CadaTerminalTemSeuArquivo) {
    for (const auto& [numero, nome] : {std::pair{0, "config000.ini"}, {1234, "config1234.ini"}}) {
        NumEquipamento = numero;
        Recarrega();
        Ip()->setText(QString::number(numero));
        EXPECT_EQ(Conclui(), 0);
        EXPECT_EQ(LeBytes(Arquivo(nome)), " 0 \r\n" + QByteArray::number(numero) + "\r\n\r\n");
    }
    EXPECT_EQ(QDir(CaminhoApp).entryList(QDir::Files),
              QStringList({"config000.ini", "config1234.ini"}));
    NumEquipamento = 0;
    Recarrega();
    EXPECT_EQ(Ip()->Text(), "0");
}

TEST_F(JanelaDeConfiguracoes, CaixasTomamNoMaximo15E16Caracteres) {
    MostraEAtiva();
    QTest::keyClicks(Ip(), "1234567890123456789");
    EXPECT_EQ(Ip()->Text(), "123456789012345");
    Tipo()->setListIndex(1);
    QTest::keyClicks(Porta(), "1234567890123456789");
    EXPECT_EQ(Porta()->Text(), "1234567890123456");
}

// The limit is on typing only, as in a Windows text box: a longer line of the settings file is
// shown whole and written back unchanged; the operator can shorten it but not lengthen it.
TEST_F(JanelaDeConfiguracoes, LinhaMaisLongaQueACaixaFicaInteira) {
    const QByteArray salvo = " 0 \r\n192.168.100.200:5005\r\n12345678901234567890\r\n";
    GravaBytes(Arquivo(), salvo);
    MostraEAtiva();
    EXPECT_EQ(Ip()->Text(), "192.168.100.200:5005");
    EXPECT_EQ(Porta()->Text(), "12345678901234567890");
    EXPECT_EQ(Conclui(), 0);
    EXPECT_EQ(LeBytes(Arquivo()), salvo);

    Recarrega();
    MostraEAtiva();
    Ip()->SetFocus();
    QTest::keyClicks(Ip(), "9");
    EXPECT_EQ(Ip()->Text(), "192.168.100.200:5005");
    QTest::keyClick(Ip(), Qt::Key_Backspace);
    EXPECT_EQ(Ip()->Text(), "192.168.100.200:500");
}

TEST_F(JanelaDeConfiguracoes, FalhaAoGravarEncerraComRelatoESemConfirmacao) {
    Ip()->setText("10.0.0.5");
    // A folder in the file's place: the new file cannot take it.
    ASSERT_TRUE(QDir(CaminhoApp).mkdir("config012.ini"));
    EXPECT_EQ(Conclui(), 1);
    ASSERT_EQ(mensagens_.size(), 1u) << "the error report only, no confirmation";
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.startsWith("Não foi possível gravar"));
    EXPECT_TRUE(mensagens_[0].texto.contains(QDir::toNativeSeparators(Arquivo())));
    EXPECT_TRUE(QFileInfo(Arquivo()).isDir());
    EXPECT_TRUE(QDir(CaminhoApp).entryList(QDir::Files).isEmpty()) << "no temporary file left";
}

TEST_F(JanelaDeConfiguracoes, CancelarOuFecharEncerraSemGravar) {
    GravaBytes(Arquivo(), " 1 \r\nantes\r\n5\r\n");
    MostraEAtiva();
    Tipo()->setListIndex(0);
    Ip()->setText("depois");
    EXPECT_EQ(StatusDoFim([] { Cancelar()->click(); }), 0);

    Ip()->setText("depois");
    EXPECT_EQ(StatusDoFim([] { Janela().close(); }), 0);

    EXPECT_EQ(LeBytes(Arquivo()), " 1 \r\nantes\r\n5\r\n");
    EXPECT_TRUE(mensagens_.empty());
}

TEST_F(JanelaDeConfiguracoes, UmaSoJanelaCarregadaAteDescarregar) {
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
    frmCONFIG& primeira = frmCONFIG::Carrega();
    EXPECT_EQ(&frmCONFIG::Carrega(), &primeira);
    EXPECT_TRUE(primeira.isHidden());
    // Closing the hidden window (as the end of the application does) is no operator's act.
    EXPECT_EQ(StatusDoFim([&] { primeira.close(); }), std::nullopt);
    frmCONFIG::Descarrega();
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
    frmCONFIG::Descarrega();  // harmless when nothing is loaded
}

// The window's texts and its messages in another language.
struct TextosNoIdioma {
    int idioma;
    QStringList rotulos;  // caption, Label4, Label9, Label6, Label7, Label8, buttons
    QString recusaIp, recusaPorta, salvas;
};

TEST_F(JanelaDeConfiguracoes, TextosEmInglesEEspanhol) {
    const TextosNoIdioma idiomas[] = {
        {1,
         {"Settings", "Device Setup", "Communication", "Kind", "IP", "COM Port", "Finish",
          "Cancel"},
         "Fill the field 'IP' correctly",
         "Fill the field 'Access' correctly",
         "The configurations have been found successfully"},
        {2,
         {"Configuraciónes", "Configuraciones del equipo", "Comunicación", "Tipo", "IP",
          "Puerta COM", "Finalizar", "Cancelar"},
         "Rellene el campo 'IP' correctamente",
         "Rellene el campo 'Puerta' correctamente",
         "Las configuraciones fueron grabadas con éxito"},
    };
    for (const TextosNoIdioma& textos : idiomas) {
        SCOPED_TRACE(textos.idioma);
        QFile::remove(CaminhoDaListaDeFaltantes());
        mensagens_.clear();
        EscolheIdioma(textos.idioma);
        GravaBytes(Arquivo(), " 0 \r\nTipo\r\nPorta\r\n");
        Recarrega();
        frmCONFIG& janela = Janela();
        const QStringList vistos = {janela.windowTitle(),
                                    Achar<QLabel>("Label4")->text(),
                                    Achar<QLabel>("Label9")->text(),
                                    Achar<QLabel>("Label6")->text(),
                                    Achar<QLabel>("Label7")->text(),
                                    Achar<QLabel>("Label8")->text(),
                                    Concluir()->Text(),
                                    Cancelar()->Text()};
        EXPECT_EQ(vistos, textos.rotulos);
        EXPECT_EQ(Tipo()->itemText(0), "TCP-IP");
        EXPECT_EQ(Tipo()->itemText(1), "Serial");
        EXPECT_EQ(Ip()->Text(), "Tipo") << "the boxes' contents are never translated";
        EXPECT_EQ(Porta()->Text(), "Porta");
        EXPECT_EQ(LeBytes(CaminhoDaListaDeFaltantes()), ";TCP-IP\r\nfrmCONFIG;IP\r\n");

        Ip()->setText(" ");
        EXPECT_EQ(Conclui(), std::nullopt);
        Tipo()->setListIndex(1);
        Porta()->setText("3a");
        EXPECT_EQ(Conclui(), std::nullopt);
        Porta()->setText("3");
        EXPECT_EQ(Conclui(), 0);
        EXPECT_EQ(mensagens_, (std::vector<Mensagem>{{textos.recusaIp, Icone::Erro},
                                                     {textos.recusaPorta, Icone::Erro},
                                                     {textos.salvas, Icone::Informacao}}));
    }
}

}  // namespace
