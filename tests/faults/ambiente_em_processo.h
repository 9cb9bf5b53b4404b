#pragma once
// A program folder of its own for each in-process test: CaminhoApp points into a temporary folder
// whose parent takes cfglan.ini, the terminal is number 12, message boxes are recorded instead of
// shown, and the end of the program comes back as its status.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/mensagem.h"
#include "platform/programa.h"
#include "platform/tc400.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"

namespace falhas {

struct Mensagem {
    QString texto;
    Icone icone;
};

class AmbienteEmProcesso : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir(raiz_.path()).mkdir("app"));
        CaminhoApp = raiz_.filePath("app") + "/";
        NumEquipamento = 12;
        DefineMensageiro([this](const QString& texto, Icone icone) {
            mensagens_.push_back({texto, icone});
        });
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
    }

    void TearDown() override {
        frmCONFIG::Descarrega();
        DefineFuncoesTc400(std::nullopt);
        if (Idioma != 0) {
            CaminhoApp = raiz_.filePath("nenhum") + "/";
            LerIdioma();  // back to Portuguese
        }
        DefineMensageiro({});
        DefineFimDoPrograma({});
        CaminhoApp.clear();
        NumEquipamento = 0;
    }

    /// The status the program ended with while `acao` ran; nothing when it did not end.
    static std::optional<int> StatusDoFim(const std::function<void()>& acao) {
        try {
            acao();
        } catch (const ProgramaEncerrado& fim) {
            return fim.status;
        }
        return std::nullopt;
    }

    QString CfgLan() const { return raiz_.filePath("cfglan.ini"); }

    static bool GravaBytes(const QString& caminho, const QByteArray& bytes) {
        QFile arquivo(caminho);
        return arquivo.open(QIODevice::WriteOnly) && arquivo.write(bytes) == bytes.size();
    }

    static QByteArray LeBytes(const QString& caminho) {
        QFile arquivo(caminho);
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(no file)");
    }

    QTemporaryDir raiz_;
    std::vector<Mensagem> mensagens_;
};

/// Bytes that are no text: every byte value, NULs, lone CRs and LFs, in a scrambled order.
inline QByteArray BytesBinarios(int tamanho) {
    QByteArray bytes(tamanho, '\0');
    quint32 estado = 2463534242u;
    for (char& b : bytes) {
        estado ^= estado << 13;
        estado ^= estado >> 17;
        estado ^= estado << 5;
        b = char(estado);
    }
    // Starts like no number and no "[LANGUAGE]" line could.
    bytes[0] = '\x89';
    return bytes;
}

}  // namespace falhas
