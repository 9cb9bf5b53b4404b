// The real program, started as the main application starts it (`comunicador N COL`) from a
// program folder of its own, against simulated terminals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "simulador.h"

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr int kEsperaMs = 120'000;

// The export line of a record the simulator holds as "person;yyyy-mm-dd hh:mm:ss".
std::string LinhaDoArmazem(const std::string& registro, int terminal) {
    const auto separador = registro.find(';');
    const std::string pessoa = registro.substr(0, separador);
    const std::string texto = registro.substr(separador + 1);
    char linha[64];
    std::snprintf(linha, sizeof linha, "%020d%s/%s/%s%sE%010d", std::stoi(pessoa),
                  texto.substr(8, 2).c_str(), texto.substr(5, 2).c_str(),
                  texto.substr(0, 4).c_str(), texto.substr(11, 5).c_str(), terminal);
    return linha;
}

class ProgramaDeColeta : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
        app_ = raiz_.filePath("app") + "/";
        // A copy: the program takes the folder of its own executable as the program folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(COMUNICADOR_EXECUTAVEL), app_ + "comunicador"));
        ASSERT_TRUE(QFile::link(QStringLiteral(TC400_BIBLIOTECA), app_ + "libtc400.so"));
    }

    /// Starts terminal `numero` with `registros` generated records and saves its settings.
    teste::Simulador& IniciaTerminal(int numero, int registros,
                                     const std::vector<std::string>& opcoes = {}) {
        auto& simulador = simuladores_[numero];
        simulador = std::make_unique<teste::Simulador>();
        std::vector<std::string> argumentos{
            "--number",   std::to_string(numero),       "--listen", "127.0.0.1:0",
            "--generate", std::to_string(registros),    "--seed",   std::to_string(numero),
            "--store",    Armazem(numero).toStdString()};
        argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
        std::string erro;
        EXPECT_TRUE(simulador->Inicia(argumentos, &erro)) << erro;
        QFile configs(app_ + QStringLiteral("config%1.ini").arg(numero, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(configs.open(QIODevice::WriteOnly));
        configs.write(" 0 \r\n127.0.0.1\r\n\r\n");
        return *simulador;
    }

    QString Armazem(int numero) const {
        return raiz_.filePath(QStringLiteral("terminal%1.txt").arg(numero));
    }
    std::vector<std::string> RegistrosNoTerminal(int numero) const {
        return teste::LeLinhas(Armazem(numero).toStdString());
    }

    /// `comunicador numero COL` against the simulator of terminal `numero`, with `ambiente`.
    std::unique_ptr<QProcess> Executa(int numero, QProcessEnvironment ambiente) {
        ambiente.insert("TC400_PORT", QString::number(simuladores_.at(numero)->Porta()));
        auto programa = std::make_unique<QProcess>();
        programa->setProcessEnvironment(ambiente);
        programa->start(app_ + "comunicador", {QString::number(numero), "COL"});
        EXPECT_TRUE(programa->waitForStarted()) << programa->errorString().toStdString();
        return programa;
    }

    static QProcessEnvironment Offscreen() {
        auto ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        return ambiente;
    }

    QTemporaryDir raiz_;
    QString app_;
    std::map<int, std::unique_ptr<teste::Simulador>> simuladores_;
};

// The main application may collect from several terminals at once into the one export file.
TEST_F(ProgramaDeColeta, ColetasParalelasNaoMisturamNemRasgamLinhas) {
    constexpr int kRegistros = 20000;
    const std::vector<int> terminais{12, 13, 14};
    std::map<int, std::vector<std::string>> esperadas;
    for (int numero : terminais) {
        IniciaTerminal(numero, kRegistros);
        for (const auto& registro : RegistrosNoTerminal(numero)) {
            esperadas[numero].push_back(LinhaDoArmazem(registro, numero));
        }
        ASSERT_EQ(esperadas[numero].size(), std::size_t(kRegistros));
    }
    std::vector<std::unique_ptr<QProcess>> programas;
    for (int numero : terminais) programas.push_back(Executa(numero, Offscreen()));
    for (auto& programa : programas) {
        ASSERT_TRUE(programa->waitForFinished(kEsperaMs));
        EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();
    }

    QFile arquivo(app_ + "registros.txt");
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    ASSERT_EQ(conteudo.size(), qsizetype(terminais.size()) * kRegistros * 48);
    const QRegularExpression forma(QStringLiteral(
        "^[0-9-]{20}[0-3][0-9]/[01][0-9]/[0-9]{4}[0-2][0-9]:[0-5][0-9]E[0-9]{10}\r\n$"));
    std::map<int, std::size_t> proxima;
    for (qsizetype inicio = 0; inicio < conteudo.size(); inicio += 48) {
        const std::string linha(conteudo.constData() + inicio, 48);
        ASSERT_TRUE(forma.match(QString::fromStdString(linha)).hasMatch()) << "at byte " << inicio;
        const int numero = std::stoi(linha.substr(36, 10));
        ASSERT_TRUE(esperadas.count(numero)) << linha;
        // Each run's lines arrive whole, in the terminal's order.
        ASSERT_LT(proxima[numero], esperadas[numero].size());
        ASSERT_EQ(linha, esperadas[numero][proxima[numero]] + "\r\n") << "at byte " << inicio;
        ++proxima[numero];
    }
    for (int numero : terminais) {
        auto& simulador = *simuladores_[numero];
        EXPECT_TRUE(simulador.EsperaComando("disconnect"));
        EXPECT_THAT(simulador.Comandos(), Contains("clear " + std::to_string(kRegistros)));
        EXPECT_THAT(RegistrosNoTerminal(numero), IsEmpty());
    }
}

// A private X server, so that the error report's box can be answered as an operator would.
class ServidorX {
public:
    bool Inicia(std::string* erro) {
        servidor_.setProgram("Xvfb");
        // -displayfd 1: the server picks a free display and prints its number.
        servidor_.setArguments(
            {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        servidor_.start();
        if (!servidor_.waitForStarted()) {
            *erro = "Xvfb did not start: " + servidor_.errorString().toStdString();
            return false;
        }
        while (!servidor_.canReadLine() && servidor_.waitForReadyRead(15'000)) {
        }
        const QByteArray numero = servidor_.readLine().trimmed();
        if (numero.isEmpty()) {
            *erro = "Xvfb gave no display number";
            return false;
        }
        tela_ = ":" + QString::fromLatin1(numero);
        return true;
    }
    ~ServidorX() {
        servidor_.terminate();
        servidor_.waitForFinished(5000);
    }
    QString Tela() const { return tela_; }

private:
    QProcess servidor_;
    QString tela_;
};

// Lines cannot be written (the disk is full): the program ends with the error report and a
// non-zero status, and the terminal is not asked to erase anything.
TEST_F(ProgramaDeColeta, DiscoCheioTerminaComRelatoESemLimpeza) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed to answer the error report";
    }
    ServidorX servidorX;
    std::string erro;
    ASSERT_TRUE(servidorX.Inicia(&erro)) << erro;
    ASSERT_TRUE(QFile::link("/dev/full", app_ + "registros.txt"));
    auto& simulador = IniciaTerminal(12, 500);

    auto ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove("QT_QPA_PLATFORM");
    ambiente.insert("DISPLAY", servidorX.Tela());
    auto programa = Executa(12, ambiente);

    // The report's line comes out before its box is shown.
    QByteArray erros;
    auto relato = [&] {
        for (const QByteArray& linha : erros.split('\n')) {
            if (linha.startsWith("comunicador: ")) return linha;
        }
        return QByteArray();
    };
    QElapsedTimer espera;
    espera.start();
    while (relato().isEmpty() && programa->state() == QProcess::Running &&
           espera.elapsed() < kEsperaMs) {
        programa->waitForReadyRead(1000);
        erros += programa->readAllStandardError();
    }
    EXPECT_TRUE(relato().contains("registros.txt")) << erros.toStdString();
    EXPECT_TRUE(simulador.EsperaComando("disconnect"));
    EXPECT_THAT(simulador.Comandos(), Not(Contains("clear 500")));
    EXPECT_EQ(RegistrosNoTerminal(12).size(), 500u);

    // The operator presses Enter on the box; only then does the program end.
    QProcess xdotool;
    xdotool.setProcessEnvironment(ambiente);
    xdotool.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Comunicador$",
                              "windowfocus", "--sync", "key", "Return"});
    ASSERT_TRUE(xdotool.waitForFinished(30'000));
    ASSERT_TRUE(programa->waitForFinished(30'000));
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(programa->exitCode(), 0);
}

}  // namespace
