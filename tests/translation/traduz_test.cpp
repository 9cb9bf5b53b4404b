#include "translation/traduz.h"

#include <QHash>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ambiente_de_traducao.h"

namespace {

class TraducaoDeTexto : public AmbienteDeTraducao {};

struct CasoDeTraducao {
    const char* texto;
    const char* resultado;
};

TEST_F(TraducaoDeTexto, PortuguesSoTiraUmEspacoENadaRegistra) {
    const CasoDeTraducao casos[] = {
        {"Configurações", "Configurações"},
        {" Configurações", "Configurações"},
        {"  Fechar", " Fechar"},
        {"IP", "IP"},
        {"Faltou parâmetros", "Faltou parâmetros"},
        {"", ""},
        {" ", ""},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Traduz(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.resultado))
            << caso.texto;
    }
    EXPECT_EQ(ListaDeFaltantes(), "(no file)");
}

TEST_F(TraducaoDeTexto, InglesComAGrafiaDoCatalogo) {
    EscolheIdioma(1);
    const CasoDeTraducao casos[] = {
        {"Configurações", "Settings"},
        {"CONFIGURAÇÕES", "Settings"},
        {"configurações", "Settings"},
        {" Configurações", "Settings"},
        {"Enviar Dados", "Send data"},
        {"Enviar data e hora", "Send DATE and TIME"},
        {"porta", "Port"},
        {"Porta COM", "COM Port"},
        {"Receber Dados", "Receiving data"},
        {"Houve um erro na comunicação", "There was an error in the communication"},
        {"Comunicação concluída com êxito!", "Communication completed successfully!"},
        {"As configurações foram salvas com êxito", "The settings were saved successfully"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Traduz(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.resultado))
            << caso.texto;
    }
    EXPECT_EQ(ListaDeFaltantes(), "(no file)");
}

TEST_F(TraducaoDeTexto, Espanhol) {
    EscolheIdioma(2);
    const CasoDeTraducao casos[] = {
        {"Fechar", "Cerrar"},
        {"Cancelar", "Cancelar"},
        {"Enviar data e hora", "Enviar FECHA y HORA"},
        {"Houve um erro na comunicação", "Hubo un error en la comunicación"},
        {"Comunicação concluída com êxito!", "¡Comunicación finalizada con éxito!"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Traduz(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.resultado))
            << caso.texto;
    }
    EXPECT_EQ(ListaDeFaltantes(), "(no file)");
}

TEST_F(TraducaoDeTexto, MarcadoresSimbolosENumerosFicamESeguemSemRegistro) {
    EscolheIdioma(1);
    for (const char* texto :
         {"",    "#",  "-",      "+",     "@",      "<",         ">",   "...",
          "X",   "x",  "Label1", "LABEL", "label7", "lblTITULO", "LBL", "mnuArquivo",
          "MNU", "10", "3.5",    "10 ",   "-1",     "1e5"}) {
        EXPECT_EQ(Traduz(texto), QString(texto)) << texto;
    }
    EXPECT_EQ(Traduz(" X"), "X");
    EXPECT_EQ(Traduz(" 10 "), "10 ");
    EXPECT_EQ(ListaDeFaltantes(), "(no file)");
}

TEST_F(TraducaoDeTexto, ListaDeFaltantesUmaVezIgnorandoMaiusculas) {
    EscolheIdioma(1);
    EXPECT_EQ(Traduz("IP", "frmCONFIG"), "IP");
    EXPECT_EQ(Traduz("TCP-IP"), "TCP-IP");
    EXPECT_EQ(Traduz(QString::fromUtf8("Faltou parâmetros")),
              QString::fromUtf8("Faltou parâmetros"));
    EXPECT_EQ(Traduz("ip", "FRMCONFIG"), "ip");    // already there, other case
    EXPECT_EQ(Traduz("IP", "frmENVIO"), "IP");     // same text, other window
    EXPECT_EQ(Traduz("&Cancelar"), "&Cancelar");   // the access key is part of the text
    EXPECT_EQ(Traduz("a;b", "frmCONFIG"), "a;b");  // no quoting
    EXPECT_EQ(Traduz(" Cancelar:"), "Cancelar:");  // no trimming of the colon
    EXPECT_EQ(Traduz(QString::fromUtf8("a→b")), QString::fromUtf8("a→b"));
    EXPECT_EQ(Traduz(QString::fromUtf8("a→b")), QString::fromUtf8("a→b"));  // stored as "a?b"
    EXPECT_EQ(ListaDeFaltantes(), QByteArray("frmCONFIG;IP\r\n"
                                             ";TCP-IP\r\n"
                                             ";Faltou par\xe2metros\r\n"
                                             "frmENVIO;IP\r\n"
                                             ";&Cancelar\r\n"
                                             "frmCONFIG;a;b\r\n"
                                             ";Cancelar:\r\n"
                                             ";a?b\r\n"));

    // A later run finds the same lines and adds nothing.
    const QByteArray antes = ListaDeFaltantes();
    LerIdioma();
    Traduz("IP", "frmCONFIG");
    Traduz("tcp-ip");
    Traduz(QString::fromUtf8("FALTOU PARÂMETROS"));
    EXPECT_EQ(ListaDeFaltantes(), antes);
}

// A window translated before another whose texts go first holds its own back: they reach the
// list only when given back, after the other's, each once.
TEST_F(TraducaoDeTexto, TextosRetidosGravadosDepoisEmOrdem) {
    EscolheIdioma(1);
    const QList<TextoFaltante> retidos = RetemTextosFaltantes([] {
        EXPECT_EQ(Traduz("Um", "frmENVIO"), "Um");
        EXPECT_EQ(Traduz("Dois", "frmENVIO"), "Dois");
        EXPECT_EQ(Traduz("Enviar Dados"), "Send data");  // in the catalogue: not missing
    });
    EXPECT_EQ(retidos, (QList<TextoFaltante>{{"frmENVIO", "Um"}, {"frmENVIO", "Dois"}}));
    EXPECT_EQ(ListaDeFaltantes(), "(no file)") << "nothing recorded while held back";

    Traduz("IP", "frmCONFIG");
    Traduz("Um", "frmENVIO");
    RegistraTextosFaltantes(retidos);
    EXPECT_EQ(ListaDeFaltantes(), QByteArray("frmCONFIG;IP\r\n"
                                             "frmENVIO;Um\r\n"
                                             "frmENVIO;Dois\r\n"));
}

TEST_F(TraducaoDeTexto, LinhaJaPresenteDeOutraFormaNaoSeRepete) {
    QFile arquivo(CaminhoDaListaDeFaltantes());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("FRMCONFIG;ip\r\n;tcp-ip\n;FALTOU PAR\xc2METROS");  // lone LF, no final CR LF
    arquivo.close();
    EscolheIdioma(2);
    Traduz("IP", "frmCONFIG");
    Traduz("TCP-IP");
    Traduz(QString::fromUtf8("Faltou parâmetros"));
    EXPECT_EQ(ListaDeFaltantes(), QByteArray("FRMCONFIG;ip\r\n;tcp-ip\n;FALTOU PAR\xc2METROS"));
}

// The main application may collect from several terminals at once: runs that meet the same missing
// texts at the same moment record each line once, whole, and lose none of one another's. The list
// is best effort (a run that found it locked too long leaves it alone), so what is promised is for
// the lines a registration reported written: each is there once, and nothing else is but whole,
// expected lines.
TEST_F(TraducaoDeTexto, ExecucoesParalelasRegistramCadaLinhaUmaVezInteira) {
    constexpr int kExecucoes = 6;
    constexpr int kTextos = 150;
    std::set<QString> esperadas;
    for (int t = 0; t < kTextos; ++t) {
        esperadas.insert(QStringLiteral("frmCOLETA;texto comum %1").arg(t));
        for (int e = 0; e < kExecucoes; ++e) {
            esperadas.insert(QStringLiteral(";texto %1 da execucao %2").arg(t).arg(e));
        }
    }
    std::mutex guardaDasGravadas;
    std::set<QString> gravadas;
    std::vector<std::thread> execucoes;
    for (int e = 0; e < kExecucoes; ++e) {
        execucoes.emplace_back([&guardaDasGravadas, &gravadas, e] {
            for (int t = 0; t < kTextos; ++t) {
                const QString comum = QStringLiteral("texto comum %1").arg(t);
                const QString propria = QStringLiteral("texto %1 da execucao %2").arg(t).arg(e);
                const bool comumGravada = RegistraTextoFaltante(QStringLiteral("frmCOLETA"), comum);
                const bool propriaGravada = RegistraTextoFaltante(QString(), propria);
                std::lock_guard trava(guardaDasGravadas);
                if (comumGravada) gravadas.insert(QStringLiteral("frmCOLETA;") + comum);
                if (propriaGravada) gravadas.insert(u';' + propria);
            }
        });
    }
    for (auto& execucao : execucoes) execucao.join();
    ASSERT_FALSE(gravadas.empty());

    const QByteArray bytes = ListaDeFaltantes();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    std::multiset<QString> linhas;
    // Each piece up to an LF is a line and its CR; after the last LF nothing.
    const QList<QByteArray> pecas = bytes.split('\n');
    for (qsizetype i = 0; i + 1 < pecas.size(); ++i) {
        ASSERT_TRUE(pecas[i].endsWith('\r')) << pecas[i].toStdString();
        linhas.insert(QString::fromLatin1(pecas[i].chopped(1)));
    }
    for (const QString& linha : linhas) {
        EXPECT_EQ(esperadas.count(linha), 1u) << "unexpected line: " << linha.toStdString();
        EXPECT_EQ(linhas.count(linha), 1u) << linha.toStdString();
    }
    for (const QString& linha : gravadas) {
        EXPECT_EQ(linhas.count(linha), 1u)
            << "reported written, not in the list: " << linha.toStdString();
    }
}

TEST_F(TraducaoDeTexto, ListaInacessivelNaoImpedeATraducao) {
    EscolheIdioma(1);
    // The list's name taken by a folder: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(CaminhoDaListaDeFaltantes()));
    EXPECT_EQ(Traduz("IP", "frmCONFIG"), "IP");
    EXPECT_EQ(Traduz("Fechar"), "Close");

    // A program folder that does not exist: the list cannot be created.
    CaminhoApp = raiz_.filePath("nao-existe") + "/";
    EXPECT_EQ(Traduz("TCP-IP"), "TCP-IP");
    EXPECT_FALSE(QFile::exists(CaminhoApp));
}

// The index must answer exactly as the ordered scan over the loaded slots does.
TEST_F(TraducaoDeTexto, IgualAVarreduraEmOrdem) {
    EscolheIdioma(1);
    QHash<QString, int> primeiroSlot;  // what the scan from slot 0 upward finds first
    for (int i = 0; i <= QtdTextos; ++i) {
        primeiroSlot.insert(TextosOriginais[i].toUpper(),
                            primeiroSlot.value(TextosOriginais[i].toUpper(), i));
    }
    auto varredura = [&](const QString& texto) {
        const auto achado = primeiroSlot.constFind(texto.toUpper());
        return achado == primeiroSlot.cend() ? texto : TextosTraduzidos[*achado];
    };
    for (int i = 1; i <= QtdTextos; ++i) {
        for (const QString& forma : {TextosOriginais[i], TextosOriginais[i].toLower()}) {
            ASSERT_EQ(Traduz(forma), varredura(forma)) << forma.toStdString();
        }
    }
}

}  // namespace
