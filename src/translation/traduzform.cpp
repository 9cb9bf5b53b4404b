/*
 * Replaces the texts of a window's controls in place with what Traduz returns. TraduzForm gathers
 * the controls, then passes each member through LeMembro, Traduz and EscreveMembro; reading and
 * writing choose their route by the same test. The Portuguese is overwritten, so a second walk
 * would look up the translations themselves and record unknown ones as missing.
 */
#include "translation/traduzform.h"

#include <QLabel>
#include <QWidget>
#include <optional>

#include "controls/korbotao.h"
#include "translation/idioma.h"
#include "translation/traduz.h"

namespace {

const char* const kCaption = "Caption";
const char* const kToolTipText = "ToolTipText";
const char* const kText = "Text";

// Names are case-sensitive: a QLabel's own "text" does not count as "Text". Dynamic properties are
// checked apart because the meta-object knows only declared ones.
bool TemPropriedade(const QObject* controle, const char* nome) {
    return controle->metaObject()->indexOfProperty(nome) >= 0 ||
           controle->dynamicPropertyNames().contains(nome);
}

std::optional<QString> LeMembro(QWidget* controle, const char* nome) {
    if (TemPropriedade(controle, nome)) {
        const QVariant valor = controle->property(nome);
        if (!valor.canConvert<QString>()) {
            return std::nullopt;
        }
        return valor.toString();
    }
    if (qstrcmp(nome, kCaption) == 0) {
        if (auto* rotulo = qobject_cast<QLabel*>(controle)) {
            return rotulo->text();
        }
        return std::nullopt;
    }
    if (qstrcmp(nome, kToolTipText) == 0) {
        return controle->toolTip();
    }
    return std::nullopt;
}

void EscreveMembro(QWidget* controle, const char* nome, const QString& texto) {
    // Without this test, setProperty on an undeclared name would create a dynamic property and
    // leave the visible text unchanged.
    if (TemPropriedade(controle, nome)) {
        controle->setProperty(nome, texto);  // a read-only member keeps its text
    } else if (qstrcmp(nome, kCaption) == 0) {
        if (auto* rotulo = qobject_cast<QLabel*>(controle)) {
            rotulo->setText(texto);
        }
    } else if (qstrcmp(nome, kToolTipText) == 0) {
        controle->setToolTip(texto);
    }
}

void TraduzMembro(QWidget* controle, const char* nome, const QString& janela) {
    const auto texto = LeMembro(controle, nome);
    if (texto && !texto->isEmpty()) {
        EscreveMembro(controle, nome, Traduz(*texto, janela));
    }
}

// Compares the exact class, since a cast to QFrame would also accept a QLabel, which derives from
// it. Subclasses of these three are therefore not entered.
bool EhConteinerSimples(const QWidget* w) {
    const char* classe = w->metaObject()->className();
    return qstrcmp(classe, "QWidget") == 0 || qstrcmp(classe, "QFrame") == 0 ||
           qstrcmp(classe, "QGroupBox") == 0;
}

void JuntaControles(QWidget* pai, QList<QWidget*>& controles) {
    for (QObject* filho : pai->children()) {
        auto* controle = qobject_cast<QWidget*>(filho);
        if (controle == nullptr || controle->isWindow()) {
            continue;
        }
        // Added before its contents: a frame holding A and B, followed by C, gives frame, A, B, C.
        // Missing texts are recorded in this order.
        controles.append(controle);
        if (EhConteinerSimples(controle)) {
            JuntaControles(controle, controles);
        }
    }
}

}  // namespace

QList<QWidget*> ControlesDaJanela(QWidget* janela) {
    QList<QWidget*> controles;
    JuntaControles(janela, controles);
    return controles;
}

void TraduzForm(QWidget* janela) {
    if (Idioma == 0) {
        return;
    }
    const QString nome = janela->objectName();
    janela->setWindowTitle(Traduz(janela->windowTitle(), nome));

    const QList<QWidget*> controles = ControlesDaJanela(janela);
    for (QWidget* controle : controles) {
        TraduzMembro(controle, kCaption, nome);
        TraduzMembro(controle, kToolTipText, nome);
        if (qobject_cast<korBOTAO*>(controle) != nullptr) {
            TraduzMembro(controle, kText, nome);
        }
    }
}
