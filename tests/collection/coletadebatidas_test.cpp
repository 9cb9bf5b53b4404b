// The collection run apart from its window, against a fake terminal library, where the order of
// the calls, the moment the operator asks to stop or a count that does not match must be exact.
// The view and the link are fakes too: the run lets the window handle its events after every
// record and every poll, so a test decides exactly when the operator's click lands.

#include "collection/coletadebatidas.h"

#include <dirent.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "ambiente_da_coleta.h"
#include "limite_de_tamanho.h"
#include "tc400_falso.h"
#include "terminal/ligacaoaoterminal.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

std::vector<teste::Tc400Falso::Registro> RegistrosFalsos(int quantidade) {
    std::vector<teste::Tc400Falso::Registro> registros;
    for (int i = 0; i < quantidade; ++i) {
        registros.push_back({100 + i, "2017-01-23 08:" + std::to_string(10 + i) + ":30"});
    }
    return registros;
}

std::vector<std::string> LinhasDe(int quantidade) {
    std::vector<std::string> linhas;
    for (int i = 0; i < quantidade; ++i) {
        linhas.push_back(LinhaEsperada(100 + i, 2017, 1, 23, 8, 10 + i, 12));
    }
    return linhas;
}

// Whether this process holds `caminho` open.
bool ArquivoAberto(const QString& caminho) {
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    DIR* pasta = opendir("/proc/self/fd");
    bool aberto = false;
    while (dirent* entrada = readdir(pasta)) {
        const QString link =
            QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + entrada->d_name);
        aberto = aberto || (!alvo.isEmpty() && link == alvo);
    }
    closedir(pasta);
    return aberto;
}

// The window as the run sees it: what the bar would show, and a cancel flag the test raises.
class VistaFalsa : public VistaDaColeta {
public:
    void MostraTotal(qint32 total) override { maximo = total; }
    void MostraGravados(qint32 quantos) override { gravados = quantos; }
    bool PararPedido() const override { return parar; }
    void ProcessaEventosDaJanela() override {
        if (aoProcessarEventos) aoProcessarEventos();
    }

    std::optional<qint32> maximo;
    qint32 gravados = 0;
    bool parar = false;
    std::function<void()> aoProcessarEventos;
};

// The settings window's link, noted among the library's calls.
class LigacaoFalsa : public LigacaoAoTerminal {
public:
    explicit LigacaoFalsa(std::vector<std::string>& chamadas) : chamadas_(chamadas) {}
    void Conectar() override { chamadas_.push_back("Conectar"); }
    void Desconectar() override { chamadas_.push_back("Desconectar"); }

private:
    std::vector<std::string>& chamadas_;
};

class ColetaSemJanela : public teste::AmbienteDoPrograma {
protected:
    void SetUp() override {
        AmbienteDoPrograma::SetUp();
        DefineFuncoesTc400(falso_.Tabela());
    }

    /// One run into registros.txt of the program folder, handling events at every step.
    std::optional<QString> Executa(qint32 terminal = kTerminal) {
        return ColetaDeBatidas(vista_, ligacao_, {0, 1}).RecebeBatidas(Registros(), terminal);
    }

    QString Registros() const { return CaminhoApp + "registros.txt"; }
    std::vector<std::string> Linhas() const { return teste::LeLinhas(Registros().toStdString()); }

    int Chamadas(const std::string& funcao) const {
        int n = 0;
        for (const auto& c : falso_.chamadas) n += c.rfind(funcao, 0) == 0;
        return n;
    }

    teste::Tc400Falso falso_;
    VistaFalsa vista_;
    LigacaoFalsa ligacao_{falso_.chamadas};
};

TEST_F(ColetaSemJanela, OUltimoLoteEstaGravadoEOArquivoFechadoAntesDaLimpeza) {
    falso_.registros = RegistrosFalsos(5);
    falso_.porLote = 3;
    std::vector<std::string> noMomentoDaLimpeza;
    bool abertoNaLimpeza = true;
    falso_.aoChamar = [&](const std::string& chamada) {
        if (chamada.rfind("CKT_ClearClockingRecord", 0) == 0) {
            noMomentoDaLimpeza = Linhas();
            abertoNaLimpeza = ArquivoAberto(Registros());
        }
    };
    EXPECT_EQ(Executa(), std::nullopt);

    EXPECT_EQ(noMomentoDaLimpeza, LinhasDe(5));
    EXPECT_FALSE(abertoNaLimpeza);
    EXPECT_THAT(falso_.chamadas, ElementsAre("Conectar", "CKT_GetClockingRecordEx 12",
                                             "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
                                             "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory",
                                             "CKT_ClearClockingRecord 12 0 0", "Desconectar"));
    EXPECT_EQ(falso_.LotesPendentes(), 0);
    EXPECT_EQ(vista_.gravados, 5);
    EXPECT_EQ(vista_.maximo, 5);
}

// Once the click is handled, at most one more record is written, whether it lands inside a batch
// or between two; the count shown is exactly the lines, and nothing is erased.
TEST_F(ColetaSemJanela, PararDepoisDosPrimeirosRegistros) {
    for (const int linhasNoClique : {1, 3, 4}) {
        SCOPED_TRACE(linhasNoClique);
        ASSERT_TRUE(QFile::remove(Registros()) || !QFile::exists(Registros()));
        falso_ = teste::Tc400Falso();
        falso_.registros = RegistrosFalsos(10);
        falso_.porLote = 3;
        vista_ = VistaFalsa();
        vista_.aoProcessarEventos = [&] {
            if (vista_.gravados == linhasNoClique) vista_.parar = true;
        };
        DefineFuncoesTc400(falso_.Tabela());
        EXPECT_EQ(Executa(), std::nullopt);

        const int linhas = int(Linhas().size());
        EXPECT_GE(linhas, linhasNoClique);
        EXPECT_LE(linhas, linhasNoClique + 1);
        EXPECT_EQ(Linhas(), LinhasDe(linhas));
        EXPECT_EQ(vista_.gravados, linhas);
        EXPECT_THAT(falso_.chamadas, Not(Contains("CKT_ClearClockingRecord 12 0 0")));
        EXPECT_EQ(falso_.LotesPendentes(), 0);
        EXPECT_EQ(falso_.chamadas.back(), "Desconectar");
    }
}

// A stop asked before the download has started does not keep it from starting; the flag is first
// looked at after the first record, or after the first poll when it brings none.
TEST_F(ColetaSemJanela, PararAntesDeComecarAindaConectaEBaixaOPrimeiro) {
    falso_.registros = RegistrosFalsos(10);
    falso_.porLote = 3;
    vista_.parar = true;
    EXPECT_EQ(Executa(), std::nullopt);

    EXPECT_EQ(Linhas(), LinhasDe(1));
    EXPECT_EQ(vista_.gravados, 1);
    EXPECT_THAT(falso_.chamadas,
                ElementsAre("Conectar", "CKT_GetClockingRecordEx 12",
                            "CKT_GetClockingRecordProgress 1", "CKT_FreeMemory", "Desconectar"));
}

struct Desfecho {
    const char* nome;
    int registros;
    int porLote;
    std::optional<std::int32_t> total;
    std::optional<int> pollQueFalha;
    bool inicioFalha;
    int linhas;                    // lines written, and the count shown
    std::optional<qint32> maximo;  // the last total shown; none when no poll reported one
    bool limpeza;                  // the terminal asked to erase
    const char* relato = nullptr;  // what the report for the operator says; none when nullptr
};

void PrintTo(const Desfecho& d, std::ostream* os) { *os << d.nome; }

class DesfechosDaColeta : public ColetaSemJanela, public ::testing::WithParamInterface<Desfecho> {};

TEST_P(DesfechosDaColeta, SoApagaOQueFoiGravadoPorInteiro) {
    const Desfecho& caso = GetParam();
    falso_.registros = RegistrosFalsos(caso.registros);
    falso_.porLote = caso.porLote;
    falso_.totalInformado = caso.total;
    falso_.pollQueFalha = caso.pollQueFalha;
    if (caso.inicioFalha) falso_.falham = {"CKT_GetClockingRecordEx"};
    const std::optional<QString> relato = Executa();
    if (caso.relato) {
        ASSERT_TRUE(relato.has_value());
        EXPECT_TRUE(relato->contains(caso.relato)) << relato->toStdString();
        EXPECT_TRUE(relato->endsWith("Nenhuma batida foi apagada do equipamento."));
    } else {
        EXPECT_EQ(relato, std::nullopt);
    }

    EXPECT_EQ(Linhas(), LinhasDe(caso.linhas));
    EXPECT_EQ(vista_.gravados, caso.linhas);
    EXPECT_EQ(vista_.maximo, caso.maximo);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), caso.limpeza ? 1 : 0);
    EXPECT_EQ(falso_.chamadas.back(), "Desconectar");
    EXPECT_EQ(falso_.LotesPendentes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DesfechosDaColeta,
    ::testing::Values(
        Desfecho{"completa", 7, 3, std::nullopt, std::nullopt, false, 7, 7, true},
        // No poll reports a total: the complete download is erased.
        Desfecho{"sem_total", 7, 3, 0, std::nullopt, false, 7, std::nullopt, true},
        Desfecho{"total_igual_ao_entregue", 7, 3, 7, std::nullopt, false, 7, 7, true},
        // The terminal announced more than it delivered: it keeps them all, and the operator
        // hears both numbers.
        Desfecho{"total_maior_que_o_entregue", 5, 3, 9, std::nullopt, false, 5, 9, false,
                 "O equipamento informou 9 batidas, mas enviou 5."},
        // Fewer announced than delivered: every record delivered is in the file, so the terminal
        // is emptied; one that always under-counts would otherwise hand its records over again.
        Desfecho{"total_menor_que_o_entregue", 7, 3, 4, std::nullopt, false, 7, 4, true},
        // Cut short, the totals do not matter: nothing erased, nothing to report.
        Desfecho{"total_maior_e_poll_falha", 7, 3, 9, 2, false, 3, 9, false},
        Desfecho{"inicio_falha", 7, 3, std::nullopt, std::nullopt, true, 0, std::nullopt, false},
        Desfecho{"segundo_poll_falha", 7, 3, std::nullopt, 2, false, 3, 7, false},
        Desfecho{"primeiro_poll_falha", 7, 3, std::nullopt, 1, false, 0, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// The count and address of a poll that does not set them are not the previous batch's again.
TEST_F(ColetaSemJanela, PollQueNaoEntregaLoteNaoRepeteOAnterior) {
    falso_.registros = RegistrosFalsos(5);
    falso_.porLote = 3;
    falso_.pollSemLote = 2;
    EXPECT_EQ(Executa(), std::nullopt);

    EXPECT_EQ(Linhas(), LinhasDe(5));
    EXPECT_EQ(falso_.liberacoesDesconhecidas, 0);
    EXPECT_EQ(falso_.LotesPendentes(), 0);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), 1);
}

// A poll that reports records at address 0 has given nothing to read: the run ends as on a failed
// poll, with the lines of the batches before it whole and nothing erased.
TEST_F(ColetaSemJanela, LoteSemEnderecoEncerraComoPollQueFalha) {
    falso_.registros = RegistrosFalsos(7);
    falso_.porLote = 3;
    falso_.pollSemEndereco = 2;
    EXPECT_EQ(Executa(), std::nullopt);

    EXPECT_EQ(Linhas(), LinhasDe(3));
    EXPECT_EQ(vista_.gravados, 3);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), 0);
    EXPECT_EQ(Chamadas("CKT_GetClockingRecordProgress"), 2);
    EXPECT_EQ(falso_.liberacoesDesconhecidas, 0);
    EXPECT_EQ(falso_.chamadas.back(), "Desconectar");
}

// What a failure ends with: a report naming what failed, the lines written so far whole, the link
// released once it was made, and the terminal never asked to erase.
struct Falha {
    const char* nome;
    std::function<void(const QString& registros)> prepara;
    qint32 terminal;
    bool dataIlegivel;  // the fourth record's date cannot be read
    const char* relatoContem;
    bool conecta;
    int linhas;
    qint64 cabeNoDisco = -1;  // the disk fills up at this size of the file; -1: never
};

void PrintTo(const Falha& f, std::ostream* os) { *os << f.nome; }

class FalhaDaColeta : public ColetaSemJanela, public ::testing::WithParamInterface<Falha> {};

TEST_P(FalhaDaColeta, RelataEDeixaOTerminalComoEstava) {
    const Falha& caso = GetParam();
    falso_.registros = RegistrosFalsos(3);
    if (caso.dataIlegivel) falso_.registros.push_back({103, "not a date"});
    if (caso.prepara) caso.prepara(Registros());

    std::optional<teste::LimiteDeTamanho> discoCheio;
    if (caso.cabeNoDisco >= 0) {
        discoCheio.emplace(caso.cabeNoDisco);
        ASSERT_TRUE(discoCheio->Valido());
    }
    const std::optional<QString> relato = Executa(caso.terminal);
    discoCheio.reset();

    ASSERT_TRUE(relato.has_value());
    EXPECT_TRUE(relato->contains(caso.relatoContem)) << relato->toStdString();
    EXPECT_TRUE(relato->endsWith("Nenhuma batida foi apagada do equipamento."))
        << relato->toStdString();
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), 0);
    if (caso.conecta) {
        EXPECT_EQ(falso_.chamadas.front(), "Conectar");
        EXPECT_EQ(falso_.chamadas.back(), "Desconectar");
    } else {
        EXPECT_THAT(falso_.chamadas, ::testing::IsEmpty()) << "the terminal is not touched";
    }
    EXPECT_EQ(falso_.LotesPendentes(), 0);
    if (caso.linhas >= 0) {
        EXPECT_EQ(Linhas(), LinhasDe(caso.linhas));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDaColeta,
    ::testing::Values(
        // A folder where the file should be.
        Falha{"arquivo_que_nao_abre", [](const QString& r) { QDir().mkdir(r); }, 12, false,
              "registros.txt", false, -1},
        // A device where the file should be: refused at the open, as a folder is.
        Falha{"dispositivo", [](const QString& r) { QFile::link("/dev/full", r); }, 12, false,
              "registros.txt", false, -1},
        // The disk takes two lines and a piece of the third: the piece is cut away.
        Falha{"disco_cheio", nullptr, 12, false, "registros.txt", true, 0, 2 * 48 + 20},
        Falha{"data_ilegivel", nullptr, 12, true, "\"not a date\"", true, 3},
        Falha{"terminal_negativo", nullptr, -12, false, "(-12)", true, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// A file the program may write but not read: the lines could not be read back before the terminal
// erases, so every run would append the terminal's records again and then fail. It is refused at
// the open, the terminal untouched, the report naming the permission. Root reads every file, so
// the run is made in a child that has become an ordinary user.
TEST_F(ColetaSemJanela, ArquivoSoDeGravacaoRecusadoAntesDoTerminal) {
    falso_.registros = RegistrosFalsos(3);
    const QByteArray antes = "uma coleta anterior\r\n";
    ASSERT_NO_FATAL_FAILURE(GravaBytes(Registros(), antes));
    ASSERT_TRUE(QFile::setPermissions(Registros(), QFileDevice::WriteOwner));
    EXPECT_EXIT(
        {
            if (::geteuid() == 0) {
                constexpr uid_t kNinguem = 65534;
                const QByteArray arquivo = QFile::encodeName(Registros());
                const QByteArray app = QFile::encodeName(CaminhoApp);
                const QByteArray raiz = QFile::encodeName(raiz_.path());
                if (::chown(arquivo.constData(), kNinguem, kNinguem) != 0 ||
                    ::chmod(raiz.constData(), 0755) != 0 || ::chmod(app.constData(), 0755) != 0 ||
                    ::setgroups(0, nullptr) != 0 || ::setgid(kNinguem) != 0 ||
                    ::setuid(kNinguem) != 0) {
                    std::fprintf(stderr, "cannot become an ordinary user: %s\n",
                                 std::strerror(errno));
                    std::_Exit(2);
                }
            }
            const std::optional<QString> relato = Executa();
            const QString permissao = QString::fromLocal8Bit(std::strerror(EACCES));
            const bool certo = relato && relato->contains("registros.txt") &&
                               relato->contains(permissao) && falso_.chamadas.empty();
            std::fprintf(stderr, "%s\n", relato ? relato->toUtf8().constData() : "no report");
            std::_Exit(certo ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(
        QFile::setPermissions(Registros(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(LeBytes(Registros()), antes);
}

// A library that failed rather than answered (behind a bridge that died, answered nonsense or went
// silent) fails its calls with 0, as a cut link does, but is no cut link: the operator hears of it,
// with the lines written whole and the terminal never asked to erase; failed at the clear request
// itself, every line is whole and the report says the terminal may not have erased.
struct MomentoDaQuebra {
    const char* nome;
    const char* chamada;  // the call at which the library fails
    int vez;              // which of its calls, from 1
    int linhas;
    bool limpeza;  // the terminal was asked to erase
};

void PrintTo(const MomentoDaQuebra& m, std::ostream* os) { *os << m.nome; }

class BibliotecaQueFalha : public ColetaSemJanela,
                           public ::testing::WithParamInterface<MomentoDaQuebra> {};

TEST_P(BibliotecaQueFalha, RelataSemApagarOQueNaoFoiGravado) {
    const MomentoDaQuebra& caso = GetParam();
    const QString falha = QStringLiteral(
        "A biblioteca do terminal terminou de forma inesperada (/pasta/libtc400.so). Tente de "
        "novo.");
    falso_.registros = RegistrosFalsos(7);
    falso_.porLote = 3;
    int vezes = 0;
    falso_.aoChamar = [&](const std::string& chamada) {
        if (chamada.rfind(caso.chamada, 0) == 0 && ++vezes == caso.vez) {
            falso_.falhaDaBiblioteca = falha;
        }
    };

    const std::optional<QString> relato = Executa();

    ASSERT_TRUE(relato.has_value());
    EXPECT_TRUE(relato->startsWith(falha)) << relato->toStdString();
    EXPECT_TRUE(relato->endsWith(caso.limpeza ? "mas o equipamento pode não as ter apagado."
                                              : "A coleta foi interrompida. Nenhuma batida foi "
                                                "apagada do equipamento."))
        << relato->toStdString();
    EXPECT_EQ(Linhas(), LinhasDe(caso.linhas));
    EXPECT_EQ(vista_.gravados, caso.linhas);
    EXPECT_EQ(Chamadas("CKT_ClearClockingRecord"), caso.limpeza ? 1 : 0);
    EXPECT_EQ(falso_.chamadas.back(), "Desconectar");
    EXPECT_EQ(falso_.LotesPendentes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BibliotecaQueFalha,
    ::testing::Values(
        MomentoDaQuebra{"no_inicio", "CKT_GetClockingRecordEx", 1, 0, false},
        MomentoDaQuebra{"no_primeiro_poll", "CKT_GetClockingRecordProgress", 1, 0, false},
        MomentoDaQuebra{"no_segundo_poll", "CKT_GetClockingRecordProgress", 2, 3, false},
        // The batch was written; the next poll fails at once.
        MomentoDaQuebra{"na_devolucao_do_lote", "CKT_FreeMemory", 1, 3, false},
        MomentoDaQuebra{"na_limpeza", "CKT_ClearClockingRecord", 1, 7, true}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
