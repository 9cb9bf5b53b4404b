#include "controls/aparencia.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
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
// resolves, at every start. Where neither Verdana nor DejaVu Sans is (a Windows with wine's own
// fonts alone) it is Tahoma, Windows' dialog font, by Verdana's designer: left to choose among
// those, Qt's font database without the system's behind it (the offscreen platform the tests
// draw on) takes MS Sans Serif, a bitmap face whose letters keep one size at every display
// scale. The families installed are looked at as they are: hasFamily would first ask the system for
// each name's aliases (fontconfig's rules, read and matched at every start), and an alias is no
// installed family.
const QStringList& FamiliasDasJanelas() {
    static const QStringList familias = [] {
        const QStringList instaladas = QFontDatabase::families();
        for (const QString& familia :
             {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Tahoma")}) {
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

namespace {

// The frame's border, drawn over the frame's white fill.
class BordaDaMoldura : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) {
            auto* forma = static_cast<QWidget*>(objeto);
            QPainter pintor(forma);
            DesenhaContorno(&pintor, forma->rect(), Aparencia::kBorda, Qt::NoBrush);
        }
        return false;  // the frame paints nothing more of its own
    }
};

}  // namespace

// A rounded border is the pen along the middle of the border, as Qt's own styles draw one, its
// outside on the rectangle's edge and on the radius. A square one is the band between the
// rectangle and the rectangle a border's width inside, filled: a pen's joins would leave its
// corner pixels part covered. The face goes first all the way out, so that no ground shows
// between it and the band where they share a device pixel.
void DesenhaContorno(QPainter* pintor, const QRect& retangulo, const QColor& borda,
                     const QBrush& face, qreal raio) {
    const qreal espessura = Aparencia::kEspessuraDaBorda;
    const QRectF fora(retangulo);
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing);
    if (raio > 0) {
        const qreal meio = espessura / 2;
        pintor->setPen(QPen(borda, espessura));
        pintor->setBrush(face);
        pintor->drawRoundedRect(fora.adjusted(meio, meio, -meio, -meio), raio - meio, raio - meio);
    } else {
        if (face.style() != Qt::NoBrush) pintor->fillRect(fora, face);
        QPainterPath faixa;
        faixa.addRect(fora);
        faixa.addRect(fora.adjusted(espessura, espessura, -espessura, -espessura));
        pintor->fillPath(faixa, borda);
    }
    pintor->restore();
}

// A QFrame's own box would be drawn in the frame's text colour, which the labels on it take too.
void PintaComoMoldura(QFrame* forma) {
    QPalette paleta = forma->palette();
    paleta.setColor(QPalette::Window, Aparencia::kFundoDeTexto);
    forma->setPalette(paleta);
    forma->setAutoFillBackground(true);
    forma->setFrameStyle(QFrame::NoFrame);
    forma->installEventFilter(new BordaDaMoldura(forma));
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
