// Whether a library file is of the other word size, read from its own header (the ELF class on
// Linux, the PE machine on Windows), never from the system's reason for a failed load, which comes
// in the user's language. The same table on both systems: each knows only its own format.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "sdk/tc400_palavra.h"

namespace {

#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

QByteArray Elf(char classe) {
    QByteArray bytes(
        "\x7f"
        "ELF",
        4);
    bytes.append(classe).append('\x01').append('\x01');
    bytes.append(64 - bytes.size(), '\0');
    return bytes;
}

QByteArray Pe(quint16 maquina) {
    QByteArray bytes(0x40, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    qToLittleEndian<quint32>(0x40, bytes.data() + 0x3C);
    bytes.append("PE\0\0", 4);
    bytes.append(2, '\0');
    qToLittleEndian<quint16>(maquina, bytes.data() + 0x44);
    bytes.append(20, '\0');
    return bytes;
}

struct Arquivo {
    const char* nome;
    QByteArray bytes;  // empty: no file
    bool deOutraPalavra;
};

void PrintTo(const Arquivo& caso, std::ostream* saida) { *saida << caso.nome; }

class PalavraDoArquivo : public ::testing::TestWithParam<Arquivo> {};

TEST_P(PalavraDoArquivo, LidaDoCabecalho) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(kWindows ? "tc400.dll" : "libtc400.so");
    if (!GetParam().bytes.isEmpty()) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_EQ(arquivo.write(GetParam().bytes), GetParam().bytes.size());
    }
    EXPECT_EQ(EDeOutraPalavra(caminho), GetParam().deOutraPalavra);
}

// For this 64-bit program: the 32-bit library of its own system is of the other word size.
INSTANTIATE_TEST_SUITE_P(Casos, PalavraDoArquivo,
                         ::testing::Values(Arquivo{"Elf32", Elf(1), !kWindows},
                                           Arquivo{"Elf64", Elf(2), false},
                                           Arquivo{"PeI386", Pe(0x014c), kWindows},
                                           Arquivo{"PeAmd64", Pe(0x8664), false},
                                           Arquivo{"MzSemPe", QByteArray("MZ nada\n"), false},
                                           Arquivo{"Texto", QByteArray("nada\n"), false},
                                           Arquivo{"Ausente", QByteArray(), false}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
