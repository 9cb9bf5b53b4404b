/*
 * Checks how the language code is read from cfglan.ini and what gets loaded for it. Most tests put
 * some state on disk, call LerIdioma and then look at the globals Idioma, QtdTextos,
 * TextosOriginais and TextosTraduzidos. Those globals outlive a single call, so some tests load a
 * language first to prove that a later read clears it. The inherited TearDown also fails a test if
 * reading the file showed a message.
 */
#include "ambiente_de_traducao.h"
#include "resources/catalogo.h"

namespace {

struct CasoDeIdioma {
    const char* nome;
    QByteArray cfglan;  // the file's bytes, as the main application (or a person) left them
    int idioma;
};

// Two forms are covered. Without the marker, the whole first line must be a number, and halves
// round to the even neighbour: 1.5 and 2.5 both give 2. After a [LANGUAGE] line, in whatever case,
// only the last non-blank character of the second line counts, so "Idioma=12" gives 2 and
// "English" gives 0. A value of 257 must give 0, not wrap round to 1 as it would in a byte.
const CasoDeIdioma kCasos[] = {
    {"ingles", "1\r\n", 1},
    {"espanhol com espacos", "  2  \r\n", 2},
    {"portugues", "0\r\n", 0},
    {"sem fim de linha", "1", 1},
    {"meio arredonda para o par 1.5", "1.5\r\n", 2},
    {"meio arredonda para o par 2.5", "2.5\r\n", 2},
    {"1.4 arredonda para baixo", "1.4\r\n", 1},
    {"expoente", "1e0\r\n", 1},
    {"so a primeira linha conta", "1\r\n2\r\n", 1},
    {"marcador e Idioma=1", "[language]\r\nIdioma=1\r\n", 1},
    {"marcador e espacos depois do digito", "[LANGUAGE]\r\nLanguage = 2   \r\n", 2},
    {"marcador com espacos em volta", "  [Language]  \r\n1\r\n", 1},
    {"marcador e palavra", "[LANGUAGE]\r\nEnglish\r\n", 0},
    {"marcador e so o ultimo digito", "[LANGUAGE]\r\nIdioma=12\r\n", 2},
    {"marcador na ultima linha", "[LANGUAGE]\r\n", 0},
    {"marcador e linha vazia", "[LANGUAGE]\r\n\r\n1\r\n", 0},
    {"marcador e terceira linha ignorada", "[LANGUAGE]\r\nx=1\r\n2\r\n", 1},
    {"marcador com CR sozinho", "[LANGUAGE]\rIdioma=2\r", 2},
    {"marcador com LF sozinho", "[LANGUAGE]\nIdioma=1\n", 1},
    {"marcador mal escrito", "[ LANGUAGE ]\r\n1\r\n", 0},
    {"sem marcador", "Language=1\r\n", 0},
    {"numero com espaco no meio", "1 2\r\n", 0},
    {"numero seguido de texto", "1 English\r\n", 0},
    // Decided: only 1 and 2 name a language the program has; the rest is Portuguese.
    {"arquivo vazio", "", 0},
    {"primeira linha vazia", "\r\n1\r\n", 0},
    {"codigo 3", "3\r\n", 0},
    {"codigo 255", "255\r\n", 0},
    {"acima de um byte", "257\r\n", 0},
    {"negativo", "-1\r\n", 0},
    {"alem de 32 bits", "99999999999\r\n", 0},
    {"marcador e digito 9", "[LANGUAGE]\r\nIdioma=9\r\n", 0},
};

class LeituraDoIdioma : public AmbienteDeTraducao {};

TEST_F(LeituraDoIdioma, CadaFormaDoArquivo) {
    // The cases run in one fixture, so each read starts from the previous result: "portugues"
    // comes after a Spanish case and passes only if LerIdioma empties both lists.
    for (const auto& caso : kCasos) {
        GravaCfglan(caso.cfglan);
        LerIdioma();
        EXPECT_EQ(Idioma, caso.idioma) << caso.nome;
        // The catalogue is there exactly when a language other than Portuguese was chosen.
        EXPECT_EQ(TextosOriginais.isEmpty(), caso.idioma == 0) << caso.nome;
        EXPECT_EQ(TextosTraduzidos.isEmpty(), caso.idioma == 0) << caso.nome;
    }
}

TEST_F(LeituraDoIdioma, SemArquivoFicaEmPortugues) {
    // English is loaded first so that the zeros below come from LerIdioma and not from the initial
    // state.
    EscolheIdioma(1);
    QFile::remove(raiz_.filePath("cfglan.ini"));
    LerIdioma();
    EXPECT_EQ(Idioma, 0);
    EXPECT_EQ(QtdTextos, 0);
    EXPECT_TRUE(TextosOriginais.isEmpty());
    EXPECT_TRUE(TextosTraduzidos.isEmpty());
}

TEST_F(LeituraDoIdioma, ArquivoNaPastaDoProgramaNaoConta) {
    // The content is a valid code for English, so the result 0 can only mean that this location is
    // not read.
    QFile arquivo(CaminhoApp + "cfglan.ini");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("1\r\n");
    arquivo.close();
    LerIdioma();
    EXPECT_EQ(Idioma, 0);
}

TEST_F(LeituraDoIdioma, PastaComONomeDoArquivoNaoConta) {
    // The name exists but cannot be read as a file; that must end in Portuguese, without a
    // message.
    ASSERT_TRUE(QDir(raiz_.path()).mkdir("cfglan.ini"));
    LerIdioma();
    EXPECT_EQ(Idioma, 0);
}

TEST_F(LeituraDoIdioma, InglesCarregaAsDuasFaces) {
    EscolheIdioma(1);
    EXPECT_EQ(QtdTextos, kEntradasNoCatalogo);
    // The extra element is slot 0, left empty so that a catalogue number indexes the lists
    // directly. The sizes are asserted before the indexing below relies on them.
    ASSERT_EQ(TextosOriginais.size(), kEntradasNoCatalogo + 1);
    ASSERT_EQ(TextosTraduzidos.size(), kEntradasNoCatalogo + 1);
    EXPECT_TRUE(TextosOriginais[0].isEmpty());
    EXPECT_TRUE(TextosTraduzidos[0].isEmpty());
    EXPECT_EQ(TextosOriginais[3525], QString::fromUtf8("Configurações"));
    EXPECT_EQ(TextosTraduzidos[3525], "Settings");
    // The last slot too, from the English range, whatever text the translators gave it.
    EXPECT_EQ(TextosOriginais[kEntradasNoCatalogo], StringDoRecurso(kEntradasNoCatalogo));
    EXPECT_EQ(TextosTraduzidos[kEntradasNoCatalogo],
              StringDoRecurso(kInicioDoIngles + kEntradasNoCatalogo));
}

TEST_F(LeituraDoIdioma, EspanholCarregaAsDuasFaces) {
    EscolheIdioma(2);
    EXPECT_EQ(TextosOriginais[641], "Fechar");
    EXPECT_EQ(TextosTraduzidos[641], "Cerrar");
    // Slot 1 is the first of the range, where a start shifted by one would show.
    EXPECT_EQ(TextosTraduzidos[1], StringDoRecurso(kInicioDoEspanhol + 1));
}

TEST_F(LeituraDoIdioma, CodigoDasLinhasSemArquivo) {
    EXPECT_EQ(CodigoDoIdioma({}), 0);
    EXPECT_EQ(CodigoDoIdioma({"2"}), 2);
    // With the marker, the second line decides and the third is ignored, even though "2" alone
    // would be a valid code.
    EXPECT_EQ(CodigoDoIdioma({"[LANGUAGE]", "Idioma=1", "2"}), 1);
}

}  // namespace
