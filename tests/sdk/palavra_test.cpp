// Whether a library file is of the other word size, read from its own header (the ELF class on
// Linux, the PE machine on Windows), never from the system's reason for a failed load, which comes
// in the user's language. The same table on both systems: each knows only its own format.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "program/programa.h"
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

// The bare name is looked for where the bridge's system would load it from, never in the current
// folder, which is whatever folder the main application started the program in: a library of the
// other word size planted there must not start the bridge.
enum class Onde { PastaAtual, PastaDoPrograma, CaminhoDoSistema };

struct Busca {
    const char* nome;
    Onde onde;
    bool achada;
};

void PrintTo(const Busca& caso, std::ostream* saida) { *saida << caso.nome; }

class BuscaPeloNome : public ::testing::TestWithParam<Busca> {
protected:
    void SetUp() override {
        ASSERT_TRUE(pastaAtual_.isValid() && pastaDoPrograma_.isValid() && caminho_.isValid());
        QDir::setCurrent(pastaAtual_.path());
        CaminhoApp = QDir::toNativeSeparators(pastaDoPrograma_.path() + QLatin1Char('/'));
        qputenv(kVariavel, QDir::toNativeSeparators(caminho_.path()).toLocal8Bit());
    }

    void TearDown() override {
        QDir::setCurrent(atual_);
        CaminhoApp = caminhoApp_;
        qputenv(kVariavel, variavel_);
    }

    QString Pasta(Onde onde) const {
        switch (onde) {
            case Onde::PastaAtual:
                return pastaAtual_.path();
            case Onde::PastaDoPrograma:
                return pastaDoPrograma_.path();
            case Onde::CaminhoDoSistema:
                return caminho_.path();
        }
        return {};
    }

private:
    static constexpr const char* kVariavel = kWindows ? "PATH" : "LD_LIBRARY_PATH";
    const QString atual_ = QDir::currentPath();
    const QString caminhoApp_ = CaminhoApp;
    const QByteArray variavel_ = qgetenv(kVariavel);
    QTemporaryDir pastaAtual_, pastaDoPrograma_, caminho_;
};

TEST_P(BuscaPeloNome, NuncaNaPastaAtual) {
    QFile arquivo(QDir(Pasta(GetParam().onde)).filePath(kWindows ? "tc400.dll" : "libtc400.so"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    const QByteArray bytes = kWindows ? Pe(0x014c) : Elf(1);
    ASSERT_EQ(arquivo.write(bytes), bytes.size());
    arquivo.close();
    EXPECT_EQ(EDeOutraPalavra(QStringLiteral("tc400")), GetParam().achada);
}

// Linux's loader looks for a bare name in neither folder of the program; the program folder's
// file is tried by its path before the bare name.
INSTANTIATE_TEST_SUITE_P(Casos, BuscaPeloNome,
                         ::testing::Values(Busca{"PastaAtual", Onde::PastaAtual, false},
                                           Busca{"PastaDoPrograma", Onde::PastaDoPrograma,
                                                 kWindows},
                                           Busca{"CaminhoDoSistema", Onde::CaminhoDoSistema, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
