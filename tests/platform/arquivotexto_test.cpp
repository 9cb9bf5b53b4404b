/*
 * Checks reading, writing and appending of text files in Windows-1252, written with CR LF and read
 * with CR, LF or CR LF ends. Grava and Conteudo move raw bytes through QFile alone, so inputs and
 * results on disk are made and inspected without the code under test. Files lie in a scratch
 * folder that the fixture makes anew for each test. The conversions are also checked in memory,
 * against fixed texts and against Qt's own codec where it has one.
 */
#include "platform/arquivotexto.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// Opened without QIODevice::Text, so line ends come back exactly as they lie on disk. EXPECT is
// used because a fatal ASSERT returns no value and compiles only in a void function.
QByteArray Conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return arquivo.readAll();
}

// A failed ASSERT leaves this function only; the calling test goes on. The data is flushed when
// arquivo is destroyed, before the caller reads the file.
void Grava(const QString& caminho, const QByteArray& bytes) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    ASSERT_EQ(arquivo.write(bytes), bytes.size());
}

class ArquivoTexto : public ::testing::Test {
protected:
    QString Caminho(const char* nome) const { return pasta_.filePath(QString::fromLatin1(nome)); }
    QTemporaryDir pasta_;
};

struct CasoLeitura {
    QByteArray bytes;
    QStringList linhas;
};

// CR LF is one end, but LF CR is two: "a\n\rb" gives a, an empty line and b. An end that closes
// the file opens no further line, so an empty file has no lines and a lone "\r\n" has one empty
// line.
TEST_F(ArquivoTexto, LeLinhasComQualquerFimDeLinha) {
    const CasoLeitura casos[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"  1  \r\n", {"  1  "}},
        {"par\xe2metros \x80\r\n", {QString::fromUtf8("parâmetros €")}},
    };
    for (const auto& caso : casos) {
        const QString caminho = Caminho("leitura.txt");
        Grava(caminho, caso.bytes);
        const auto linhas = LeLinhasAnsi(caminho);
        ASSERT_TRUE(linhas.has_value());
        EXPECT_EQ(*linhas, caso.linhas) << caso.bytes.toHex().toStdString();
    }
}

TEST_F(ArquivoTexto, TodoByteVoltaIgualNosDoisSentidos) {
    QByteArray todos;
    // The counter is an int, since a char could not reach 256. NUL and the other control bytes
    // stay in: they must neither cut the text short nor split the line.
    for (int i = 0; i < 256; ++i) {
        if (i != '\r' && i != '\n') {
            todos.append(static_cast<char>(i));
        }
    }
    const QString caminho = Caminho("todos.txt");
    Grava(caminho, todos + "\r\n");
    const auto linhas = LeLinhasAnsi(caminho);
    ASSERT_TRUE(linhas.has_value());
    ASSERT_EQ(linhas->size(), 1);
    EXPECT_EQ(linhas->front().at(0x80 - 2),
              QChar(0x20AC));  // the euro sign, after CR and LF left out

    const QString copia = Caminho("copia.txt");
    ASSERT_TRUE(GravaLinhasAnsi(copia, *linhas));
    EXPECT_EQ(Conteudo(copia), todos + "\r\n");
}

TEST_F(ArquivoTexto, GravaEmWindows1252ComCrLf) {
    const QString caminho = Caminho("gravado.txt");
    ASSERT_TRUE(GravaLinhasAnsi(caminho, {QString::fromUtf8("Configurações"), "", "x;y"}));
    // The literal is split after \xf5 because the next letter, e, is a hex digit and would be
    // taken into the escape.
    EXPECT_EQ(Conteudo(caminho), QByteArray("Configura\xe7\xf5"
                                            "es\r\n\r\nx;y\r\n"));

    // Replacing: the old content goes entirely.
    ASSERT_TRUE(GravaLinhasAnsi(caminho, {"1"}));
    EXPECT_EQ(Conteudo(caminho), QByteArray("1\r\n"));
}

TEST_F(ArquivoTexto, CaractereForaDoCodigoViraInterrogacao) {
    // The emoji is two UTF-16 units, a surrogate pair, yet must give a single question mark.
    EXPECT_EQ(CodificaAnsi(QString::fromUtf8("a→b😀c€")), QByteArray("a?b?c\x80"));
    EXPECT_EQ(CodificaAnsi(u"\x1a"), QByteArray("\x1a"));
}

// The program converts with a table of its own where Qt would go through ICU. Where this Qt names
// the page itself, both must agree on every byte and every character below 65,536: a wrong entry
// would silently change what the main application reads in the export file and the settings.
TEST_F(ArquivoTexto, ConverteComoOWindows1252DoQt) {
    if (!QStringDecoder("windows-1252").isValid()) {
        GTEST_SKIP() << "this Qt has no windows-1252 of its own to compare with";
    }
    QStringDecoder decodificador("windows-1252");
    for (int byte = 0; byte < 256; ++byte) {
        const char umByte = static_cast<char>(byte);
        EXPECT_EQ(DecodificaAnsi(QByteArrayView(&umByte, 1)),
                  decodificador.decode(QByteArrayView(&umByte, 1)))
            << "byte " << byte;
    }
    // Stops at the first surrogate, since half a pair is no character by itself.
    for (char16_t unidade = 0; unidade < 0xD800; ++unidade) {
        // A new encoder for each character: hasError stays set after a failure and would turn the
        // later expected values into question marks.
        QStringEncoder codificador("windows-1252");
        const QByteArray doQt = codificador.encode(QStringView(&unidade, 1));
        EXPECT_EQ(CodificaAnsi(QStringView(&unidade, 1)),
                  codificador.hasError() ? QByteArray("?") : doQt)
            << "U+" << std::hex << int(unidade);
    }
}

TEST_F(ArquivoTexto, AcrescentaCriandoQuandoFalta) {
    const QString caminho = Caminho("lista.txt");
    ASSERT_TRUE(AcrescentaLinhaAnsi(caminho, QString::fromUtf8(";Faltou parâmetros")));
    EXPECT_EQ(Conteudo(caminho), QByteArray(";Faltou par\xe2metros\r\n"));
    ASSERT_TRUE(AcrescentaLinhaAnsi(caminho, "frmCONFIG;IP"));
    EXPECT_EQ(Conteudo(caminho), QByteArray(";Faltou par\xe2metros\r\nfrmCONFIG;IP\r\n"));
}

TEST_F(ArquivoTexto, FalhasDizemOndeEPorque) {
    QString erro;
    EXPECT_FALSE(LeLinhasAnsi(Caminho("nao-existe.txt"), &erro).has_value());
    EXPECT_TRUE(erro.contains("nao-existe.txt")) << erro.toStdString();

    erro.clear();
    // The missing folder is not created: the append fails and the message carries the path.
    EXPECT_FALSE(AcrescentaLinhaAnsi(Caminho("sem-pasta/lista.txt"), "x", &erro));
    EXPECT_TRUE(erro.contains("sem-pasta")) << erro.toStdString();

    erro.clear();
    EXPECT_FALSE(GravaLinhasAnsi(Caminho("sem-pasta/config.ini"), {"x"}, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

}  // namespace
