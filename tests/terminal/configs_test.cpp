/*
 * Checks a terminal's settings file from its name to its bytes: the tests write raw bytes or call
 * GravaConfigs in the fixture's program folder, then compare what LerConfigs or LeBytes gives
 * back. Reading is lenient, with separate states for a missing file, a file that was read whatever
 * it holds, and a path that cannot be read. Writing is strict: three CRLF lines in Windows-1252,
 * and a failed write leaves the earlier file as it was. NumeroDaPorta is tested apart, since the
 * file keeps the port as text.
 */
#include "terminal/configs.h"

#include <signal.h>
#include <sys/resource.h>

#include <QDir>

#include "ambiente_do_terminal.h"

namespace {

using ArquivoDeConfiguracoes = AmbienteDoTerminal;

// Three digits are a minimum, not a cut: 1234 stays whole. The sign stands outside the padding, so
// -7 gives "-007".
TEST_F(ArquivoDeConfiguracoes, NomeComPeloMenosTresDigitos) {
    const std::pair<qint32, const char*> casos[] = {
        {0, "config000.ini"},
        {7, "config007.ini"},
        {12, "config012.ini"},
        {123, "config123.ini"},
        {1234, "config1234.ini"},
        {-7, "config-007.ini"},
        {2147483647, "config2147483647.ini"},
    };
    for (const auto& [numero, nome] : casos) {
        EXPECT_EQ(ArquivoDeConfigs(numero), CaminhoApp + nome) << numero;
    }
}

TEST_F(ArquivoDeConfiguracoes, SemArquivoSaoOsValoresIniciais) {
    const LeituraDeConfigs leitura = LerConfigs(Arquivo());
    EXPECT_EQ(leitura.estado, LeituraDeConfigs::SemArquivo);
    EXPECT_EQ(leitura.valores, Configuracoes{});
}

// The reader takes what the writer writes, and whatever else a file may hold, without refusing.
struct CasoDeLeitura {
    const char* descricao;
    QByteArray bytes;
    Configuracoes esperado;
};

// Only a first line that rounds to 1 gives Serial; other numbers, plain text and numbers past 32
// bits fall back to TCP-IP. Lines that the file lacks read as empty texts.
TEST_F(ArquivoDeConfiguracoes, LeituraTomaQualquerConteudo) {
    const CasoDeLeitura casos[] = {
        {"as written, TCP-IP", " 0 \r\n10.0.0.5\r\n\r\n", {TipoTcpIp, "10.0.0.5", ""}},
        {"as written, Serial", " 1 \r\n10.0.0.5\r\n3\r\n", {TipoSerial, "10.0.0.5", "3"}},
        {"1 without blanks", "1\r\nip\r\nporta\r\n", {TipoSerial, "ip", "porta"}},
        {"1 followed by text", "1 serial\r\n\r\n4\r\n", {TipoSerial, "", "4"}},
        {"tabs around the 1", "\t1\t\r\na\r\nb\r\n", {TipoSerial, "a", "b"}},
        {"no number", "serial\r\na\r\nb\r\n", {TipoTcpIp, "a", "b"}},
        {"blanks kept in lines 2 and 3",
         " 0 \r\n  10.0.0.5 \r\n 3 \r\n",
         {TipoTcpIp, "  10.0.0.5 ", " 3 "}},
        {"type 2 is no type", " 2 \r\na\r\nb\r\n", {TipoTcpIp, "a", "b"}},
        {"type -1 is no type", "-1 \r\na\r\nb\r\n", {TipoTcpIp, "a", "b"}},
        {"type beyond 32 bits", "99999999999\r\na\r\nb\r\n", {TipoTcpIp, "a", "b"}},
        {"0.6 rounds to Serial", "0.6\r\na\r\nb\r\n", {TipoSerial, "a", "b"}},
        {"0.5 rounds to even", "0.5\r\na\r\nb\r\n", {TipoTcpIp, "a", "b"}},
        {"empty file", "", {TipoTcpIp, "", ""}},
        {"only the type", " 1 \r\n", {TipoSerial, "", ""}},
        {"two lines", " 1 \r\n10.0.0.5", {TipoSerial, "10.0.0.5", ""}},
        {"lone LF and CR end lines", "1\n10.0.0.5\r7\r\n", {TipoSerial, "10.0.0.5", "7"}},
        {"more than three lines", " 1 \r\na\r\nb\r\nc\r\n", {TipoSerial, "a", "b"}},
        {"Windows-1252", " 0 \r\ncaf\xe9\r\n\x80\r\n", {TipoTcpIp, "café", "€"}},
        {"binary garbage",
         QByteArray("\xff\x01\r\n\x01\xff\x00zz\r\n\x00", 12),
         {TipoTcpIp, QString::fromUtf16(u"\x01\u00ff\x00zz", 5), QString(QChar(0))}},
    };
    // Each case overwrites the same file. The fields are compared one by one, so that a failure
    // tells which of them differs.
    for (const CasoDeLeitura& caso : casos) {
        GravaBytes(Arquivo(), caso.bytes);
        const LeituraDeConfigs leitura = LerConfigs(Arquivo());
        EXPECT_EQ(leitura.estado, LeituraDeConfigs::Lido) << caso.descricao;
        EXPECT_EQ(leitura.valores.tipo, caso.esperado.tipo) << caso.descricao;
        EXPECT_EQ(leitura.valores.ip, caso.esperado.ip) << caso.descricao;
        EXPECT_EQ(leitura.valores.porta, caso.esperado.porta) << caso.descricao;
    }
}

TEST_F(ArquivoDeConfiguracoes, ArquivoQueNaoSeLeEhFalha) {
    // A folder where the file should be: it exists, but holds no readable lines.
    ASSERT_TRUE(QDir(CaminhoApp).mkdir("config012.ini"));
    const LeituraDeConfigs leitura = LerConfigs(Arquivo());
    // A path that exists but cannot be read must not pass for a missing file, which would give the
    // initial values without an error.
    EXPECT_EQ(leitura.estado, LeituraDeConfigs::Falhou);
    EXPECT_TRUE(leitura.erro.contains("config012.ini")) << leitura.erro.toStdString();
}

TEST_F(ArquivoDeConfiguracoes, GravacaoEscreveAsTresLinhasEmWindows1252) {
    QString erro;
    ASSERT_TRUE(GravaConfigs(Arquivo(), {TipoTcpIp, "10.0.0.5", ""}, &erro)) << erro.toStdString();
    EXPECT_EQ(LeBytes(Arquivo()), " 0 \r\n10.0.0.5\r\n\r\n");

    ASSERT_TRUE(GravaConfigs(Arquivo(), {TipoSerial, " café ", " 3 "}, &erro));
    EXPECT_EQ(LeBytes(Arquivo()), " 1 \r\n caf\xe9 \r\n 3 \r\n");
    // The way back: the single byte E9 becomes "é" again, and the blanks around both texts
    // survive.
    EXPECT_EQ(LerConfigs(Arquivo()).valores, (Configuracoes{TipoSerial, " café ", " 3 "}));

    // Only the file itself is left in the folder: no temporary file beside it.
    EXPECT_EQ(QDir(CaminhoApp).entryList(QDir::Files), QStringList{"config012.ini"});
}

// The first column is blank or a minus sign and the last is a blank, hence the " 0 " and " 1 " in
// the files of the other tests.
TEST_F(ArquivoDeConfiguracoes, LinhaDoTipoTemOLugarDoSinal) {
    EXPECT_EQ(LinhaDoTipo(0), " 0 ");
    EXPECT_EQ(LinhaDoTipo(1), " 1 ");
    EXPECT_EQ(LinhaDoTipo(-1), "-1 ");
}

TEST_F(ArquivoDeConfiguracoes, FalhaNaGravacaoPreservaAsConfiguracoesAnteriores) {
    const QByteArray anteriores = " 1 \r\n10.0.0.5\r\n3\r\n";
    GravaBytes(Arquivo(), anteriores);

    // The file system takes no more than a few bytes per file, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    rlimit pequeno = antes;
    // The new content takes 29 bytes (5 + 17 + 7), so it cannot fit in 8. Only the soft limit is
    // lowered, which lets the process raise it again without privileges. With SIGXFSZ ignored, the
    // write returns an error instead of killing the process.
    pequeno.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    QString erro;
    const bool gravou = GravaConfigs(Arquivo(), {TipoTcpIp, "192.168.100.200", "12345"}, &erro);
    // Restored before any check, so that the test's own output and the later tests can write files
    // again.
    setrlimit(RLIMIT_FSIZE, &antes);

    EXPECT_FALSE(gravou);
    EXPECT_EQ(LeBytes(Arquivo()), anteriores);
    EXPECT_EQ(QDir(CaminhoApp).entryList(QDir::Files), QStringList{"config012.ini"});
    EXPECT_TRUE(erro.contains(QDir::toNativeSeparators(Arquivo()))) << erro.toStdString();
    EXPECT_TRUE(erro.startsWith("Não foi possível gravar")) << erro.toStdString();
}

// Blanks are skipped even between digits, so "1 2" is 12, and reading stops at the first character
// that cannot belong to a number. A text without a number gives 0; nothing is returned only for a
// value outside 32 bits, such as "1e10", whose exponent is read.
TEST_F(ArquivoDeConfiguracoes, NumeroDaPortaLidoComoNoArquivoAntigo) {
    const std::pair<const char*, std::optional<qint32>> casos[] = {
        {"3", 3},
        {" 3", 3},
        {"3abc", 3},
        {"1 2", 12},
        {"", 0},
        {"abc", 0},
        {"2.5", 2},  // half to even: the reading of ArredondaParaInteiro
        {"\t7\n", 7},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"1e10", std::nullopt},
    };
    for (const auto& [texto, porta] : casos) {
        EXPECT_EQ(NumeroDaPorta(texto), porta) << '"' << texto << '"';
    }
}

}  // namespace
