#include "ambiente_do_programa.h"

#include <QDir>
#include <QFile>

#include "platform/programa.h"
#include "platform/tc400.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

namespace teste {

void PrintTo(const Mensagem& mensagem, std::ostream* saida) {
    *saida << (mensagem.icone == Icone::Erro ? "[erro] " : "[informacao] ")
           << mensagem.texto.toStdString();
}

void AmbienteDoPrograma::SetUp() {
    ASSERT_TRUE(raiz_.isValid());
    ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
    CaminhoApp = raiz_.filePath("app") + "/";
    NumEquipamento = kTerminal;
    DefineMensageiro(
        [this](const QString& texto, Icone icone) { AoMostrarMensagem(texto, icone); });
    DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
}

void AmbienteDoPrograma::TearDown() {
    frmCONFIG::Descarrega();
    DefineFuncoesTc400(std::nullopt);
    const bool haviaIdioma = QFile::remove(CfgLan());
    if (haviaIdioma || Idioma != 0) {
        LerIdioma();  // back to Portuguese for the next test
    }
    DefineMensageiro({});
    DefineFimDoPrograma({});
    qunsetenv("TC400_PORT");
    qunsetenv("TC400_PONTE");
    CaminhoApp.clear();
    NumEquipamento = 0;
}

void AmbienteDoPrograma::AoMostrarMensagem(const QString& texto, Icone icone) {
    mensagens_.push_back({texto, icone});
}

void AmbienteDoPrograma::PoeBibliotecaNaPasta() {
    ASSERT_TRUE(QFile::link(QStringLiteral(TC400_BIBLIOTECA), CaminhoApp + "libtc400.so"))
        << TC400_BIBLIOTECA;
}

void AmbienteDoPrograma::UsaPonte() {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TC400_PONTE_EXECUTAVEL), CaminhoApp + "tc400-ponte"))
        << TC400_PONTE_EXECUTAVEL;
    qputenv("TC400_PONTE", "1");
}

void AmbienteDoPrograma::EscolheIdioma(int codigo) {
    GravaBytes(CfgLan(), QByteArray::number(codigo) + "\r\n");
    LerIdioma();
    ASSERT_EQ(Idioma, codigo);
}

void AmbienteDoPrograma::IniciaTerminal(const std::vector<std::string>& opcoes) {
    std::vector<std::string> argumentos{"--number", std::to_string(kTerminal), "--listen",
                                        "127.0.0.1:0"};
    argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
    std::string erro;
    ASSERT_TRUE(simulador_.Inicia(argumentos, &erro)) << erro;
    qputenv("TC400_PORT", QByteArray::number(simulador_.Porta()));
    QString erroDeGravacao;
    ASSERT_TRUE(GravaConfigs(ArquivoDeConfigs(kTerminal),
                             {TipoTcpIp, QString::fromStdString(simulador_.Host()), {}},
                             &erroDeGravacao))
        << erroDeGravacao.toStdString();
}

std::optional<int> AmbienteDoPrograma::StatusDoFim(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const ProgramaEncerrado& fim) {
        return fim.status;
    }
    return std::nullopt;
}

void AmbienteDoPrograma::GravaBytes(const QString& caminho, const QByteArray& bytes) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
    ASSERT_EQ(arquivo.write(bytes), bytes.size()) << caminho.toStdString();
}

QByteArray AmbienteDoPrograma::LeBytes(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        return "(no file)";
    }
    return arquivo.readAll();
}

}  // namespace teste
