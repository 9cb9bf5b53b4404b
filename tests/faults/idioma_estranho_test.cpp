// A language file the main application never writes (empty, binary, huge, a folder in its
// place): the program runs in Portuguese, quietly, and its windows open.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ambiente_do_programa.h"
#include "bytes_binarios.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"
#include "translation/listadefaltantes.h"

namespace {

enum class Forma { Conteudo, Pasta, Esparso };

struct IdiomaEstranho {
    const char* nome;
    Forma forma;
    QByteArray (*conteudo)();
};

void PrintTo(const IdiomaEstranho& caso, std::ostream* saida) { *saida << caso.nome; }

// A sparse file: it takes no disk, yet reads as this many NUL bytes.
constexpr qint64 kBytesDoEsparso = qint64(6) << 30;

const IdiomaEstranho kCasos[] = {
    {"vazio", Forma::Conteudo, [] { return QByteArray(); }},
    {"binario", Forma::Conteudo, [] { return falhas::BytesBinarios(65536); }},
    // A digit hidden in binary: the first line is no number.
    {"binario_com_1", Forma::Conteudo,
     [] { return QByteArray("1\x01\x02\xff\r\n1") + falhas::BytesBinarios(100); }},
    {"enorme_de_texto", Forma::Conteudo,
     [] { return QByteArray(64 * 1024 * 1024, 'x') + "\r\n1\r\n"; }},
    {"enorme_esparso", Forma::Esparso, nullptr},
    {"pasta", Forma::Pasta, nullptr},
};

class IdiomaEstranhoTeste : public teste::AmbienteDoPrograma,
                            public ::testing::WithParamInterface<IdiomaEstranho> {};

TEST_P(IdiomaEstranhoTeste, ProgramaSegueEmPortugues) {
    const IdiomaEstranho& caso = GetParam();
    // The control: a good file in the same place gives English, so the place is the right one.
    ASSERT_NO_FATAL_FAILURE(GravaBytes(CfgLan(), "1\r\n"));
    LerIdioma();
    ASSERT_EQ(Idioma, 1);
    ASSERT_TRUE(QFile::remove(CfgLan()));

    switch (caso.forma) {
        case Forma::Conteudo:
            ASSERT_NO_FATAL_FAILURE(GravaBytes(CfgLan(), caso.conteudo()));
            break;
        case Forma::Pasta:
            ASSERT_TRUE(QDir().mkpath(CfgLan()));
            break;
        case Forma::Esparso: {
            QFile arquivo(CfgLan());
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly) && arquivo.resize(kBytesDoEsparso));
            break;
        }
    }

    ASSERT_EQ(StatusDoFim([] { LerIdioma(); }), std::nullopt);
    EXPECT_EQ(Idioma, 0);
    EXPECT_TRUE(TextosOriginais.isEmpty());
    ASSERT_EQ(StatusDoFim([] { frmCONFIG::Carrega().show(); }), std::nullopt);
    EXPECT_EQ(frmCONFIG::Carrega().windowTitle(), QString::fromUtf8("Configurações"));
    EXPECT_TRUE(mensagens_.empty());
    EXPECT_FALSE(QFileInfo::exists(CaminhoDaListaDeFaltantes()));
}

INSTANTIATE_TEST_SUITE_P(Casos, IdiomaEstranhoTeste, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
