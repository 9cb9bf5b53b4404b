// The argument text taken from a raw Windows command line: the blanks between the arguments
// arrive as the main application wrote them.
#include "platform/linhadecomando.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <ostream>

namespace {

struct CasoDeLinha {
    const char* linha;
    const char* argumentos;
};

class ArgumentosDaLinha : public testing::TestWithParam<CasoDeLinha> {};

TEST_P(ArgumentosDaLinha, SaoOQueSegueONomeDoPrograma) {
    EXPECT_EQ(ArgumentosDaLinhaDeComando(QString::fromUtf8(GetParam().linha)),
              QString::fromUtf8(GetParam().argumentos));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArgumentosDaLinha,
    testing::Values(CasoDeLinha{"comunicador.exe 12 COL", "12 COL"},
                    // Two blanks stay two: the empty piece between them ends the program silently.
                    CasoDeLinha{"comunicador.exe 12  COL", "12  COL"},
                    CasoDeLinha{"\"C:\\Arquivos de Programas\\Ponto\\comunicador.exe\" 12 ENV",
                                "12 ENV"},
                    CasoDeLinha{"\"C:\\Ponto\\comunicador.exe\"12 COL", "12 COL"},
                    CasoDeLinha{"comunicador.exe\t 12 CONF ", "12 CONF "},
                    CasoDeLinha{"comunicador.exe 12 \"COL\"", "12 \"COL\""},
                    CasoDeLinha{"comunicador.exe", ""}, CasoDeLinha{"comunicador.exe   ", ""},
                    CasoDeLinha{"\"C:\\sem fim", ""}, CasoDeLinha{"", ""}));

// The main application may start the program without quotes around a path with a blank, written
// in full or from its own folder; Windows still finds the program, and the line then begins with
// a path to the program's own file, which is cut whole. The drive these lines are read on: the
// program, the same file by its short (8.3) name and through a share, and another program that a
// shorter text of such a line names, which Windows would try first.
const std::map<QString, int> kArquivosDoDisco{
    {QStringLiteral("C:\\PROGRAM FILES\\PONTO\\COMUNICADOR.EXE"), 1},
    {QStringLiteral("C:\\PROGRA~1\\PONTO\\COMUNI~1.EXE"), 1},
    {QStringLiteral("\\\\SERVIDOR\\C$\\PROGRAM FILES\\PONTO\\COMUNICADOR.EXE"), 1},
    {QStringLiteral("C:\\PROGRAM.EXE"), 2},
};

// Any letter case names the same file, as on NTFS.
bool NomeiaEstePrograma(const QString& caminho) {
    const auto arquivo = kArquivosDoDisco.find(caminho.toUpper());
    return arquivo != kArquivosDoDisco.end() && arquivo->second == 1;
}

struct CasoDeCaminho {
    const char* pastaAtual;
    const char* linha;
    const char* argumentos;
};

void PrintTo(const CasoDeCaminho& caso, std::ostream* saida) {
    *saida << caso.pastaAtual << " > " << caso.linha;
}

class ArgumentosDepoisDoCaminho : public testing::TestWithParam<CasoDeCaminho> {};

TEST_P(ArgumentosDepoisDoCaminho, CortaOCaminhoDoProgramaInteiro) {
    const CasoDeCaminho& caso = GetParam();
    EXPECT_EQ(ArgumentosDaLinhaDeComando(QString::fromUtf8(caso.linha),
                                         QString::fromUtf8(caso.pastaAtual), NomeiaEstePrograma)
                  .toStdString(),
              caso.argumentos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArgumentosDepoisDoCaminho,
    testing::Values(
        CasoDeCaminho{"C:\\Users", "C:\\Program Files\\Ponto\\comunicador.exe 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\Users", "c:\\program files\\ponto\\COMUNICADOR.EXE 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\Users", "C:\\PROGRA~1\\Ponto\\COMUNI~1.EXE 12  COL", "12  COL"},
        CasoDeCaminho{"C:\\Users", "C:\\Program Files\\Ponto\\comunicador.exe\t12 ENV", "12 ENV"},
        CasoDeCaminho{"C:\\Users", "C:\\Program Files\\Ponto\\comunicador.exe", ""},
        // From the main application's folder, which the program was started in.
        CasoDeCaminho{"C:\\", "Program Files\\Ponto\\comunicador.exe 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\", "Program Files/Ponto/comunicador.exe 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\", "program files\\ponto\\comunicador 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\Users", "C:/Program Files/Ponto/comunicador 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\Users\\ponto", "..\\..\\Program Files\\Ponto\\comunicador.exe 12 COL",
                      "12 COL"},
        CasoDeCaminho{"C:\\Program Files\\Ponto",
                      "..\\..\\Program Files\\.\\Ponto\\\\comunicador.exe 12 COL", "12 COL"},
        // ".." stops at the drive, and at the share.
        CasoDeCaminho{"C:\\Users\\ponto",
                      "..\\..\\..\\..\\Program Files\\Ponto\\comunicador.exe 12 COL", "12 COL"},
        CasoDeCaminho{"\\\\servidor\\c$\\Users",
                      "..\\..\\Program Files\\Ponto\\comunicador.exe 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\Users", "\\Program Files\\Ponto\\comunicador.exe 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\", "C:Program Files\\Ponto\\comunicador.exe 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\Program Files\\Ponto", "comunicador 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\", "Program Files\\Ponto\\comunicador.exe\t12 ENV", "12 ENV"},
        CasoDeCaminho{"C:\\", "Program Files\\Ponto\\comunicador.exe", ""},
        // "C:\Program" names C:\Program.exe, a program but not this one.
        CasoDeCaminho{"C:\\", "C:\\Program Files\\Ponto\\comunicador.exe 12 COL", "12 COL"},
        // Quoted, or by another name: the rule of the program's name as before.
        CasoDeCaminho{"C:\\Users", "\"C:\\Program Files\\Ponto\\comunicador.exe\" 12 COL",
                      "12 COL"},
        CasoDeCaminho{"C:\\Users", "comunicador.exe 12 COL", "12 COL"},
        CasoDeCaminho{"C:\\Users", "C:\\Program Files\\Ponto\\comunicador.exe2 12 COL",
                      "Files\\Ponto\\comunicador.exe2 12 COL"},
        CasoDeCaminho{"C:\\Users", "C:\\Program 12 COL", "12 COL"},
        // From a folder other than the one it was written for: nothing names the program.
        CasoDeCaminho{"C:\\Users", "Program Files\\Ponto\\comunicador.exe 12 COL",
                      "Files\\Ponto\\comunicador.exe 12 COL"}));

struct CasoDeCompletar {
    const char* pastaAtual;
    const char* caminho;
    const char* completo;
};

void PrintTo(const CasoDeCompletar& caso, std::ostream* saida) {
    *saida << caso.pastaAtual << " > " << caso.caminho;
}

class CaminhoCompleto : public testing::TestWithParam<CasoDeCompletar> {};

TEST_P(CaminhoCompleto, ComoOSistemaCompleta) {
    const CasoDeCompletar& caso = GetParam();
    EXPECT_EQ(CaminhoCompletoNoWindows(QString::fromUtf8(caso.caminho),
                                       QString::fromUtf8(caso.pastaAtual))
                  .toStdString(),
              caso.completo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CaminhoCompleto,
    testing::Values(CasoDeCompletar{"C:\\Ponto", "a\\b.exe", "C:\\Ponto\\a\\b.exe"},
                    CasoDeCompletar{"C:\\", "a/./b//c", "C:\\a\\b\\c"},
                    CasoDeCompletar{"C:\\Ponto\\x", "..\\..\\..\\a", "C:\\a"},
                    CasoDeCompletar{"C:\\Ponto", "\\a", "C:\\a"},
                    CasoDeCompletar{"C:\\Ponto", "D:\\a\\..", "D:\\"},
                    CasoDeCompletar{"c:\\Ponto", "C:a", "c:\\Ponto\\a"},
                    CasoDeCompletar{"C:\\Ponto", "D:a", "D:\\a"},
                    CasoDeCompletar{"\\\\srv\\dados\\Ponto", "..\\..\\a", "\\\\srv\\dados\\a"},
                    CasoDeCompletar{"\\\\srv\\dados", "\\a", "\\\\srv\\dados\\a"},
                    CasoDeCompletar{"C:\\Ponto", "//srv/dados/a", "\\\\srv\\dados\\a"},
                    // Without a full current folder a relative path has no place.
                    CasoDeCompletar{"", "a", ""}, CasoDeCompletar{"Ponto", "a", ""}));

}  // namespace
