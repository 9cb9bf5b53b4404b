/*
 * Adds to the program folder what a terminal conversation needs: the library or the bridge, a
 * running simulator, and the environment variables and saved settings that lead the program to it.
 */
#include "ambiente_do_programa.h"

#include <QDir>
#include <QFile>

#include "program/programa.h"
#include "sdk/tc400.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"

namespace teste {

// The base goes last because it clears CaminhoApp and the message box seam, which the steps before
// it may still rely on.
void AmbienteDoPrograma::TearDown() {
    frmCONFIG::Descarrega();
    DefineFuncoesTc400(std::nullopt);
    qunsetenv("TC400_PORT");
    qunsetenv("TC400_PONTE");
    AmbienteDaPasta::TearDown();
}

void AmbienteDoPrograma::PoeBibliotecaNaPasta() {
    ASSERT_TRUE(QFile::link(QStringLiteral(TC400_BIBLIOTECA), CaminhoApp + "libtc400.so"))
        << TC400_BIBLIOTECA;
}

// QFile::copy refuses to overwrite, so this works once per test. A failed copy returns before
// TC400_PONTE is set.
void AmbienteDoPrograma::UsaPonte() {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TC400_PONTE_EXECUTAVEL), CaminhoApp + "tc400-ponte"))
        << TC400_PONTE_EXECUTAVEL;
    qputenv("TC400_PONTE", "1");
}

void AmbienteDoPrograma::IniciaTerminal(const std::vector<std::string>& opcoes) {
    std::vector<std::string> argumentos{"--number", std::to_string(kTerminal), "--listen",
                                        "127.0.0.1:0"};
    argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
    std::string erro;
    ASSERT_TRUE(simulador_.Inicia(argumentos, &erro)) << erro;
    // Port 0 lets the system pick a free port, known only once the simulator has started.
    qputenv("TC400_PORT", QByteArray::number(simulador_.Porta()));
    QString erroDeGravacao;
    ASSERT_TRUE(GravaConfigs(ArquivoDeConfigs(kTerminal),
                             {TipoTcpIp, QString::fromStdString(simulador_.Host()), {}},
                             &erroDeGravacao))
        << erroDeGravacao.toStdString();
}

}  // namespace teste
