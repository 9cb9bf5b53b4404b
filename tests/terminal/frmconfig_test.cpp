/*
 * Drives the settings window through its controls and checks what an operator and the disk would
 * see: texts, drawing, focus order, the settings file, refusals and the end of the program.
 * Reaching a control by name loads the window if it is not loaded, so a test puts the settings
 * file, terminal number or language in place first. Data goes from the file's bytes into the
 * controls and, through the save handler, back to bytes that are compared exactly. Outcomes are
 * read from the ending status, the recorded messages and the file; clicks that end the program run
 * in child processes, where only the exit status and the disk come back.
 */
#include "terminal/frmconfig.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <tuple>

#include "ambiente_do_terminal.h"
#include "controls/aparencia.h"
#include "controls/korbotao.h"
#include "controls/korcmblist.h"
#include "controls/kortext.h"
#include "translation/listadefaltantes.h"

namespace {

using Aparencia::kBrancoOle;
using Aparencia::kFaceDeBotaoOle;
// Compared whole with the recorded message, so a change in wording or accents fails the accepted
// cases.
const QString kSalvas = QStringLiteral("As configurações foram salvas com êxito");

// Each accessor looks its control up anew in the window loaded at that moment. A control pointer
// kept by a test across Recarrega would belong to the unloaded window; calling the accessor again
// gives the new one.
class JanelaDeConfiguracoes : public AmbienteDoTerminal {
protected:
    // The first call loads the window and with it the settings file; later calls return the same
    // window until Descarrega.
    static frmCONFIG& Janela() { return frmCONFIG::Carrega(); }
    static korCMBLIST* Tipo() { return Achar<korCMBLIST>("cboTIPO"); }
    static korTEXT* Ip() { return Achar<korTEXT>("txtIP"); }
    static korTEXT* Porta() { return Achar<korTEXT>("txtPORTA"); }
    static korBOTAO* Concluir() { return Achar<korBOTAO>("cmdCONCLUIR"); }
    static korBOTAO* Cancelar() { return Achar<korBOTAO>("cmdCANCELAR"); }

    /// What "Concluir" does; the status the program ended with, nothing when it stayed open. The
    /// handler is called itself: the end of the program may not travel through Qt's click (the
    /// real clicks are in the death tests below).
    static std::optional<int> Conclui() {
        // No value means the handler returned without ending the program, which is how a refusal
        // is told from a save (0) and from a reported failure (1).
        return StatusDoFim([] { Janela().cmdCONCLUIR_Click(); });
    }

    /// Shows the window as the operation CONF does and waits until it has the keyboard.
    static void MostraEAtiva() {
        // Key clicks and focus checks depend on an active window, so tests that use them call this
        // first. A failed ASSERT here leaves this helper only; the calling test still runs on.
        Janela().show();
        Janela().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Janela()));
    }

    /// Unloads the window and loads it again, as a later run of the program would.
    static void Recarrega() {
        // Texts not yet saved are lost here, so what the boxes show afterwards can only have come
        // from the file.
        frmCONFIG::Descarrega();
        frmCONFIG::Carrega();
    }

    // Type 0 has the IP box on and white, the port box off and in the button face colour.
    // Enabled() is the control's own property and isEnabled() the Qt state; both are checked so
    // that the two cannot drift apart.
    static void EsperaAparenciaTcpIp() {
        EXPECT_EQ(Tipo()->ListIndex(), 0);
        EXPECT_TRUE(Ip()->Enabled());
        EXPECT_TRUE(Ip()->isEnabled());
        EXPECT_EQ(Ip()->BackColor(), kBrancoOle);
        EXPECT_FALSE(Porta()->Enabled());
        EXPECT_FALSE(Porta()->isEnabled());
        EXPECT_EQ(Porta()->BackColor(), kFaceDeBotaoOle);
    }

    // The mirror of the TCP-IP look: type 1 turns the port box on and the IP box off, and the
    // colours follow.
    static void EsperaAparenciaSerial() {
        EXPECT_EQ(Tipo()->ListIndex(), 1);
        EXPECT_FALSE(Ip()->isEnabled());
        EXPECT_EQ(Ip()->BackColor(), kFaceDeBotaoOle);
        EXPECT_TRUE(Porta()->isEnabled());
        EXPECT_EQ(Porta()->BackColor(), kBrancoOle);
    }
};

// Loading must not show the window, since connecting to the terminal also loads it just to read
// the settings.
TEST_F(JanelaDeConfiguracoes, CarregadaEscondidaComSeusTextos) {
    frmCONFIG& janela = Janela();
    EXPECT_TRUE(janela.isHidden());
    EXPECT_EQ(janela.windowTitle(), "Configurações");
    const std::pair<const char*, const char*> textos[] = {
        {"Label4", "Configurações do Equipamento"},
        {"Label9", "Comunicação"},
        {"Label6", "Tipo"},
        {"Label7", "IP"},
        {"Label8", "Porta COM"},
    };
    for (const auto& [nome, texto] : textos) {
        const QLabel* rotulo = Achar<QLabel>(nome);
        // Achar only records a failure when the name is unknown and still returns null, so the
        // test has to stop here before using the pointer.
        ASSERT_NE(rotulo, nullptr) << nome;
        EXPECT_EQ(rotulo->text(), texto);
        // Whole, in the font that stands in for Verdana.
        EXPECT_GE(rotulo->width(), rotulo->sizeHint().width()) << nome;
    }
    EXPECT_EQ(Concluir()->Text(), "Concluir");
    EXPECT_EQ(Cancelar()->Text(), "Cancelar");
    EXPECT_EQ(Tipo()->ListCount(), 2);
    EXPECT_EQ(Tipo()->itemText(0), "TCP-IP");
    EXPECT_EQ(Tipo()->itemText(1), "Serial");
}

// The white frame lies under the list and the boxes, not over them, and the terminal picture is
// drawn: transparent corners show the window, the screen is green, the case dark.
TEST_F(JanelaDeConfiguracoes, CamposSobreAMolduraEFiguraPintada) {
    frmCONFIG& janela = Janela();
    for (QWidget* campo : {static_cast<QWidget*>(Tipo()), static_cast<QWidget*>(Ip()),
                           static_cast<QWidget*>(Porta())}) {
        // The topmost child at the centre may be a part inside the field, such as an editor within
        // the list, so a descendant counts as the field itself. Finding the frame here means the
        // stacking order is wrong.
        QWidget* visto = janela.childAt(campo->geometry().center());
        EXPECT_TRUE(visto == campo || campo->isAncestorOf(visto))
            << campo->objectName().toStdString() << " is covered by "
            << (visto ? visto->objectName().toStdString() : "nothing");
    }

    const QImage imagem = janela.grab().toImage();
    const QPoint figura = Achar<QLabel>("Image1")->pos();
    EXPECT_EQ(imagem.pixelColor(figura), Aparencia::kFundo);
    // Points are offsets from the picture's top left corner: (16, 9) falls on the screen and (16,
    // 29) on the case. Moving the label is harmless, but a redrawn picture may need other offsets.
    const QColor tela = imagem.pixelColor(figura + QPoint(16, 9));
    // A margin of 60 over red and blue asks for a clearly green pixel without fixing its exact
    // shade.
    EXPECT_GT(tela.green(), tela.red() + 60);
    EXPECT_GT(tela.green(), tela.blue() + 60);
    EXPECT_LT(imagem.pixelColor(figura + QPoint(16, 29)).lightness(), 80);
}

// The sizes the window's texts are shown in, the frame's among them, which a form cannot hold.
TEST_F(JanelaDeConfiguracoes, RotulosNasFontesDaJanela) {
    Janela();
    const std::tuple<const char*, qreal, bool> fontes[] = {{"Label4", 12, true},
                                                           {"Label9", 11.25, true},
                                                           {"Label6", 8.25, false},
                                                           {"Label7", 8.25, false},
                                                           {"Label8", 8.25, false}};
    for (const auto& [nome, pontos, negrito] : fontes) {
        const QLabel* rotulo = Achar<QLabel>(nome);
        EXPECT_EQ(rotulo->font().family(), FonteDasJanelas().family()) << nome;
        // Exact comparison of fractions is sound here: 8.25 and 11.25 are 33/4 and 45/4, which
        // binary floating point holds exactly.
        EXPECT_EQ(rotulo->font().pointSizeF(), pontos) << nome;
        EXPECT_EQ(rotulo->font().bold(), negrito) << nome;
        EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), Aparencia::kTexto) << nome;
    }
}

// The frame is a white rectangle with a one-pixel border in the controls' border colour, at
// every display scale the window may be drawn at.
TEST_F(JanelaDeConfiguracoes, MolduraBrancaComBorda) {
    QWidget* moldura = Achar<QWidget>("Shape1");
    for (const qreal escala : {1.0, 1.25, 2.0}) {
        QImage imagem(moldura->size() * escala, QImage::Format_RGB32);
        // With the ratio set, painting is in logical units and lands on scaled device pixels: at
        // 2.0 a one-pixel border covers two device pixels.
        imagem.setDevicePixelRatio(escala);
        // A new QImage holds undefined pixels, so it is filled first; otherwise a spot the frame
        // leaves unpainted could pass or fail by chance.
        imagem.fill(Qt::black);
        moldura->render(&imagem);
        // Scale 1.25 gives 1, because the second device pixel is only a quarter covered and its
        // colour would be a blend. Scale 2.0 gives 2, so columns 0 and 1 are both checked on the
        // left edge.
        const int d = int(escala);  // device pixels the border covers whole
        const int l = imagem.width(), a = imagem.height();
        for (const QPoint borda :
             {QPoint(0, a / 2), QPoint(d - 1, a / 2), QPoint(l - 1, a / 2), QPoint(l / 2, 0),
              QPoint(l / 2, a - 1), QPoint(0, 0), QPoint(l - 1, a - 1)}) {
            EXPECT_EQ(imagem.pixelColor(borda), Aparencia::kBorda)
                << "scale " << escala << " at " << borda.x() << "," << borda.y();
        }
        // Three pixels in from each edge is past the border even at scale 2.0, where it takes
        // pixels 0 and 1.
        for (const QPoint dentro : {QPoint(3, 3), QPoint(l / 2, a / 2), QPoint(l - 4, a - 4)}) {
            EXPECT_EQ(imagem.pixelColor(dentro), Aparencia::kFundoDeTexto)
                << "scale " << escala << " at " << dentro.x() << "," << dentro.y();
        }
    }
}

TEST_F(JanelaDeConfiguracoes, OrdemDoFoco) {
    MostraEAtiva();
    EXPECT_EQ(QApplication::focusWidget(), Ip()) << "the first in the focus order";
    QStringList ordem;
    // The name is noted before Tab is pressed, so five rounds over four reachable controls end on
    // the starting one and prove that the order closes into a circle.
    for (int i = 0; i < 5; ++i) {
        ordem << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The port box is switched off under TCP-IP, so the focus passes over it.
    EXPECT_EQ(ordem, QStringList({"txtIP", "cmdCANCELAR", "cmdCONCLUIR", "cboTIPO", "txtIP"}));

    // The type is changed before the IP box is switched on, because choosing Serial switches that
    // box off. The focus then has to be put back on it to start the round from a known place.
    Tipo()->setListIndex(1);
    Ip()->setEnabled(true);  // both boxes on, to see the whole order
    Ip()->SetFocus();
    ordem.clear();
    // One round more than before, as the port box now makes five stops.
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
    // LeBytes answers with this marker when the file does not exist: opening the window must not
    // create one.
    EXPECT_EQ(LeBytes(Arquivo()), "(no file)");
    EXPECT_EQ(LeBytes(CaminhoDaListaDeFaltantes()), "(no file)") << "nothing recorded";
    EXPECT_TRUE(mensagens_.empty());
}

// The box that is switched off keeps its text, so trying the other type and coming back costs the
// operator nothing.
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
    // The type is written with a blank on each side and each line ends in CR LF; the reader also
    // takes a bare "1", as the next test shows.
    EXPECT_EQ(LeBytes(Arquivo()), " 0 \r\n10.0.0.5\r\n3\r\n");
}

TEST_F(JanelaDeConfiguracoes, ArquivoSerialAbreEmSerialComOsTextosIntactos) {
    GravaBytes(Arquivo(), "1\r\n  10.0.0.5 \r\n 3 \r\n");
    Janela();
    EsperaAparenciaSerial();
    // Blanks around the texts are part of the value: they are neither trimmed on reading nor in
    // the box.
    EXPECT_EQ(Ip()->Text(), "  10.0.0.5 ");
    EXPECT_EQ(Porta()->Text(), " 3 ");
}

TEST_F(JanelaDeConfiguracoes, EmSerialOFocoComecaNaPorta) {
    GravaBytes(Arquivo(), " 1 \r\n10.0.0.5\r\n3\r\n");
    MostraEAtiva();
    EXPECT_EQ(QApplication::focusWidget(), Porta()) << "the IP box is switched off";
}

TEST_F(JanelaDeConfiguracoes, ArquivoEstranhoAbreEmTcpIpEPodeSerCorrigido) {
    // A type that is neither 0 nor 1, followed by no further lines, falls back to TCP-IP with
    // empty boxes instead of an error, and the next save writes all three lines.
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
    // A folder with the file's name exists but cannot be read as a file, which forces a read error
    // without depending on permissions.
    ASSERT_TRUE(QDir(CaminhoApp).mkdir("config012.ini"));
    EXPECT_EQ(StatusDoFim([] { frmCONFIG::Carrega(); }), 1);
    // A load that fails part way must not leave a window registered as loaded.
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains(QDir::toNativeSeparators(Arquivo())))
        << mensagens_[0].texto.toStdString();
}

// The save button on one combination of type and texts.
struct CasoDeConclusao {
    // Also used as the test's name suffix, so it has to be unique and made of letters and digits.
    const char* nome;
    qint16 tipo;
    const char* ip;
    const char* porta;
    bool aceito;
    // The control expected to hold the focus after a refusal; left empty and not read for accepted
    // cases.
    const char* campoRecusado;
};

// Found by GoogleTest through argument lookup; without it a failure would print the parameter as
// raw bytes.
void PrintTo(const CasoDeConclusao& caso, std::ostream* saida) { *saida << caso.nome; }

class Conclusao : public JanelaDeConfiguracoes,
                  public ::testing::WithParamInterface<CasoDeConclusao> {};

// Both outcomes are checked in full: a save gives status 0, one confirmation and the exact file, a
// refusal gives no status, one error, no file and the focus on the faulty box.
TEST_P(Conclusao, GravaEEncerraOuRecusaENaoEncerra) {
    const CasoDeConclusao& caso = GetParam();
    MostraEAtiva();
    Tipo()->setListIndex(caso.tipo);
    Ip()->setText(caso.ip);
    Porta()->setText(caso.porta);
    // The focus starts away from both boxes, so finding it on the refused one proves that the
    // handler moved it there.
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

// Only the box of the chosen type is judged: port "x" passes under type 0 and an empty IP passes
// under type 1. An IP needs just one non-blank character, so "abc" is accepted, while a port must
// read as a number within 32 bits: 99999999999 is above 2147483647 and is refused, " 3 " and "2.5"
// are not.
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

// The second save is shorter, 17 bytes against 40, so writing over the old file without cutting it
// would leave a tail of the first.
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
    // The settings file must be the only one left in the folder, so a temporary file that outlives
    // the save fails here.
    EXPECT_EQ(QDir(CaminhoApp).entryList(QDir::Files), QStringList{"config012.ini"});

    Recarrega();
    EsperaAparenciaTcpIp();
    EXPECT_EQ(Ip()->Text(), "10.0.0.5");
    EXPECT_EQ(Porta()->Text(), "");
}

TEST_F(JanelaDeConfiguracoes, CadaTerminalTemSeuArquivo) {
    // The number is padded to three digits but not cut: 0 gives config000.ini and 1234 gives
    // config1234.ini.
    for (const auto& [numero, nome] : {std::pair{0, "config000.ini"}, {1234, "config1234.ini"}}) {
        // Set before the reload, so that the window loads under the new number.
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
    // Reading back "0" and not "1234" shows that saving the second terminal left the first one's
    // file alone.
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
    // Both texts have 20 characters, beyond the typing limits of 15 and 16.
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
    // At 20 characters the box is already past its limit, so the key is ignored; it must not cut
    // the text down to 15 either. Backspace still works and leaves 19.
    QTest::keyClicks(Ip(), "9");
    EXPECT_EQ(Ip()->Text(), "192.168.100.200:5005");
    QTest::keyClick(Ip(), Qt::Key_Backspace);
    EXPECT_EQ(Ip()->Text(), "192.168.100.200:500");
}

TEST_F(JanelaDeConfiguracoes, FalhaAoGravarEncerraComRelatoESemConfirmacao) {
    // This loads the window while the folder is not there yet. Created earlier, the folder would
    // make the load fail and the save would not be reached.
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

// The operator's own clicks and close, each in a child process with the real end of the program,
// so that they travel through Qt's event delivery as they do for the operator. The child's status
// is the program's, plus 10 for each message box shown.
class JanelaDeConfiguracoesDeathTest : public JanelaDeConfiguracoes {
protected:
    void NoFilho(const std::function<void()>& acao) {
        // Replaces the way the program ends inside the child, turning the message count into part
        // of the status: 0 with one message exits with 10. _Exit leaves at once, without running
        // destructors that would act on the test's folder.
        DefineFimDoPrograma(
            [this](int status) { std::_Exit(status + 10 * int(mensagens_.size())); });
        MostraEAtiva();
        acao();
        // Reached only if the action did not end the program; 99 matches none of the expected
        // statuses.
        std::_Exit(99);  // the program went on
    }
};

TEST_F(JanelaDeConfiguracoesDeathTest, CliquesEFechamentoComoOOperadorOsFaz) {
    const QByteArray antes = " 1 \r\nantes\r\n5\r\n";
    GravaBytes(Arquivo(), antes);
    // Repeated in each child, because what a child does to the controls stays in its own memory
    // and the parent's window is untouched.
    const auto mudaOsCampos = [] {
        Tipo()->setListIndex(0);
        Ip()->setText("depois");
    };
    EXPECT_EXIT(NoFilho([&] {
                    mudaOsCampos();
                    QTest::mouseClick(Cancelar(), Qt::LeftButton);
                }),
                ::testing::ExitedWithCode(0), "");
    // Closing the visible window counts as cancelling: the same status 0, with no message.
    EXPECT_EXIT(NoFilho([&] {
                    mudaOsCampos();
                    Janela().close();
                }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(LeBytes(Arquivo()), antes) << "nothing saved";

    EXPECT_EXIT(NoFilho([&] {
                    mudaOsCampos();
                    QTest::mouseClick(Concluir(), Qt::LeftButton);
                }),
                ::testing::ExitedWithCode(10), "");
    // The disk is shared, so the parent can read what the child saved. The port "5" comes from the
    // earlier file, as the action did not touch that box.
    EXPECT_EQ(LeBytes(Arquivo()), " 0 \r\ndepois\r\n5\r\n");
}

// In process, a refusal leaves the window open: the real click goes through.
TEST_F(JanelaDeConfiguracoes, CliqueEmConcluirComCampoVazioRecusa) {
    // The window is opened without a settings file, so the IP box is empty and its type is the one
    // checked.
    MostraEAtiva();
    QTest::mouseClick(Concluir(), Qt::LeftButton);
    EXPECT_EQ(mensagens_,
              (std::vector<Mensagem>{{"Preencha o campo 'IP' corretamente", Icone::Erro}}));
    EXPECT_TRUE(Janela().isVisible());
}

TEST_F(JanelaDeConfiguracoes, CancelarEncerraSemGravar) {
    GravaBytes(Arquivo(), " 1 \r\nantes\r\n5\r\n");
    Tipo()->setListIndex(0);
    Ip()->setText("depois");
    // The edits are still in the boxes when the program ends, so the unchanged file shows that
    // cancelling does not save them.
    EXPECT_EQ(StatusDoFim([] { Janela().cmdCANCELAR_Click(); }), 0);
    EXPECT_EQ(LeBytes(Arquivo()), " 1 \r\nantes\r\n5\r\n");
    EXPECT_TRUE(mensagens_.empty());
}

TEST_F(JanelaDeConfiguracoes, UmaSoJanelaCarregadaAteDescarregar) {
    EXPECT_FALSE(frmCONFIG::EstaCarregado());
    frmCONFIG& primeira = frmCONFIG::Carrega();
    // The window shown to the operator and the one that connects must be the same object, or they
    // could hold different settings.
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
    // The number given to EscolheIdioma: 1 brings the English texts and 2 the Spanish ones.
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
         "Fill the field 'Port' correctly",
         "The settings were saved successfully"},
        {2,
         {"Configuraciones", "Configuraciones del equipo", "Comunicación", "Tipo", "IP",
          "Puerto COM", "Finalizar", "Cancelar"},
         "Rellene el campo 'IP' correctamente",
         "Rellene el campo 'Puerto' correctamente",
         "Las configuraciones fueron grabadas con éxito"},
    };
    for (const TextosNoIdioma& textos : idiomas) {
        SCOPED_TRACE(textos.idioma);
        // Each language as a run of its own, which finds the list empty.
        QFile::remove(CaminhoDaListaDeFaltantes());
        EsqueceTextosFaltantesDaExecucao();
        mensagens_.clear();
        // The language is chosen before the reload, so the texts checked are those of a window
        // loaded under it.
        EscolheIdioma(textos.idioma);
        // The boxes are filled with words that are also labels or field names. In English the
        // label "Tipo" becomes "Kind", so a box showing "Kind" would mean that the operator's data
        // had been translated.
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
        // Exactly these two texts are recorded as lacking a translation, the list item with no
        // form name before it. "Serial" looks the same in each language but must not be listed.
        EXPECT_EQ(LeBytes(CaminhoDaListaDeFaltantes()), ";TCP-IP\r\nfrmCONFIG;IP\r\n");

        Ip()->setText(" ");
        // Both refusals leave this same window open, so the three attempts follow one another
        // without a reload and their messages add up in order.
        EXPECT_EQ(Conclui(), std::nullopt);
        Tipo()->setListIndex(1);
        Porta()->setText("3a");
        EXPECT_EQ(Conclui(), std::nullopt);
        Porta()->setText("3");
        // The IP box still holds a single blank here; under Serial that does not stop the save.
        EXPECT_EQ(Conclui(), 0);
        EXPECT_EQ(mensagens_, (std::vector<Mensagem>{{textos.recusaIp, Icone::Erro},
                                                     {textos.recusaPorta, Icone::Erro},
                                                     {textos.salvas, Icone::Informacao}}));
    }
}

}  // namespace
