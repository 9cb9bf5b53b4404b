#include "controls/aparencia.h"

#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

QPalette PaletaDasJanelas() {
    using namespace Aparencia;
    QPalette paleta;
    paleta.setColor(QPalette::Window, kFundo);
    paleta.setColor(QPalette::WindowText, kTexto);
    paleta.setColor(QPalette::Text, kTexto);
    paleta.setColor(QPalette::ButtonText, kTexto);
    paleta.setColor(QPalette::Base, kFundoDeTexto);
    paleta.setColor(QPalette::AlternateBase, kFundo);
    paleta.setColor(QPalette::Button, kFaceDeBotao);
    paleta.setColor(QPalette::ToolTipBase, kFundoDeTexto);
    paleta.setColor(QPalette::ToolTipText, kTexto);
    paleta.setColor(QPalette::Highlight, kBorda);
    paleta.setColor(QPalette::HighlightedText, kFundoDeTexto);
    for (auto papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        paleta.setColor(QPalette::Disabled, papel, kTextoDesligado);
    }
    paleta.setColor(QPalette::Disabled, QPalette::Base, kFaceDeBotao);
    return paleta;
}

namespace {

// Verdana where the system has it. Where it has not (Linux, as a rule) its stand-in is named
// outright: asked for a family it lacks, Qt would look for a substitute at every font it
// resolves, some millions of instructions at each start. The families installed are looked at
// as they are: hasFamily would first ask the system for each name's aliases (fontconfig's rules,
// millions of instructions more), and an alias is no installed family.
const QStringList& FamiliasDasJanelas() {
    static const QStringList familias = [] {
        const QStringList instaladas = QFontDatabase::families();
        for (const QString& familia : {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")}) {
            if (instaladas.contains(familia, Qt::CaseInsensitive)) return QStringList{familia};
        }
        return QStringList{};  // the style hint's sans-serif font
    }();
    return familias;
}

}  // namespace

QFont FonteDasJanelas(qreal pontos, bool negrito) {
    QFont fonte;
    fonte.setFamilies(FamiliasDasJanelas());
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

void AplicaAparencia(QWidget* janela) {
    janela->setPalette(PaletaDasJanelas());
    janela->setFont(FonteDasJanelas());
    janela->setAutoFillBackground(true);
}

void AlargaRotulos(QWidget* janela, int margem, const QRect& moldura) {
    for (QLabel* rotulo : janela->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (rotulo->text().isEmpty()) {
            continue;
        }
        const int limite =
            moldura.contains(rotulo->pos()) ? moldura.right() : janela->width() - margem;
        const int precisa = rotulo->sizeHint().width();
        if (precisa > rotulo->width()) {
            rotulo->resize(qMax(rotulo->width(), qMin(precisa, limite - rotulo->x())),
                           rotulo->height());
        }
    }
}

QColor CorOle(quint32 valor) {
    if ((valor & 0x80000000u) == 0) {
        return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
    }
    const QPalette paleta = PaletaDasJanelas();
    switch (valor & 0xFF) {
        case 5:  // window background: the inside of text boxes and lists
            return paleta.color(QPalette::Base);
        case 8:   // window text
        case 18:  // button text
            return paleta.color(QPalette::Text);
        case 13:  // highlight
            return paleta.color(QPalette::Highlight);
        case 14:  // highlighted text
            return paleta.color(QPalette::HighlightedText);
        case 15:  // button face
            return paleta.color(QPalette::Button);
        case 17:  // grey (switched off) text
            return Aparencia::kTextoDesligado;
        case 23:  // tooltip text
            return paleta.color(QPalette::ToolTipText);
        case 24:  // tooltip background
            return paleta.color(QPalette::ToolTipBase);
        default:
            return paleta.color(QPalette::Window);
    }
}
