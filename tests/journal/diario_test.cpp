// The journal of runs, in process: every way a run ends leaves its end line, with the fields an
// administrator reads, written before any message box. The runs go through the startup as the
// main application starts them, with a fake terminal library; message boxes are recorded and the
// end of the program is thrown (the seams of AmbienteDaPasta).
#include "journal/diario.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>

#include "ambiente_da_pasta.h"
#include "clock/frmenvio.h"
#include "collection/arquivodeexportacao.h"
#include "collection/frmcoleta.h"
#include "controls/korbotao.h"
#include "controls/kortext.h"
#include "platform/arquivodeacrescimo.h"
#include "program/programa.h"
#include "sdk/tc400.h"
#include "startup/modulo.h"
#include "tc400_falso.h"
#include "terminal/frmconfig.h"

namespace {

// The columns, as docs/files.md numbers them from 1.
enum Coluna {
    kMomento,
    kExecucao,
    kEvento,
    kTerminalDado,
    kOperacao,
    kVersao,
    kDesfecho,
    kStatus,
    kDuracao,
    kNumero,
    kMensagem,
    kRecebidas,
    kGravadas,
    kApagar,
    kTotal,
    kEnvios,
    kAceitos,
    kUltimo,
    kTipo,
    kEndereco,
    kRespostaDoApagar,
    kColunas
};

constexpr char kMarcaDeOrdem[] = "\xEF\xBB\xBF";

template <typename Janela>
Janela* JanelaAberta() {
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (auto* j = qobject_cast<Janela*>(janela); j != nullptr && j->isVisible()) return j;
    }
    return nullptr;
}

class DiarioDasExecucoes : public teste::AmbienteDaPasta {
protected:
    void SetUp() override {
        AmbienteDaPasta::SetUp();
        DiarioEsqueceExecucao();
        DefineFuncoesTc400(falso_.Tabela());
    }

    void TearDown() override {
        FechaJanelas();
        DefineFuncoesTc400(std::nullopt);
        qunsetenv("TC400_PONTE");
        DiarioEsqueceExecucao();
        AmbienteDaPasta::TearDown();
    }

    // The journal as it is when a box is shown: a box nobody closes must find the end already
    // written.
    void AoMostrarMensagem(const QString& texto, Icone icone) override {
        AmbienteDaPasta::AoMostrarMensagem(texto, icone);
        if (!diarioNaPrimeiraCaixa_) diarioNaPrimeiraCaixa_ = LinhasDoDiario();
    }

    static void FechaJanelas() {
        QList<QPointer<QWidget>> janelas;
        for (QWidget* janela : QApplication::topLevelWidgets()) janelas << janela;
        for (const auto& janela : janelas) delete janela.data();
        frmCONFIG::Descarrega();
    }

    /// The journal's lines, each cut into its fields; the columns' names first, after the byte
    /// order mark that starts the file.
    std::vector<QStringList> LinhasDoDiario() const {
        QByteArray bytes = LeBytes(CaminhoDoDiario());
        std::vector<QStringList> linhas;
        if (bytes.isEmpty() || bytes == "(no file)") return linhas;
        EXPECT_TRUE(bytes.startsWith(kMarcaDeOrdem));
        if (bytes.startsWith(kMarcaDeOrdem)) bytes.remove(0, 3);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        for (const QByteArray& linha : bytes.chopped(1).split('\n')) {
            EXPECT_TRUE(linha.endsWith('\r'));
            linhas.push_back(QString::fromUtf8(linha.chopped(1)).split(u'\t'));
        }
        return linhas;
    }

    std::optional<int> Inicia(const QString& argumentos) {
        return StatusDoFim([&] { Main(QDir(CaminhoApp).path(), argumentos); });
    }

    teste::Tc400Falso falso_;
    std::optional<std::vector<QStringList>> diarioNaPrimeiraCaixa_;
};

// What a case does after the startup opened its window (nothing for the cases that end there).
using Acao = std::function<void(DiarioDasExecucoes&, teste::Tc400Falso&)>;

struct Caso {
    const char* nome;
    const char* argumentos;
    Acao prepara;  // before the startup
    Acao executa;  // the operator's part, after the startup
    std::map<int, QString> esperados;
};

void Coleta(DiarioDasExecucoes&, teste::Tc400Falso&) {
    frmCOLETA* janela = JanelaAberta<frmCOLETA>();
    ASSERT_NE(janela, nullptr);
    janela->findChild<QTimer*>("tmrCOLETA")->stop();
    janela->RecebeBatidas();
}

void CancelaNaSegundaSonda(DiarioDasExecucoes&, teste::Tc400Falso& falso) {
    falso.aoChamar = [&falso, vezes = 0](const std::string& chamada) mutable {
        if (chamada.rfind("CKT_GetClockingRecordProgress", 0) == 0 && ++vezes == 2) {
            JanelaAberta<frmCOLETA>()->findChild<korBOTAO*>("cmdCANCELAR")->setEnabled(false);
        }
    };
}

std::vector<teste::Tc400Falso::Registro> Registros(int quantos) {
    std::vector<teste::Tc400Falso::Registro> registros;
    for (int i = 0; i < quantos; ++i) registros.push_back({1000 + i, "2026-12-16 08:05:00"});
    return registros;
}

void EnviaUmaVezEFecha(DiarioDasExecucoes&, teste::Tc400Falso&) {
    frmENVIO* janela = JanelaAberta<frmENVIO>();
    ASSERT_NE(janela, nullptr);
    janela->lnkDATA_HORA_Click();
    janela->cmdFECHAR_Click();
}

void ConcluiConfiguracoes(DiarioDasExecucoes&, teste::Tc400Falso&) {
    frmCONFIG* janela = JanelaAberta<frmCONFIG>();
    ASSERT_NE(janela, nullptr);
    janela->findChild<korTEXT*>("txtIP")->setText(QStringLiteral("10.0.0.5"));
    janela->cmdCONCLUIR_Click();
}

const Acao kNada = [](DiarioDasExecucoes&, teste::Tc400Falso&) {};

const Caso kCasos[] = {
    {"coleta_completa",
     "12 COL",
     [](auto&, auto& falso) { falso.registros = Registros(5); },
     Coleta,
     {{kDesfecho, "ok"},
      {kStatus, "0"},
      {kNumero, ""},
      {kMensagem, ""},
      {kRecebidas, "5"},
      {kGravadas, "5"},
      {kApagar, "sim"},
      {kTotal, "5"},
      {kEnvios, ""},
      {kTipo, "TCP-IP"},
      {kRespostaDoApagar, "1"}}},
    {"apagar_nao_confirmado",
     "12 COL",
     [](auto&, auto& falso) {
         falso.registros = Registros(5);
         falso.falham = {"CKT_ClearClockingRecord"};
     },
     Coleta,
     {{kDesfecho, "apagar-nao-confirmado"},
      {kStatus, "0"},
      {kMensagem, ""},
      {kGravadas, "5"},
      {kApagar, "sim"},
      {kRespostaDoApagar, "0"}}},
    {"terminal_nao_responde",
     "12 COL",
     [](auto&, auto& falso) { falso.falham = {"CKT_GetClockingRecordEx"}; },
     Coleta,
     {{kDesfecho, "sem-resposta"},
      {kStatus, "0"},
      {kRecebidas, "0"},
      {kGravadas, "0"},
      {kApagar, "nao"},
      {kTotal, "0"}}},
    {"sonda_responde_0",
     "12 COL",
     [](auto&, auto& falso) {
         falso.registros = Registros(5);
         falso.porLote = 2;
         falso.pollQueFalha = 2;
     },
     Coleta,
     {{kDesfecho, "sem-resposta"},
      {kStatus, "0"},
      {kRecebidas, "2"},
      {kGravadas, "2"},
      {kApagar, "nao"},
      {kTotal, "5"}}},
    {"cancelada",
     "12 COL",
     [](auto& teste, auto& falso) {
         falso.registros = Registros(5);
         falso.porLote = 2;
         CancelaNaSegundaSonda(teste, falso);
     },
     Coleta,
     {{kDesfecho, "cancelada"}, {kStatus, "0"}, {kGravadas, "3"}, {kApagar, "nao"}}},
    {"arquivo_que_e_pasta",
     "12 COL",
     [](auto&, auto& falso) {
         falso.registros = Registros(5);
         ASSERT_TRUE(QDir(CaminhoApp).mkdir("registros.txt"));
     },
     Coleta,
     {{kDesfecho, "erro-arquivo"},
      {kStatus, "1"},
      {kNumero, "6703"},
      {kRecebidas, "0"},
      {kApagar, "nao"}}},
    {"data_ilegivel",
     "12 COL",
     [](auto&, auto& falso) {
         falso.registros = Registros(3);
         falso.registros[1].texto = "2026-13-45 99:99:99";
     },
     Coleta,
     {{kDesfecho, "erro-data"},
      {kStatus, "1"},
      {kNumero, "6708"},
      // Without the record the box shows: its date and the person who clocked.
      {kMensagem,
       "O equipamento enviou uma batida com data e hora ilegíveis. A coleta foi interrompida. "
       "Nenhuma batida foi apagada do equipamento."},
      {kRecebidas, "2"},
      {kGravadas, "1"},
      {kApagar, "nao"}}},
    {"contagem_a_menos",
     "12 COL",
     [](auto&, auto& falso) {
         falso.registros = Registros(3);
         falso.totalInformado = 9;
     },
     Coleta,
     {{kDesfecho, "erro-contagem"},
      {kStatus, "1"},
      {kNumero, "6775"},
      {kRecebidas, "3"},
      {kGravadas, "3"},
      {kApagar, "nao"},
      {kTotal, "9"}}},
    {"biblioteca_que_falha",
     "12 COL",
     [](auto&, auto& falso) {
         falso.registros = Registros(3);
         falso.aoChamar = [&falso](const std::string& chamada) {
             if (chamada.rfind("CKT_GetClockingRecordProgress", 0) == 0) {
                 falso.falhaDaBiblioteca = QStringLiteral(
                     "A biblioteca do terminal terminou de forma inesperada (tc400). Tente de "
                     "novo.");
             }
         };
     },
     Coleta,
     {{kDesfecho, "erro-biblioteca"}, {kStatus, "1"}, {kNumero, "6780"}}},
    {"biblioteca_ausente",
     "12 COL",
     [](auto&, auto&) { DefineFuncoesTc400(std::nullopt); },
     Coleta,
     {{kDesfecho, "erro-biblioteca"}, {kStatus, "1"}, {kNumero, "6719"}}},
    {"ponte_ausente",
     "12 COL",
     [](auto&, auto&) {
         DefineFuncoesTc400(std::nullopt);
         qputenv("TC400_PONTE", "1");
     },
     Coleta,
     {{kDesfecho, "erro-ponte"}, {kStatus, "1"}, {kNumero, "6726"}}},
    {"faltou_parametros",
     "12",
     kNada,
     kNada,
     {{kDesfecho, "faltou-parametros"},
      {kStatus, "1"},
      {kNumero, ""},
      {kMensagem, "Faltou parâmetros"},
      {kOperacao, ""}}},
    {"operacao_desconhecida",
     "12 XYZ",
     kNada,
     kNada,
     {{kDesfecho, "operacao-desconhecida"}, {kStatus, "0"}, {kOperacao, "XYZ"}}},
    {"numero_que_nao_converte",
     "doze COL",
     kNada,
     kNada,
     {{kDesfecho, "erro-numero"}, {kStatus, "1"}, {kNumero, "6701"}, {kTerminalDado, "doze"}}},
    {"envio_aceito",
     "12 ENV",
     kNada,
     EnviaUmaVezEFecha,
     {{kDesfecho, "ok"},
      {kStatus, "0"},
      {kEnvios, "1"},
      {kAceitos, "1"},
      {kRecebidas, ""},
      {kTipo, "TCP-IP"}}},
    {"envio_interrompido",
     "12 ENV",
     [](auto&, auto& falso) {
         // The operator closes the window in the pause after the date: the program ends before
         // the time goes.
         falso.aoChamar = [](const std::string& chamada) {
             if (chamada.rfind("CKT_SetDeviceTime", 0) == 0) EncerraPrograma(0);
         };
     },
     [](auto&, auto&) { JanelaAberta<frmENVIO>()->lnkDATA_HORA_Click(); },
     {{kDesfecho, "envio-interrompido"},
      {kStatus, "0"},
      {kEnvios, "1"},
      {kAceitos, "0"},
      {kUltimo, QDate::currentDate().toString(Qt::ISODate)}}},
    {"envio_recusado",
     "12 ENV",
     [](auto&, auto& falso) { falso.falham = {"CKT_SetDeviceDate"}; },
     EnviaUmaVezEFecha,
     {{kDesfecho, "sem-resposta"}, {kStatus, "0"}, {kEnvios, "1"}, {kAceitos, "0"}, {kUltimo, ""}}},
    {"envio_fechado_sem_enviar",
     "12 ENV",
     kNada,
     [](auto&, auto&) { JanelaAberta<frmENVIO>()->cmdFECHAR_Click(); },
     {{kDesfecho, "cancelada"}, {kStatus, "0"}, {kEnvios, "0"}, {kAceitos, "0"}}},
    {"configuracoes_salvas",
     "12 CONF",
     kNada,
     ConcluiConfiguracoes,
     {{kDesfecho, "ok"}, {kStatus, "0"}, {kTipo, "TCP-IP"}, {kEndereco, "10.0.0.5"}}},
    {"configuracoes_sem_salvar",
     "12 CONF",
     kNada,
     [](auto&, auto&) { JanelaAberta<frmCONFIG>()->cmdCANCELAR_Click(); },
     {{kDesfecho, "cancelada"}, {kStatus, "0"}, {kTipo, ""}, {kEndereco, ""}}},
    {"configuracoes_ilegiveis",
     "12 CONF",
     [](auto&, auto&) { ASSERT_TRUE(QDir(CaminhoApp).mkdir("config012.ini")); },
     ConcluiConfiguracoes,
     {{kDesfecho, "erro-configuracoes"}, {kStatus, "1"}, {kNumero, "6712"}}},
};

void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.nome; }

class CadaDesfecho : public DiarioDasExecucoes, public ::testing::WithParamInterface<Caso> {};

TEST_P(CadaDesfecho, DeixaInicioEFimComOsCamposDoFim) {
    const Caso& caso = GetParam();
    caso.prepara(*this, falso_);
    std::optional<int> status = Inicia(QString::fromUtf8(caso.argumentos));
    if (!status) status = StatusDoFim([&] { caso.executa(*this, falso_); });

    const auto linhas = LinhasDoDiario();
    ASSERT_EQ(linhas.size(), 3u) << LeBytes(CaminhoDoDiario()).toStdString();
    EXPECT_EQ(linhas[0].value(0), "momento");
    const QStringList& inicio = linhas[1];
    const QStringList& fim = linhas[2];
    ASSERT_EQ(inicio.size(), kColunas);
    ASSERT_EQ(fim.size(), kColunas);
    EXPECT_EQ(inicio[kEvento], "inicio");
    EXPECT_EQ(fim[kEvento], "fim");
    EXPECT_EQ(fim[kExecucao], inicio[kExecucao]);
    EXPECT_TRUE(
        fim[kExecucao].startsWith(QString::number(QCoreApplication::applicationPid()) + "-"));
    const QStringList argumentos = QString::fromUtf8(caso.argumentos).split(u' ');
    for (const QStringList* linha : {&inicio, &fim}) {
        EXPECT_EQ((*linha)[kTerminalDado], argumentos.value(0));
        EXPECT_EQ((*linha)[kOperacao], argumentos.value(1));
        EXPECT_EQ((*linha)[kVersao], "1.0");
        // Local time with its UTC offset, to the second.
        const QDateTime momento = QDateTime::fromString((*linha)[kMomento], Qt::ISODate);
        EXPECT_TRUE(momento.isValid()) << (*linha)[kMomento].toStdString();
        EXPECT_EQ((*linha)[kMomento].size(), 25) << (*linha)[kMomento].toStdString();
    }
    for (int coluna = kDesfecho; coluna < kColunas; ++coluna) {
        EXPECT_EQ(inicio[coluna], "") << "column " << coluna + 1;
    }
    for (const auto& [coluna, valor] : caso.esperados) {
        EXPECT_EQ(fim[coluna], valor) << "column " << coluna + 1;
    }
    // Without a window the startup returns, and the program with status 0.
    EXPECT_EQ(fim[kStatus], QString::number(status.value_or(0)));
    // Whole milliseconds, which no decimal mark can misread.
    bool certo = false;
    EXPECT_GE(fim[kDuracao].toLongLong(&certo), 0);
    EXPECT_TRUE(certo) << fim[kDuracao].toStdString();
    if (fim[kStatus] == "1" && !caso.esperados.count(kMensagem)) {
        // The report as shown, in one line.
        ASSERT_FALSE(mensagens_.empty());
        QString mostrado = mensagens_.back().texto;
        mostrado.replace(u'\n', u' ');
        EXPECT_EQ(fim[kMensagem], mostrado);
    }
    if (diarioNaPrimeiraCaixa_ && fim[kStatus] == "1") {
        EXPECT_EQ(diarioNaPrimeiraCaixa_->size(), 3u) << "the end line came after the box";
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, CadaDesfecho, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The settings are saved before their confirmation box: the end line is there while it waits.
TEST_F(DiarioDasExecucoes, ConfiguracoesSalvasTemFimAntesDaCaixa) {
    ASSERT_FALSE(Inicia(QStringLiteral("12 CONF")).has_value());
    EXPECT_EQ(StatusDoFim([&] { ConcluiConfiguracoes(*this, falso_); }), 0);
    ASSERT_TRUE(diarioNaPrimeiraCaixa_.has_value());
    ASSERT_EQ(diarioNaPrimeiraCaixa_->size(), 3u);
    EXPECT_EQ(diarioNaPrimeiraCaixa_->back().value(kDesfecho), "ok");
    EXPECT_EQ(LinhasDoDiario().size(), 3u);  // and no second end after it
}

// Another program holds the export file's lock past the run's wait.
TEST_F(DiarioDasExecucoes, TravaOcupada) {
    falso_.registros = Registros(3);
    ArquivoDeAcrescimo leitor;
    QString erro;
    ASSERT_TRUE(leitor.Abre(CaminhoApp + "registros.txt", &erro)) << erro.toStdString();
    bool ocupada = false;
    ASSERT_TRUE(leitor.TentaTravar(&ocupada, &erro)) << erro.toStdString();
    // A short wait: what is checked is how the run ends once it gave up.
    ArquivoDeExportacao::DefineEsperaPadraoPelaTrava(50);
    ASSERT_FALSE(Inicia(QStringLiteral("12 COL")).has_value());
    EXPECT_EQ(StatusDoFim([&] { Coleta(*this, falso_); }), 1);
    ArquivoDeExportacao::DefineEsperaPadraoPelaTrava(-1);
    const auto linhas = LinhasDoDiario();
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[2].value(kDesfecho), "erro-trava");
    EXPECT_EQ(linhas[2].value(kNumero), "6703");
}

// The report in the operator's language keeps its catalogue number.
TEST_F(DiarioDasExecucoes, RelatoEmInglesTemONumeroDoCatalogo) {
    GravaBytes(CfgLan(), "1\r\n");
    ASSERT_EQ(Inicia(QStringLiteral("doze COL")), 1);
    const auto linhas = LinhasDoDiario();
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_TRUE(linhas[2].value(kMensagem).startsWith("The device number on the command line"))
        << linhas[2].value(kMensagem).toStdString();
    EXPECT_EQ(linhas[2].value(kNumero), "6701");
}

// A journal that cannot be written (a folder of that name, a FIFO nobody reads) changes nothing:
// no wait, the same end.
TEST_F(DiarioDasExecucoes, DiarioQueNaoSeGravaNaoMudaNada) {
    ASSERT_TRUE(QDir(CaminhoApp).mkdir("comunicador.log"));
    EXPECT_EQ(Inicia(QStringLiteral("12")), 1);
    EXPECT_TRUE(QFileInfo(CaminhoDoDiario()).isDir());
    EXPECT_EQ(mensagens_.size(), 1u);
}

// Whatever a reader takes for the end of a line (Python's splitlines among them) becomes a blank:
// a field of the journal can never begin a line of its own.
TEST_F(DiarioDasExecucoes, NenhumCampoQuebraALinha) {
    const QString separadores[] = {
        QStringLiteral("\t"),   QStringLiteral("\n"),   QStringLiteral("\r"),
        QStringLiteral("\x0b"), QStringLiteral("\x0c"), QStringLiteral("\x1c"),
        QStringLiteral("\x1e"), QStringLiteral("\x7f"), QString(QChar(0x85)),
        QString(QChar(0x9f)),   QString(QChar(0x2028)), QString(QChar(0x2029)),
    };
    QString operacao = QStringLiteral("XYZ");
    for (const QString& separador : separadores) operacao += separador + QStringLiteral("momento");
    ASSERT_FALSE(Inicia(QStringLiteral("12 ") + operacao).has_value());
    const auto linhas = LinhasDoDiario();
    ASSERT_EQ(linhas.size(), 3u);
    QString esperado = QStringLiteral("XYZ");
    for (int i = 0; i < int(std::size(separadores)); ++i) esperado += QStringLiteral(" momento");
    EXPECT_EQ(linhas[1].value(kOperacao), esperado.left(64));
    EXPECT_EQ(linhas[2].value(kOperacao), esperado.left(64));
    for (const QChar c : QString::fromUtf8(LeBytes(CaminhoDoDiario()))) {
        if (c == u'\r' || c == u'\n' || c == u'\t') continue;
        EXPECT_NE(c.category(), QChar::Other_Control) << "U+" << std::hex << int(c.unicode());
        EXPECT_NE(c.category(), QChar::Separator_Line) << "U+" << std::hex << int(c.unicode());
        EXPECT_NE(c.category(), QChar::Separator_Paragraph) << "U+" << std::hex << int(c.unicode());
    }
}

// A run that died in the middle of its line left a piece: the next run's line starts a line of
// its own, and the piece stays a line by itself.
TEST_F(DiarioDasExecucoes, PedacoDeLinhaEncerradoAntesDaProxima) {
    ASSERT_FALSE(Inicia(QStringLiteral("12 XYZ")).has_value());
    QFile diario(CaminhoDoDiario());
    ASSERT_TRUE(diario.open(QIODevice::Append));
    diario.write("2027-01-05T08:00:00-03:00\t123-20270105T080000000\tini");
    diario.close();
    DiarioEsqueceExecucao();
    ASSERT_FALSE(Inicia(QStringLiteral("13 XYZ")).has_value());
    const auto linhas = LinhasDoDiario();
    ASSERT_EQ(linhas.size(), 6u);
    EXPECT_EQ(linhas[3].size(), 3);
    EXPECT_EQ(linhas[4].value(kEvento), "inicio");
    EXPECT_EQ(linhas[4].value(kTerminalDado), "13");
    EXPECT_EQ(linhas[5].value(kEvento), "fim");
}

}  // namespace
