// The missing-text list cannot be written (read-only, or a folder in its place): every window
// still opens, translated, and the list stays as it was.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ambiente_do_programa.h"
#include "clock/frmenvio.h"
#include "collection/frmcoleta.h"
#include "program/programa.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"
#include "translation/listadefaltantes.h"

namespace {

// Why the child of a death test failed, told by its exit status.
constexpr int kSemProtecao = 77;
constexpr int kNaoTraduzida = 3;
constexpr int kEncerrou = 4;
constexpr int kListaMudou = 5;

/// Makes `arquivo` refuse writes to this process. Permission bits do not stop root, so for root
/// the file is bound read-only over itself in a mount namespace of this process's own (the death
/// test's child). False, with `*porque`, when that cannot be done here.
bool ProtegeContraEscrita(const QString& arquivo, std::string* porque) {
    const QByteArray caminho = QFile::encodeName(arquivo);
    if (::geteuid() != 0) {
        return QFile::setPermissions(
            arquivo, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(caminho.constData(), caminho.constData(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, caminho.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0) {
        *porque = std::strerror(errno);
        return false;
    }
    return true;
}

/// Opens each window of the program in English, as its operation would; exits the process with
/// 0 when each came up translated, with the reason's status otherwise.
[[noreturn]] void AbreAsJanelasEmIngles(const QByteArray& listaAntes) {
    DefineFimDoPrograma([](int) { std::_Exit(kEncerrou); });
    const auto confere = [](const QWidget& janela, const char* titulo) {
        if (janela.windowTitle() != QLatin1String(titulo)) {
            std::fprintf(stderr, "title \"%s\", not \"%s\"\n",
                         janela.windowTitle().toUtf8().constData(), titulo);
            std::_Exit(kNaoTraduzida);
        }
    };
    frmCONFIG::Carrega().show();
    confere(frmCONFIG::Carrega(), "Settings");
    {
        frmENVIO envio;
        envio.show();
        confere(envio, "Send data");
    }
    {
        frmCOLETA coleta;  // its start timer never fires: no event is processed here
        coleta.show();
        confere(coleta, "Collection");
    }
    QFile lista(CaminhoDaListaDeFaltantes());
    const QByteArray depois = QFileInfo(lista).isDir()          ? QByteArray("(folder)")
                              : lista.open(QIODevice::ReadOnly) ? lista.readAll()
                                                                : QByteArray("(unreadable)");
    std::_Exit(depois == listaAntes ? 0 : kListaMudou);
}

class ListaDeFaltantesDeathTest : public teste::AmbienteDoPrograma {
protected:
    void SetUp() override {
        AmbienteDoPrograma::SetUp();
        ASSERT_NO_FATAL_FAILURE(GravaBytes(CfgLan(), "1\r\n"));
        LerIdioma();
        ASSERT_EQ(Idioma, 1);
    }
};

TEST_F(ListaDeFaltantesDeathTest, ListaSoLeituraJanelasTraduzidas) {
    const QByteArray antes = ";Faltou par\xe2metros\r\n";
    ASSERT_NO_FATAL_FAILURE(GravaBytes(CaminhoDaListaDeFaltantes(), antes));
    EXPECT_EXIT(
        {
            std::string porque;
            if (!ProtegeContraEscrita(CaminhoDaListaDeFaltantes(), &porque)) {
                std::fprintf(stderr, "cannot protect the list: %s\n", porque.c_str());
                std::_Exit(kSemProtecao);
            }
            // The protection must hold, or this test would prove nothing.
            QFile sonda(CaminhoDaListaDeFaltantes());
            if (sonda.open(QIODevice::Append)) {
                std::fprintf(stderr, "the list still takes writes\n");
                std::_Exit(kSemProtecao);
            }
            AbreAsJanelasEmIngles(antes);
        },
        ::testing::ExitedWithCode(0), "");
    // Without the protection, the windows' untranslated texts do reach the list.
    EXPECT_EXIT(AbreAsJanelasEmIngles(antes), ::testing::ExitedWithCode(kListaMudou), "");
}

TEST_F(ListaDeFaltantesDeathTest, ListaQueEhPastaJanelasTraduzidas) {
    ASSERT_TRUE(QDir().mkpath(CaminhoDaListaDeFaltantes()));
    EXPECT_EXIT(AbreAsJanelasEmIngles("(folder)"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
