// The export file: appended to in whole lines, shared safely by parallel runs, failures told.
#include "collection/arquivodeexportacao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "limite_de_tamanho.h"
#include "platform/arquivodeacrescimo.h"

namespace {

LinhaDeExportacao Linha(qint32 pessoa, qint32 terminal) {
    return *FormataLinha(pessoa, MomentoDaBatida{2017, 1, 23, 8, 5, 0}, 'E', terminal);
}

std::string Texto(const LinhaDeExportacao& linha) { return {linha.begin(), linha.end()}; }

QByteArray Conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return "<missing>";
    return arquivo.readAll();
}

class ArquivoDeExportacaoTeste : public testing::Test {
protected:
    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("registros.txt"));
    QString erro;
};

TEST_F(ArquivoDeExportacaoTeste, CriaOArquivoQuandoFaltaEnaoEscreveNadaSemLinhas) {
    ArquivoDeExportacao arquivo;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro)) << erro.toStdString();
    EXPECT_TRUE(arquivo.Fecha(&erro)) << erro.toStdString();
    EXPECT_FALSE(arquivo.Aberto());
    EXPECT_EQ(Conteudo(caminho), QByteArray());
}

TEST_F(ArquivoDeExportacaoTeste, AcrescentaDepoisDasLinhasQueJaHavia) {
    const QByteArray anteriores = "linha de uma coleta anterior\r\noutra\r\n";
    {
        QFile existente(caminho);
        ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
        existente.write(anteriores);
    }
    ArquivoDeExportacao arquivo;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro));
    ASSERT_TRUE(arquivo.Acrescenta(Linha(1, 12), &erro));
    ASSERT_TRUE(arquivo.Acrescenta(Linha(2, 12), &erro));
    ASSERT_TRUE(arquivo.Fecha(&erro)) << erro.toStdString();
    EXPECT_EQ(Conteudo(caminho).toStdString(),
              anteriores.toStdString() + Texto(Linha(1, 12)) + Texto(Linha(2, 12)));
}

// Whatever moment the main application reads the file at, it finds whole lines only.
TEST_F(ArquivoDeExportacaoTeste, OArquivoSoRecebeLinhasInteiras) {
    ArquivoDeExportacao arquivo;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro));
    const qint64 porEscrita = qint64(ArquivoDeExportacao::kLinhasPorEscrita);
    for (qint64 i = 0; i < porEscrita + 5; ++i) {
        ASSERT_TRUE(arquivo.Acrescenta(Linha(qint32(i), 3), &erro));
        EXPECT_EQ(QFileInfo(caminho).size() % qint64(kBytesDaLinha), 0) << i;
    }
    EXPECT_EQ(QFileInfo(caminho).size(), porEscrita * qint64(kBytesDaLinha));
    ASSERT_TRUE(arquivo.Fecha(&erro));
    EXPECT_EQ(QFileInfo(caminho).size(), (porEscrita + 5) * qint64(kBytesDaLinha));
}

// Runs for several terminals at once append to one file: no line may tear or interleave.
TEST_F(ArquivoDeExportacaoTeste, EscritoresParalelosNaoRasgamLinhas) {
    constexpr int kEscritores = 4;
    constexpr int kLinhas = 20000;
    std::vector<std::thread> escritores;
    std::vector<bool> certos(kEscritores, false);
    for (int t = 0; t < kEscritores; ++t) {
        escritores.emplace_back([&, t] {
            ArquivoDeExportacao arquivo;
            QString motivo;
            bool certo = arquivo.Abre(caminho, &motivo);
            for (int i = 0; certo && i < kLinhas; ++i) {
                certo = arquivo.Acrescenta(Linha(i, t + 1), &motivo);
            }
            certos[t] = certo && arquivo.Fecha(&motivo);
        });
    }
    for (auto& escritor : escritores) escritor.join();
    for (bool certo : certos) ASSERT_TRUE(certo);

    const QByteArray conteudo = Conteudo(caminho);
    ASSERT_EQ(conteudo.size(), qsizetype(kEscritores) * kLinhas * qsizetype(kBytesDaLinha));
    std::vector<int> proxima(kEscritores + 1, 0);
    for (qsizetype inicio = 0; inicio < conteudo.size(); inicio += qsizetype(kBytesDaLinha)) {
        const std::string linha(conteudo.constData() + inicio, kBytesDaLinha);
        const int terminal = std::stoi(linha.substr(36, 10));
        ASSERT_GE(terminal, 1);
        ASSERT_LE(terminal, kEscritores);
        // Each writer's lines arrive whole and in its own order.
        ASSERT_EQ(linha, Texto(Linha(proxima[terminal], terminal))) << "at byte " << inicio;
        ++proxima[terminal];
    }
}

// A run killed in the middle of a line leaves a piece at the end of the file: it is ended before
// the new lines, which all stay whole and in place for a reader going by position.
struct Rasgo {
    const char* nome;
    QByteArray antes;       // the file as a killed run left it
    QByteArray fechamento;  // what must come between it and the new lines
};

class LinhaRasgada : public ArquivoDeExportacaoTeste, public testing::WithParamInterface<Rasgo> {};

TEST_P(LinhaRasgada, TerminaAPecaAntesDasLinhasNovas) {
    {
        QFile existente(caminho);
        ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
        existente.write(GetParam().antes);
    }
    ArquivoDeExportacao arquivo;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro));
    ASSERT_TRUE(arquivo.Acrescenta(Linha(1, 12), &erro));
    ASSERT_TRUE(arquivo.Fecha(&erro)) << erro.toStdString();
    EXPECT_EQ(Conteudo(caminho).toStdString(),
              (GetParam().antes + GetParam().fechamento).toStdString() + Texto(Linha(1, 12)));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LinhaRasgada,
    testing::Values(Rasgo{"inteira", "0000000000000000000123/01/201708:05E0000000012\r\n", ""},
                    Rasgo{"no_meio", "00000000000000000001", "\r\n"},
                    // Cut between CR and LF: only the LF is missing, no empty line may appear.
                    Rasgo{"entre_cr_e_lf", "0000000000000000000123/01/201708:05E0000000012\r",
                          "\n"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ArquivoDeExportacaoTeste, PastaInexistenteNaoAbreEdizPorque) {
    ArquivoDeExportacao arquivo;
    EXPECT_FALSE(arquivo.Abre(pasta.filePath(QStringLiteral("falta/registros.txt")), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(arquivo.Aberto());
}

TEST_F(ArquivoDeExportacaoTeste, DiscoCheioFalhaEnaoAceitaMaisLinhas) {
    ArquivoDeExportacao arquivo;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro)) << erro.toStdString();
    teste::LimiteDeTamanho discoCheio(0);
    if (!discoCheio.Valido()) GTEST_SKIP() << "no file size limit here";
    bool certo = true;
    for (std::size_t i = 0; certo && i < ArquivoDeExportacao::kLinhasPorEscrita; ++i) {
        certo = arquivo.Acrescenta(Linha(1, 1), &erro);
    }
    EXPECT_FALSE(certo);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(arquivo.UltimaFalha(), ArquivoDeExportacao::Falha::Sistema);
    erro.clear();
    EXPECT_FALSE(arquivo.Acrescenta(Linha(1, 1), &erro));
    EXPECT_FALSE(erro.isEmpty());
    erro.clear();
    EXPECT_FALSE(arquivo.Fecha(&erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(arquivo.Aberto());
    EXPECT_EQ(Conteudo(caminho), QByteArray());
}

TEST_F(ArquivoDeExportacaoTeste, DiscoCheioNoFechamentoFalha) {
    ArquivoDeExportacao arquivo;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro));
    teste::LimiteDeTamanho discoCheio(0);
    if (!discoCheio.Valido()) GTEST_SKIP() << "no file size limit here";
    ASSERT_TRUE(arquivo.Acrescenta(Linha(1, 1), &erro));
    EXPECT_FALSE(arquivo.Fecha(&erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(Conteudo(caminho), QByteArray());
}

// The disk fills up in the middle of a write: the part that went in is a piece of a line, which
// the main application would import as a line of its own. The file ends as it did before the write,
// with the ending of a line a killed run left torn kept when that went in whole.
struct CasoDeDiscoCheio {
    const char* nome;
    QByteArray antes;      // what the file held before the run
    qint64 cabeAlemDisso;  // how many bytes the disk takes beyond it
    QByteArray depois;     // what the file holds after the failed write
};

void PrintTo(const CasoDeDiscoCheio& caso, std::ostream* saida) { *saida << caso.nome; }

const QByteArray kDuasLinhas = QByteArray::fromStdString(Texto(Linha(7, 3)) + Texto(Linha(8, 3)));
const QByteArray kRasgada = kDuasLinhas + kDuasLinhas.left(16);

const CasoDeDiscoCheio kCasosDeDiscoCheio[] = {
    {"arquivo_vazio", {}, 10 * kBytesDaLinha + 20, {}},
    {"depois_de_linhas", kDuasLinhas, 100 * kBytesDaLinha + 1, kDuasLinhas},
    {"cabe_so_um_byte", kDuasLinhas, 1, kDuasLinhas},
    {"depois_de_linha_rasgada", kRasgada, 2 + 3 * kBytesDaLinha + 7, kRasgada + "\r\n"},
    // Only the CR of the torn line's ending goes in: that write is cut back too.
    {"sem_lugar_para_terminar_a_rasgada", kRasgada, 1, kRasgada},
};

class DiscoCheioNoMeioDaEscrita : public ArquivoDeExportacaoTeste,
                                  public testing::WithParamInterface<CasoDeDiscoCheio> {};

TEST_P(DiscoCheioNoMeioDaEscrita, OArquivoTerminaComoAntesDaEscrita) {
    const CasoDeDiscoCheio& caso = GetParam();
    if (!caso.antes.isEmpty()) {
        QFile existente(caminho);
        ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
        ASSERT_EQ(existente.write(caso.antes), caso.antes.size());
    }
    ArquivoDeExportacao arquivo;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro)) << erro.toStdString();
    {
        teste::LimiteDeTamanho discoCheio(caso.antes.size() + caso.cabeAlemDisso);
        if (!discoCheio.Valido()) GTEST_SKIP() << "no file size limit here";
        bool certo = true;
        for (std::size_t i = 0; certo && i < ArquivoDeExportacao::kLinhasPorEscrita; ++i) {
            certo = arquivo.Acrescenta(Linha(qint32(i), 12), &erro);
        }
        EXPECT_FALSE(certo) << "the whole batch fit";
    }
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(arquivo.UltimaFalha(), ArquivoDeExportacao::Falha::Sistema);
    EXPECT_EQ(Conteudo(caminho), caso.depois);
    QString noFechamento;
    EXPECT_FALSE(arquivo.Fecha(&noFechamento));
    EXPECT_EQ(noFechamento, erro);
    EXPECT_EQ(Conteudo(caminho), caso.depois);
}

INSTANTIATE_TEST_SUITE_P(Casos, DiscoCheioNoMeioDaEscrita, testing::ValuesIn(kCasosDeDiscoCheio),
                         [](const auto& info) { return std::string(info.param.nome); });

// What another program may do to the file in place while a run writes into it. Emptying or
// rewriting keeps the file's name and identity: only the bytes tell that the run's lines are gone.
struct CasoNoLugar {
    const char* nome;
    std::function<void(const QString& caminho)> muda;
    bool intacto;  // every line of the run still where it was written
};

void PrintTo(const CasoNoLugar& caso, std::ostream* saida) { *saida << caso.nome; }

void Grava(const QString& caminho, const QByteArray& bytes, QIODevice::OpenMode modo) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(modo));
    ASSERT_EQ(arquivo.write(bytes), bytes.size());
}

const CasoNoLugar kCasosNoLugar[] = {
    {"esvaziado",
     [](const QString& c) { Grava(c, {}, QIODevice::WriteOnly | QIODevice::Truncate); }, false},
    {"reescrito_mais_curto",
     [](const QString& c) {
         Grava(c, Conteudo(c).left(kBytesDaLinha * 10), QIODevice::WriteOnly | QIODevice::Truncate);
     },
     false},
    {"reescrito_do_mesmo_tamanho",
     [](const QString& c) {
         QByteArray bytes = Conteudo(c);
         bytes[bytes.size() - 3] = bytes[bytes.size() - 3] == '1' ? '2' : '1';  // a terminal digit
         Grava(c, bytes, QIODevice::WriteOnly | QIODevice::Truncate);
     },
     false},
    {"reescrito_com_os_mesmos_bytes",
     [](const QString& c) { Grava(c, Conteudo(c), QIODevice::WriteOnly | QIODevice::Truncate); },
     true},
    {"outra_coleta_acrescenta",
     [](const QString& c) { Grava(c, Texto(Linha(7, 99)).c_str(), QIODevice::Append); }, true},
};

class ArquivoMudadoNoLugar : public ArquivoDeExportacaoTeste,
                             public testing::WithParamInterface<CasoNoLugar> {};

TEST_P(ArquivoMudadoNoLugar, SoFechaCertoComAsLinhasOndeForamEscritas) {
    Grava(caminho, "linha de uma coleta anterior\r\n", QIODevice::WriteOnly);
    ArquivoDeExportacao arquivo;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro));
    // One whole write reaches the file before the change, the rest waits until the close.
    for (std::size_t i = 0; i < ArquivoDeExportacao::kLinhasPorEscrita + 5; ++i) {
        ASSERT_TRUE(arquivo.Acrescenta(Linha(qint32(i), 12), &erro)) << erro.toStdString();
    }
    GetParam().muda(caminho);

    EXPECT_EQ(arquivo.Fecha(&erro), GetParam().intacto) << erro.toStdString();
    EXPECT_FALSE(arquivo.Aberto());
    if (!GetParam().intacto) {
        EXPECT_EQ(arquivo.UltimaFalha(), ArquivoDeExportacao::Falha::ArquivoMudou);
        EXPECT_TRUE(erro.contains("esvaziou ou reescreveu")) << erro.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ArquivoMudadoNoLugar, testing::ValuesIn(kCasosNoLugar),
                         [](const auto& info) { return std::string(info.param.nome); });

// Another program holding the lock through which runs take turns (a reader that took it shared,
// a run that hangs): the run waits a bounded time with its window alive, then gives up.
class TravaDeOutroPrograma : public ArquivoDeExportacaoTeste {
protected:
    void SetUp() override {
        ASSERT_TRUE(outro.Abre(caminho, &erro)) << erro.toStdString();
        bool ocupada = false;
        ASSERT_TRUE(outro.TentaTravar(&ocupada, &erro)) << erro.toStdString();
        arquivo.DefineEsperaPelaTrava(300);
        arquivo.AoEsperarPelaTrava([this] {
            ++esperas;
            if (soltaNaEspera > 0 && esperas == soltaNaEspera) outro.Destrava();
        });
    }

    ArquivoDeAcrescimo outro;
    ArquivoDeExportacao arquivo;
    int esperas = 0;
    int soltaNaEspera = 0;  // the wait at which the other program lets go; never when 0
};

TEST_F(TravaDeOutroPrograma, NaAberturaDesisteDepoisDaEspera) {
    EXPECT_FALSE(arquivo.Abre(caminho, &erro));
    EXPECT_EQ(arquivo.UltimaFalha(), ArquivoDeExportacao::Falha::TravaOcupada);
    EXPECT_TRUE(erro.contains("travado")) << erro.toStdString();
    EXPECT_FALSE(arquivo.Aberto());
    EXPECT_GT(esperas, 1) << "the window was not let live while the run waited";
}

TEST_F(TravaDeOutroPrograma, NoMeioDaColetaDesisteSemRasgarLinhas) {
    outro.Destrava();
    ASSERT_TRUE(arquivo.Abre(caminho, &erro));
    for (std::size_t i = 0; i < ArquivoDeExportacao::kLinhasPorEscrita; ++i) {
        ASSERT_TRUE(arquivo.Acrescenta(Linha(1, 12), &erro));
    }
    bool ocupada = false;
    ASSERT_TRUE(outro.TentaTravar(&ocupada, &erro));
    bool certo = true;
    for (std::size_t i = 0; certo && i < ArquivoDeExportacao::kLinhasPorEscrita; ++i) {
        certo = arquivo.Acrescenta(Linha(2, 12), &erro);
    }
    EXPECT_FALSE(certo);
    EXPECT_EQ(arquivo.UltimaFalha(), ArquivoDeExportacao::Falha::TravaOcupada);
    EXPECT_FALSE(arquivo.Fecha(&erro));
    EXPECT_EQ(Conteudo(caminho).size() % kBytesDaLinha, 0);
}

TEST_F(TravaDeOutroPrograma, SoltaDuranteAEsperaEAColetaSegue) {
    soltaNaEspera = 3;
    ASSERT_TRUE(arquivo.Abre(caminho, &erro)) << erro.toStdString();
    ASSERT_TRUE(arquivo.Acrescenta(Linha(1, 12), &erro));
    EXPECT_TRUE(arquivo.Fecha(&erro)) << erro.toStdString();
    EXPECT_EQ(esperas, 3);
    EXPECT_EQ(Conteudo(caminho).toStdString(), Texto(Linha(1, 12)));
}

// The wait a run takes for the lock: the shipped five seconds unless a test asks for less, in
// process or, for the real program, through the environment; never longer than the shipped one.
struct EsperaPedida {
    const char* nome;
    const char* variavel;  // COMUNICADOR_ESPERA_DA_TRAVA_MS; nullptr: unset
    int definida;          // DefineEsperaPadraoPelaTrava's; negative: none
    int esperaMs;
};

void PrintTo(const EsperaPedida& caso, std::ostream* saida) { *saida << caso.nome; }

class EsperaPadraoPelaTrava : public testing::TestWithParam<EsperaPedida> {
protected:
    void TearDown() override {
        qunsetenv("COMUNICADOR_ESPERA_DA_TRAVA_MS");
        ArquivoDeExportacao::DefineEsperaPadraoPelaTrava(-1);
    }
};

TEST_P(EsperaPadraoPelaTrava, CincoSegundosSalvoPedidoMenor) {
    const EsperaPedida& caso = GetParam();
    if (caso.variavel != nullptr) qputenv("COMUNICADOR_ESPERA_DA_TRAVA_MS", caso.variavel);
    ArquivoDeExportacao::DefineEsperaPadraoPelaTrava(caso.definida);
    EXPECT_EQ(ArquivoDeExportacao::EsperaPadraoPelaTrava(), caso.esperaMs);
}

INSTANTIATE_TEST_SUITE_P(Casos, EsperaPadraoPelaTrava,
                         testing::Values(EsperaPedida{"Padrao", nullptr, -1, 5000},
                                         EsperaPedida{"VariavelMenor", "250", -1, 250},
                                         EsperaPedida{"VariavelZero", "0", -1, 0},
                                         EsperaPedida{"VariavelDoPadrao", "5000", -1, 5000},
                                         EsperaPedida{"VariavelMaior", "5001", -1, 5000},
                                         EsperaPedida{"VariavelNegativa", "-1", -1, 5000},
                                         EsperaPedida{"VariavelQueNaoEhNumero", "2s", -1, 5000},
                                         EsperaPedida{"VariavelVazia", "", -1, 5000},
                                         EsperaPedida{"DefinidaAcimaDaVariavel", "250", 40, 40},
                                         EsperaPedida{"DefinidaMaior", nullptr, 9000, 5000}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A file made after the wait was set takes it: the report names it.
TEST_F(TravaDeOutroPrograma, ArquivoNovoTomaAEsperaDefinida) {
    ArquivoDeExportacao::DefineEsperaPadraoPelaTrava(20);
    ArquivoDeExportacao novo;
    ArquivoDeExportacao::DefineEsperaPadraoPelaTrava(-1);
    EXPECT_FALSE(novo.Abre(caminho, &erro));
    EXPECT_EQ(novo.UltimaFalha(), ArquivoDeExportacao::Falha::TravaOcupada);
    EXPECT_TRUE(erro.contains("por mais de 0.02 segundos")) << erro.toStdString();
}

}  // namespace
