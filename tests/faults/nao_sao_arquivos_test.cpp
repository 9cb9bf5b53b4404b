// A named pipe, a folder or a device where a file the program reads or writes should be. None may
// hold the program up (a named pipe opened to read waits for a writer for ever, a device may never
// end) or take what it writes: the export file and the settings are refused with the error
// report, the language file and the missing-text list are left alone as if absent. Each case is
// bounded: a program that hangs fails the test instead of hanging it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ambiente_do_programa.h"
#include "collection/arquivodeexportacao.h"
#include "platform/arquivocomum.h"
#include "program/programa.h"
#include "terminal/configs.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"
#include "translation/listadefaltantes.h"

namespace {

/// Ends the test process, failed, when it is still alive after `limite`: what it watches must run
/// on the test's own thread (the windows), so the watch runs beside it.
class Vigia {
public:
    Vigia(std::string oQue, std::chrono::seconds limite) : oQue_(std::move(oQue)) {
        vigia_ = std::thread([this, limite] {
            std::unique_lock trava(guarda_);
            if (!fim_.wait_for(trava, limite, [this] { return acabou_; })) {
                std::fprintf(stderr, "hung: %s\n", oQue_.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
    }
    ~Vigia() {
        {
            std::lock_guard trava(guarda_);
            acabou_ = true;
        }
        fim_.notify_one();
        vigia_.join();
    }

private:
    std::string oQue_;
    std::mutex guarda_;
    std::condition_variable fim_;
    bool acabou_ = false;
    std::thread vigia_;
};

enum class Coisa { Fifo, Pasta, Dispositivo };

struct CasoDeCoisa {
    const char* nome;
    Coisa coisa;
};

void PrintTo(const CasoDeCoisa& caso, std::ostream* saida) { *saida << caso.nome; }

const CasoDeCoisa kCoisas[] = {
    {"fifo", Coisa::Fifo},
    {"pasta", Coisa::Pasta},
    // /dev/zero: read, it never ends; written, it takes everything and keeps nothing.
    {"dispositivo", Coisa::Dispositivo},
};

void Cria(const QString& caminho, Coisa coisa) {
    switch (coisa) {
        case Coisa::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0666), 0);
            break;
        case Coisa::Pasta:
            ASSERT_TRUE(QDir().mkpath(caminho));
            break;
        case Coisa::Dispositivo:
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), caminho));
            break;
    }
}

/// Whether `caminho` is still what Cria put there.
bool Intacta(const QString& caminho, Coisa coisa) {
    struct stat estado;
    if (::lstat(QFile::encodeName(caminho).constData(), &estado) != 0) return false;
    switch (coisa) {
        case Coisa::Fifo:
            return S_ISFIFO(estado.st_mode);
        case Coisa::Pasta:
            return S_ISDIR(estado.st_mode) && QDir(caminho).isEmpty();
        case Coisa::Dispositivo:
            return S_ISLNK(estado.st_mode) &&
                   QFileInfo(caminho).symLinkTarget() == QStringLiteral("/dev/zero");
    }
    return false;
}

class NaoEhArquivo : public teste::AmbienteDoPrograma,
                     public ::testing::WithParamInterface<CasoDeCoisa> {
protected:
    /// What the program says of it: a folder may be refused by the system itself.
    void EsperaMotivo(const QString& texto) const {
        EXPECT_FALSE(texto.isEmpty());
        if (GetParam().coisa != Coisa::Pasta) {
            EXPECT_TRUE(texto.contains(NaoEhArquivoComum())) << texto.toStdString();
        }
    }
};

TEST_P(NaoEhArquivo, RegistrosRecusadoNaAbertura) {
    const QString caminho = CaminhoApp + "registros.txt";
    ASSERT_NO_FATAL_FAILURE(Cria(caminho, GetParam().coisa));
    ArquivoDeExportacao arquivo;
    QString erro;
    {
        Vigia vigia("opening registros.txt", std::chrono::seconds(30));
        EXPECT_FALSE(arquivo.Abre(caminho, &erro));
    }
    EXPECT_FALSE(arquivo.Aberto());
    EsperaMotivo(erro);
    EXPECT_TRUE(Intacta(caminho, GetParam().coisa));
}

TEST_P(NaoEhArquivo, ConfiguracoesLidasComRelato) {
    const QString caminho = ArquivoDeConfigs(kTerminal);
    ASSERT_NO_FATAL_FAILURE(Cria(caminho, GetParam().coisa));
    std::optional<int> fim;
    {
        Vigia vigia("reading config012.ini", std::chrono::seconds(30));
        fim = StatusDoFim([] { frmCONFIG::Carrega(); });
    }
    EXPECT_EQ(fim, 1);
    ASSERT_EQ(mensagens_.size(), 1u);
    EXPECT_EQ(mensagens_[0].icone, Icone::Erro);
    EXPECT_TRUE(mensagens_[0].texto.contains(QDir::toNativeSeparators(caminho)))
        << mensagens_[0].texto.toStdString();
    EsperaMotivo(mensagens_[0].texto);
    EXPECT_TRUE(Intacta(caminho, GetParam().coisa));
}

TEST_P(NaoEhArquivo, ConfiguracoesNaoGravadasSobreEla) {
    const QString caminho = ArquivoDeConfigs(kTerminal);
    ASSERT_NO_FATAL_FAILURE(Cria(caminho, GetParam().coisa));
    QString erro;
    {
        Vigia vigia("saving config012.ini", std::chrono::seconds(30));
        EXPECT_FALSE(GravaConfigs(caminho, {TipoTcpIp, "10.0.0.5", ""}, &erro));
    }
    EXPECT_TRUE(erro.contains(QDir::toNativeSeparators(caminho))) << erro.toStdString();
    EsperaMotivo(erro);
    EXPECT_TRUE(Intacta(caminho, GetParam().coisa));
    QStringList outros = QDir(CaminhoApp).entryList(QDir::Files | QDir::Hidden | QDir::System);
    outros.removeAll(QFileInfo(caminho).fileName());
    EXPECT_EQ(outros, QStringList()) << "a temporary file was left behind";
}

TEST_P(NaoEhArquivo, IdiomaComoSeFaltasse) {
    ASSERT_NO_FATAL_FAILURE(Cria(CfgLan(), GetParam().coisa));
    {
        Vigia vigia("reading cfglan.ini", std::chrono::seconds(30));
        LerIdioma();
    }
    EXPECT_EQ(Idioma, 0);
    EXPECT_TRUE(mensagens_.empty());
    EXPECT_TRUE(Intacta(CfgLan(), GetParam().coisa));
}

TEST_P(NaoEhArquivo, ListaDeFaltantesDeixadaEmPaz) {
    EscolheIdioma(1);
    ASSERT_NO_FATAL_FAILURE(Cria(CaminhoDaListaDeFaltantes(), GetParam().coisa));
    {
        Vigia vigia("appending to korvalen-trad.txt", std::chrono::seconds(30));
        EXPECT_FALSE(RegistraTextoFaltante("frmCONFIG", "um texto que o catálogo não tem"));
        // The windows open translated all the same.
        frmCONFIG::Carrega();
    }
    EXPECT_EQ(frmCONFIG::Carrega().windowTitle(), QStringLiteral("Settings"));
    EXPECT_TRUE(mensagens_.empty());
    EXPECT_TRUE(Intacta(CaminhoDaListaDeFaltantes(), GetParam().coisa));
}

INSTANTIATE_TEST_SUITE_P(Casos, NaoEhArquivo, ::testing::ValuesIn(kCoisas),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
