// The export file cannot take the lines: the program tells the operator, ends with a non-zero
// status, and the terminal keeps every record. And twenty terminals collected at once into the
// one export file: every record arrives once, in whole lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <map>
#include <set>

#include "limite_de_tamanho.h"
#include "programa_real.h"

namespace {

using ::testing::IsEmpty;

constexpr int kTerminal = 12;

// How the program folder is made unwritable for a program run as root, who ignores permission
// bits: a read-only bind mount of the folder over itself, in a mount namespace of the program's
// own. The same wrapper with a probe instead of the program tells whether it works here.
const QString kMontaSoLeitura = QStringLiteral(
    "mount --make-rprivate / && mount --bind \"$0\" \"$0\" && "
    "mount -o remount,bind,ro \"$0\" && exec \"$@\"");

QStringList SoLeitura(const QString& pasta) {
    return {"unshare", "-m", "sh", "-c", kMontaSoLeitura, pasta};
}

/// True when `pasta` really refuses a new file to a process started with SoLeitura.
bool SoLeituraFunciona(const QString& pasta, std::string* porque) {
    QProcess sonda;
    QStringList argumentos = SoLeitura(pasta).mid(1);
    argumentos << "sh"
               << "-c"
               << "! touch \"$0/sonda\" 2>/dev/null" << pasta;
    sonda.start(SoLeitura(pasta)[0], argumentos);
    if (!sonda.waitForFinished(10'000) || sonda.exitStatus() != QProcess::NormalExit) {
        *porque = "unshare did not run";
        return false;
    }
    if (sonda.exitCode() != 0) {
        *porque = "no read-only mount here: " + sonda.readAllStandardError().toStdString();
        return false;
    }
    return !QFile::exists(pasta + "/sonda");
}

// The report's line comes out before its box shows; the box keeps the program until the
// operator answers it. Empty when the program ended without one; `saida` gets all it printed.
QByteArray LinhaDoRelato(QProcess& programa, QByteArray* saida) {
    QByteArray relato;
    // Woken by what comes on standard error, not after a second of nothing on standard output.
    programa.setReadChannel(QProcess::StandardError);
    while (relato.isEmpty() && programa.state() == QProcess::Running) {
        programa.waitForReadyRead(1000);
        *saida += programa.readAllStandardError();
        for (const QByteArray& linha : saida->split('\n')) {
            // Only whole lines: the last piece may still be growing.
            if (linha.startsWith("comunicador: ") && saida->contains(linha + '\n')) relato = linha;
        }
    }
    return relato;
}

enum class Impedimento { PastaSoLeitura, RegistrosEhPasta, DiscoCheioNoMeio, TravaRecusada };

struct CasoDeImpedimento {
    const char* nome;
    Impedimento impedimento;
    int registros;
};

void PrintTo(const CasoDeImpedimento& caso, std::ostream* saida) { *saida << caso.nome; }

class ArquivoQueNaoGrava : public teste::ProgramaReal,
                           public ::testing::WithParamInterface<CasoDeImpedimento> {};

TEST_P(ArquivoQueNaoGrava, RelatoStatusNaoZeroETerminalIntacto) {
    const CasoDeImpedimento& caso = GetParam();
    if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the report";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    auto& terminal = IniciaTerminal(kTerminal, caso.registros);
    const auto registros = RegistrosNoTerminal(kTerminal);

    QStringList antes;
    QStringList ambiente{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela()};
    switch (caso.impedimento) {
        case Impedimento::PastaSoLeitura:
            if (::geteuid() != 0) {  // permission bits are enough for anyone but root
                ASSERT_TRUE(
                    QFile::setPermissions(app_, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
                break;
            }
            ASSERT_TRUE(SoLeituraFunciona(QDir(app_).absolutePath(), &erro)) << erro;
            antes = SoLeitura(QDir(app_).absolutePath());
            break;
        case Impedimento::RegistrosEhPasta:
            ASSERT_TRUE(QDir(app_).mkdir("registros.txt"));
            break;
        case Impedimento::DiscoCheioNoMeio:
            // The first write of the program's fits, the second only in part.
            antes = teste::ComLimiteDeTamanho(64 * 1024);
            break;
        case Impedimento::TravaRecusada:
            // A sanitizer's runtime would otherwise refuse a library loaded before it.
            ambiente << "LD_PRELOAD=" TRAVA_RECUSADA << "ASAN_OPTIONS=verify_asan_link_order=0";
            break;
    }
    auto programa = Executa(kTerminal, ambiente, antes);

    QByteArray saida;
    const QByteArray relato = LinhaDoRelato(*programa, &saida);
    EXPECT_TRUE(relato.contains("registros.txt")) << saida.toStdString();
    EXPECT_EQ(programa->state(), QProcess::Running) << "no box waited for the operator";
    ASSERT_TRUE(servidorX.RespondeCaixa(*programa)) << "the program did not end on the box";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(programa->exitCode(), 0);

    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    if (caso.impedimento == Impedimento::DiscoCheioNoMeio) {
        std::vector<std::string> linhas;
        EXPECT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
        EXPECT_EQ(linhas.size(), 1024u);
    } else {
        // The file is opened before the terminal is reached: it was never reached.
        EXPECT_THAT(Comandos(kTerminal, "connect"), IsEmpty());
        if (caso.impedimento == Impedimento::TravaRecusada) {
            EXPECT_EQ(BytesDosRegistros(), QByteArray());  // opened, and nothing written
        } else {
            EXPECT_FALSE(QFileInfo(Registros()).isFile());
        }
    }
    EXPECT_EQ(RegistrosNoTerminal(kTerminal), registros);
    terminal.Termina();
    QFile::setPermissions(app_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);  // so the folder can be removed
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArquivoQueNaoGrava,
    ::testing::Values(CasoDeImpedimento{"pasta_so_leitura", Impedimento::PastaSoLeitura, 300},
                      CasoDeImpedimento{"registros_eh_pasta", Impedimento::RegistrosEhPasta, 300},
                      // Past the lines a single write takes: the write fails mid-download.
                      CasoDeImpedimento{"disco_cheio_no_meio", Impedimento::DiscoCheioNoMeio, 3000},
                      // Runs cannot take turns: no line is written without the lock.
                      CasoDeImpedimento{"trava_recusada", Impedimento::TravaRecusada, 300}),
    [](const auto& info) { return std::string(info.param.nome); });

// The file reaches the size the system allows (ulimit -f 64: 65,536 bytes, no whole number of
// lines) in the middle of a write: the run ends with the report and nothing is erased, and the
// file ends with the last whole line before that write, not with the piece of a line that went
// in; the main application reads it by position. Where even the cut is refused, the report says
// that the last line is incomplete.
class ArquivoNoLimiteDeTamanho : public teste::ProgramaReal,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(ArquivoNoLimiteDeTamanho, TerminaEmLinhaInteiraOuORelatoDizQueNao) {
    const bool corteRecusado = GetParam();
    if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the report";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    auto& terminal = IniciaTerminal(kTerminal, 2000);
    const auto registros = RegistrosNoTerminal(kTerminal);
    QStringList ambiente{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela()};
    if (corteRecusado) {
        ambiente << "LD_PRELOAD=" CORTE_RECUSADO << "ASAN_OPTIONS=verify_asan_link_order=0";
    }
    constexpr qint64 kLimite = 64 * 1024;
    auto programa = Executa(kTerminal, ambiente, teste::ComLimiteDeTamanho(kLimite));

    QByteArray saida;
    const QByteArray relato = LinhaDoRelato(*programa, &saida);
    EXPECT_TRUE(relato.contains("registros.txt")) << saida.toStdString();
    ASSERT_TRUE(servidorX.RespondeCaixa(*programa)) << "the program did not end on the box";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 1);
    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(kTerminal), registros);

    const QByteArray bytes = BytesDosRegistros();
    const QByteArray pedacoNaoRetirado = "não pôde ser retirado";
    if (corteRecusado) {
        EXPECT_EQ(bytes.size(), kLimite);
        EXPECT_TRUE(relato.contains(pedacoNaoRetirado)) << relato.toStdString();
        EXPECT_TRUE(relato.contains("Apague a última linha do arquivo")) << relato.toStdString();
    } else {
        std::vector<std::string> linhas;
        EXPECT_TRUE(teste::LinhasInteiras(bytes, &linhas, &erro)) << erro;
        EXPECT_EQ(linhas.size(), 1024u);  // the first write of the program's, whole
        EXPECT_FALSE(relato.contains(pedacoNaoRetirado)) << relato.toStdString();
    }
    terminal.Termina();
}

INSTANTIATE_TEST_SUITE_P(Casos, ArquivoNoLimiteDeTamanho, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "corte_recusado" : "cortado");
});

// The main application takes the export file away (deletes or renames it, or puts another file
// in its place) or empties or rewrites it in place while a run still writes into it. The lines
// then no longer reach the main application: the run must end with the report, and the terminal
// keep its records.
enum class Retirada {
    Apaga,
    Renomeia,
    Substitui,
    Esvazia,
    ReescreveMaisCurto,
    ReescreveIgualTamanho
};

struct CasoDeRetirada {
    const char* nome;
    Retirada retirada;
};

void PrintTo(const CasoDeRetirada& caso, std::ostream* saida) { *saida << caso.nome; }

class ArquivoRetiradoDuranteAColeta : public teste::ProgramaReal,
                                      public ::testing::WithParamInterface<CasoDeRetirada> {};

TEST_P(ArquivoRetiradoDuranteAColeta, RelatoStatusNaoZeroETerminalIntacto) {
    if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the report";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    // Answering late, the terminal keeps the run going for seconds after its download starts.
    auto& terminal = IniciaTerminal(kTerminal, 4000, {"--fault", "delay-ms=30"});
    const auto registros = RegistrosNoTerminal(kTerminal);
    auto programa = Executa(kTerminal, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela()});

    // The file is open from before the download starts.
    ASSERT_TRUE(terminal.EsperaComando("download", std::chrono::seconds(60)));
    const Retirada retirada = GetParam().retirada;
    if (retirada == Retirada::Esvazia || retirada == Retirada::ReescreveMaisCurto ||
        retirada == Retirada::ReescreveIgualTamanho) {
        // Changed in place only once lines of the run are there, or nothing of it would be lost.
        QElapsedTimer espera;
        espera.start();
        while (QFileInfo(Registros()).size() == 0 && espera.elapsed() < 60'000) {
            QThread::msleep(5);
        }
        ASSERT_GT(QFileInfo(Registros()).size(), 0);
    }
    switch (retirada) {
        case Retirada::Apaga:
            ASSERT_TRUE(QFile::remove(Registros()));
            break;
        case Retirada::Renomeia:
            ASSERT_TRUE(QFile::rename(Registros(), app_ + "registros.importado"));
            break;
        case Retirada::Substitui: {
            QFile outro(app_ + "registros.novo");
            ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
            outro.close();
            ASSERT_EQ(::rename(QFile::encodeName(outro.fileName()).constData(),
                               QFile::encodeName(Registros()).constData()),
                      0);
            break;
        }
        case Retirada::Esvazia:  // as ": > registros.txt" does
            ASSERT_EQ(::truncate(QFile::encodeName(Registros()).constData(), 0), 0);
            break;
        case Retirada::ReescreveMaisCurto:
        case Retirada::ReescreveIgualTamanho: {
            QFile arquivo(Registros());
            ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
            QByteArray bytes = arquivo.readAll();
            if (retirada == Retirada::ReescreveMaisCurto) {
                bytes.truncate(bytes.size() / 2);
            } else {
                bytes.replace('E', 'S');  // every line's marker
            }
            ASSERT_TRUE(arquivo.resize(0));
            ASSERT_TRUE(arquivo.seek(0));
            ASSERT_EQ(arquivo.write(bytes), bytes.size());
            break;
        }
    }
    // The file is away while the run goes on: the rest of the run need not be slow.
    terminal.SemAtraso();

    QByteArray saida;
    const QByteArray relato = LinhaDoRelato(*programa, &saida);
    EXPECT_TRUE(relato.contains("registros.txt")) << saida.toStdString();
    ASSERT_TRUE(servidorX.RespondeCaixa(*programa)) << "the program did not end on the box";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 1);
    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(kTerminal), registros);
}

INSTANTIATE_TEST_SUITE_P(Casos, ArquivoRetiradoDuranteAColeta,
                         ::testing::Values(CasoDeRetirada{"apagado", Retirada::Apaga},
                                           CasoDeRetirada{"renomeado", Retirada::Renomeia},
                                           CasoDeRetirada{"substituido", Retirada::Substitui},
                                           CasoDeRetirada{"esvaziado", Retirada::Esvazia},
                                           CasoDeRetirada{"reescrito_mais_curto",
                                                          Retirada::ReescreveMaisCurto},
                                           CasoDeRetirada{"reescrito_do_mesmo_tamanho",
                                                          Retirada::ReescreveIgualTamanho}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A reader holds the lock through which runs take turns (the documentation invites readers to
// take it shared): the run waits a bounded time, with its window alive, then ends with the report.
// Before the terminal is reached it is not touched at all; in the middle of the download the lines
// written stay whole and nothing is erased.
class TravaSeguraPorUmLeitor : public teste::ProgramaReal,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(TravaSeguraPorUmLeitor, RelatoDepoisDaEsperaENadaApagado) {
    const bool noMeio = GetParam();
    if (!TemServidorX()) GTEST_SKIP() << "Xvfb is needed to answer the report";
    if (QStandardPaths::findExecutable("flock").isEmpty()) GTEST_SKIP() << "flock is needed";
    teste::ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    auto& terminal = IniciaTerminal(kTerminal, 4000, {"--fault", "delay-ms=30"});
    const auto registros = RegistrosNoTerminal(kTerminal);

    QProcess leitor;
    auto seguraATrava = [&] {
        // The command runs once flock holds the lock, and says so.
        leitor.start("flock", {"-s", Registros(), "sh", "-c", "echo segura && exec sleep 120"});
        ASSERT_TRUE(leitor.waitForStarted(10'000));
        while (!leitor.canReadLine() && leitor.waitForReadyRead(60'000)) {
        }
        ASSERT_EQ(leitor.readLine(), "segura\n");
    };
    if (!noMeio) {
        QFile(Registros()).open(QIODevice::WriteOnly);
        seguraATrava();
    }
    // The run's wait for the lock, shortened: what is checked is what the run does once it gave
    // up.
    auto programa = Executa(kTerminal, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + servidorX.Tela(),
                                        "COMUNICADOR_ESPERA_DA_TRAVA_MS=300"});
    if (noMeio) {
        QElapsedTimer espera;
        espera.start();
        while (QFileInfo(Registros()).size() == 0 && espera.elapsed() < 60'000) {
            QThread::msleep(5);
        }
        ASSERT_GT(QFileInfo(Registros()).size(), 0);
        seguraATrava();
        terminal.SemAtraso();  // the lock is held while the run goes on
    }

    QByteArray saida;
    const QByteArray relato = LinhaDoRelato(*programa, &saida);
    EXPECT_TRUE(relato.contains("registros.txt") && relato.contains("travado"))
        << saida.toStdString();
    ASSERT_TRUE(servidorX.RespondeCaixa(*programa)) << "the program did not end on the box";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 1);
    leitor.kill();
    leitor.waitForFinished(10'000);

    EXPECT_THAT(Comandos(kTerminal, "clear"), IsEmpty());
    EXPECT_EQ(RegistrosNoTerminal(kTerminal), registros);
    if (noMeio) {
        const QByteArray bytes = BytesDosRegistros();
        EXPECT_GT(bytes.size(), 0);
        EXPECT_EQ(bytes.size() % 48, 0) << "a line was torn";
    } else {
        EXPECT_THAT(Comandos(kTerminal, "connect"), IsEmpty());
        EXPECT_EQ(BytesDosRegistros(), QByteArray());
    }
    terminal.Termina();
}

INSTANTIATE_TEST_SUITE_P(Casos, TravaSeguraPorUmLeitor, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "no_meio_da_coleta" : "antes_de_conectar");
});

class ColetasParalelas : public teste::ProgramaReal {};

// The main application may start a collection for each of its terminals at once.
TEST_F(ColetasParalelas, VinteTerminaisNumSoArquivo) {
    constexpr int kTerminais = 20;
    constexpr int kRegistros = 1500;  // over one write of the program's: writes of runs interleave
    std::map<int, std::multiset<std::string>> esperadas;
    for (int numero = 1; numero <= kTerminais; ++numero) {
        // Batch sizes differ so that the runs do not keep in step.
        IniciaTerminal(numero, kRegistros, {"--batch", std::to_string(37 * numero)});
        for (const auto& linha : LinhasEsperadas(numero)) esperadas[numero].insert(linha);
        ASSERT_EQ(esperadas[numero].size(), std::size_t(kRegistros));
    }
    std::vector<std::unique_ptr<QProcess>> programas;
    // A journal this small is renamed once while the runs write to it (their 40 lines take about
    // 4,000 bytes): the rotation must lose no line and repeat none.
    for (int numero = 1; numero <= kTerminais; ++numero) {
        programas.push_back(Executa(numero, {"COMUNICADOR_DIARIO_LIMITE=2400"}));
    }
    for (auto& programa : programas) {
        ASSERT_TRUE(programa->waitForFinished(300'000));
        EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();
    }

    std::vector<std::string> linhas;
    std::string erro;
    ASSERT_TRUE(teste::LinhasInteiras(BytesDosRegistros(), &linhas, &erro)) << erro;
    std::map<int, std::multiset<std::string>> recebidas;
    for (const auto& linha : linhas) recebidas[std::stoi(linha.substr(36, 10))].insert(linha);
    EXPECT_EQ(recebidas, esperadas);
    for (int numero = 1; numero <= kTerminais; ++numero) {
        EXPECT_EQ(ApagamentosRegistrados(numero),
                  std::vector<std::string>{"clear " + std::to_string(kRegistros)})
            << "terminal " << numero;
        EXPECT_THAT(RegistrosNoTerminal(numero), IsEmpty()) << "terminal " << numero;
    }

    EXPECT_TRUE(QFile::exists(app_ + "comunicador.log.1")) << "the journal was not rotated";
    std::vector<std::vector<std::string>> diario;
    ASSERT_TRUE(LinhasDoDiario(&diario, &erro)) << erro;
    for (const auto& fim : teste::ConfereUmaExecucaoPorTerminal(diario, kTerminais)) {
        EXPECT_EQ(fim[12], std::to_string(kRegistros)) << fim[3];
    }
}

// A power cut after the terminal erased its records must not take away the export file the run
// created: its name lives in the folder, which must reach the disk as the lines do. Seen from
// outside, with strace: the folder is synced after the file when the run created it, and only
// then.
class NomeDoArquivoNoDisco : public teste::ProgramaReal,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(NomeDoArquivoNoDisco, PastaSincronizadaQuandoAColetaCriaOArquivo) {
    if (QStandardPaths::findExecutable("strace").isEmpty()) GTEST_SKIP() << "strace is needed";
    const bool existia = GetParam();
    if (existia) {
        QFile anterior(Registros());
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    }
    IniciaTerminal(kTerminal, 50);
    const QString registroDoStrace = raiz_.filePath("strace.txt");
    auto programa = Executa(
        kTerminal, {},
        {"strace", "-f", "-qq", "-y", "-e", "trace=fsync,fdatasync", "-o", registroDoStrace});
    ASSERT_TRUE(programa->waitForFinished(120'000));
    ASSERT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();

    QFile registro(registroDoStrace);
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QByteArray chamadas = registro.readAll();
    const QByteArray pasta = QFile::encodeName(QDir(app_).canonicalPath());
    const QByteArray arquivo = pasta + "/registros.txt";
    const qsizetype doArquivo = chamadas.indexOf("<" + arquivo + ">");
    const qsizetype daPasta = chamadas.indexOf("<" + pasta + ">");
    EXPECT_GE(doArquivo, 0) << chamadas.toStdString();
    if (existia) {
        EXPECT_LT(daPasta, 0) << chamadas.toStdString();
    } else {
        EXPECT_GT(daPasta, doArquivo) << chamadas.toStdString();
    }
    EXPECT_EQ(ApagamentosRegistrados(kTerminal), std::vector<std::string>{"clear 50"});
}

INSTANTIATE_TEST_SUITE_P(Casos, NomeDoArquivoNoDisco, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "existia" : "criado"; });

}  // namespace
