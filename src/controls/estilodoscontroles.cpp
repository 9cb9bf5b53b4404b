#include "controls/estilodoscontroles.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOption>

#include "controls/aparencia.h"
#include "controls/korbotao.h"
#include "controls/kortext.h"

namespace {

using Aparencia::kBorda;
using Aparencia::kFaceDeBotao;
using Aparencia::kFundoDeTexto;
using Aparencia::kTexto;
using Aparencia::kTextoDesligado;

// The button's own shades; the colours it shares with the windows are Aparencia's.
const QColor kBaseDoDegrade{222, 230, 240};
const QColor kFundoSobOMouse{241, 245, 250};
const QColor kFundoApertado{214, 224, 237};
const QColor kBordaComFoco{96, 126, 166};
const QColor kBordaDesligada{190, 202, 218};

// How far each corner of the button is rounded, and the room around its text: its one-pixel
// border, then one pixel above and below and six at either side.
constexpr int kRaio = 3;
const QMargins kEmVoltaDoTextoDoBotao{7, 2, 7, 2};
// Around the text box's text: its border, then two pixels at either side.
const QMargins kEmVoltaDoTextoDaCaixa{3, 1, 3, 1};

bool EhBotao(const QWidget* controle) { return qobject_cast<const korBOTAO*>(controle); }

const korTEXT* ComoCaixa(const QWidget* controle) { return qobject_cast<const korTEXT*>(controle); }

// Switched off above all, then pressed, then under the mouse.
QBrush FaceDoBotao(QStyle::State estado) {
    if (!(estado & QStyle::State_Enabled)) return kFaceDeBotao;
    if (estado & QStyle::State_Sunken) return kFundoApertado;
    if (estado & QStyle::State_MouseOver) return kFundoSobOMouse;
    QLinearGradient degrade(0, 0, 0, 1);
    degrade.setCoordinateMode(QGradient::ObjectBoundingMode);
    degrade.setColorAt(0, kFundoDeTexto);
    degrade.setColorAt(1, kBaseDoDegrade);
    return degrade;
}

QColor BordaDoBotao(QStyle::State estado) {
    if (!(estado & QStyle::State_Enabled)) return kBordaDesligada;
    return estado & QStyle::State_HasFocus ? kBordaComFoco : kBorda;
}

// The outline of the face inside a rounded border of one pixel: along the middle of the border's
// straight edges, quarter arcs at the corners.
QPainterPath ContornoDaFace(const QRect& retangulo) {
    const QRectF r(retangulo);
    const qreal meio = 0.5;
    const qreal arco = 2 * kRaio - 1;
    QPainterPath contorno;
    qreal y = r.y() + meio;
    contorno.moveTo(r.x() + kRaio, y);
    contorno.lineTo(r.right() - kRaio, y);
    qreal x = r.right() - meio;
    contorno.arcTo(x - 2 * kRaio + 1, y, arco, arco, 90, -90);
    contorno.lineTo(x, r.bottom() - kRaio);
    y = r.bottom() - meio;
    contorno.arcTo(x - 2 * kRaio + 1, y - 2 * kRaio + 1, arco, arco, 0, -90);
    contorno.lineTo(r.x() + kRaio, y);
    x = r.left() + meio;
    contorno.arcTo(x, r.bottom() - 2 * kRaio + meio, arco, arco, 270, -90);
    contorno.lineTo(x, r.top() + kRaio);
    contorno.arcTo(x, r.top() + meio, arco, arco, 180, -90);
    contorno.closeSubpath();
    return contorno;
}

// A rounded border of one pixel: each straight edge between its corners, then the two corners'
// eighths of a circle that edge ends in; bottom, right, left and top in turn.
void DesenhaBordaArredondada(QPainter* pintor, const QRect& retangulo, const QColor& cor) {
    const QRectF r(retangulo);
    const qreal k = kRaio;
    const qreal meio = 0.5;
    const QRectF canto(0, 0, 2 * k - 1, 2 * k - 1);
    QPen caneta(cor, 1, Qt::SolidLine, Qt::SquareCap);
    const auto reta = [&](const QRectF& faixa) {
        pintor->setPen(Qt::NoPen);
        pintor->setBrush(cor);
        pintor->drawRect(faixa);
    };
    const auto arco = [&](qreal x, qreal y, int inicio, int extensao) {
        pintor->setPen(caneta);
        pintor->setBrush(Qt::NoBrush);
        pintor->drawArc(canto.translated(x, y), inicio * 16, extensao * 16);
    };
    pintor->save();
    const qreal esquerda = r.left(), topo = r.top(), direita = r.right(), base = r.bottom();
    reta(QRectF(esquerda + k, base - 1, r.width() - 2 * k, 1));
    arco(esquerda + k - k + meio, base - 2 * k + meio, -90, -45);
    arco(direita - k - k + meio, base - 2 * k + meio, -90, 45);
    reta(QRectF(direita - 1, topo + k, 1, r.height() - 2 * k));
    arco(direita - 2 * k + meio, topo + k - k + meio, 45, -45);
    arco(direita - 2 * k + meio, base - k - k + meio, 315, 45);
    reta(QRectF(esquerda, topo + k, 1, r.height() - 2 * k));
    arco(esquerda + meio, topo + k - k + meio, 135, 45);
    arco(esquerda + meio, base - k - k + meio, 180, 45);
    reta(QRectF(esquerda + k, topo, r.width() - 2 * k, 1));
    arco(esquerda + k - k + meio, topo + meio, 135, -45);
    arco(direita - k - k + meio, topo + meio, 45, 45);
    pintor->restore();
}

void DesenhaBotao(const QStyle& estilo, const QStyleOptionButton& botao, QPainter* pintor,
                  const QWidget* controle) {
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing);
    pintor->fillPath(ContornoDaFace(botao.rect), FaceDoBotao(botao.state));
    DesenhaBordaArredondada(pintor, botao.rect, BordaDoBotao(botao.state));
    pintor->restore();

    QPalette paleta = botao.palette;
    paleta.setBrush(QPalette::ButtonText,
                    botao.state & QStyle::State_Enabled ? kTexto : kTextoDesligado);
    int jeito = Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextShowMnemonic;
    if (!estilo.styleHint(QStyle::SH_UnderlineShortcut, &botao, controle)) {
        jeito |= Qt::TextHideMnemonic;
    }
    estilo.drawItemText(
        pintor, estilo.subElementRect(QStyle::SE_PushButtonContents, &botao, controle), jeito,
        paleta, botao.state & QStyle::State_Enabled, botao.text, QPalette::ButtonText);

    if (botao.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect foco;
        foco.QStyleOption::operator=(botao);
        foco.rect = estilo.subElementRect(QStyle::SE_PushButtonFocusRect, &botao, controle);
        // A style that draws the mark in the colour opposite the background takes the face's.
        pintor->save();
        pintor->setBackground(FaceDoBotao(QStyle::State_Enabled));
        estilo.drawPrimitive(QStyle::PE_FrameFocusRect, &foco, pintor, controle);
        pintor->restore();
    }
}

}  // namespace

QStyle* EstiloDosControles::DoPrograma() {
    // Made over a style of its own of the application's kind: a proxy takes its base style over.
    static QPointer<EstiloDosControles> estilo;
    if (estilo.isNull()) {
        estilo = new EstiloDosControles;
        estilo->setParent(QCoreApplication::instance());
    }
    return estilo;
}

// A widget with a style sheet takes its palette from the application, not from its window, with the
// sheet's own colours on it: the operator has always seen a selection in the box, and the mark of
// the button that has the keyboard, in the application's colours.
void EstiloDosControles::polish(QWidget* controle) {
    QProxyStyle::polish(controle);
    if (!EhBotao(controle) && !ComoCaixa(controle)) return;
    const QPalette daAplicacao = QApplication::palette(controle);
    QPalette paleta;
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto papel : {QPalette::Highlight, QPalette::HighlightedText}) {
            paleta.setBrush(grupo, papel, daAplicacao.brush(grupo, papel));
        }
    }
    controle->setPalette(paleta);
}

void EstiloDosControles::drawControl(ControlElement elemento, const QStyleOption* opcao,
                                     QPainter* pintor, const QWidget* controle) const {
    if (elemento == CE_PushButton && EhBotao(controle)) {
        if (const auto* botao = qstyleoption_cast<const QStyleOptionButton*>(opcao)) {
            DesenhaBotao(*proxy(), *botao, pintor, controle);
            return;
        }
    }
    QProxyStyle::drawControl(elemento, opcao, pintor, controle);
}

void EstiloDosControles::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao,
                                       QPainter* pintor, const QWidget* controle) const {
    if (elemento == PE_PanelLineEdit) {
        if (const korTEXT* caixa = ComoCaixa(controle)) {
            pintor->fillRect(opcao->rect, CorOle(caixa->BackColor()));
            DesenhaBorda(pintor, opcao->rect, kBorda);
            return;
        }
    }
    QProxyStyle::drawPrimitive(elemento, opcao, pintor, controle);
}

QRect EstiloDosControles::subElementRect(SubElement elemento, const QStyleOption* opcao,
                                         const QWidget* controle) const {
    if ((elemento == SE_PushButtonContents || elemento == SE_PushButtonFocusRect) &&
        EhBotao(controle)) {
        return visualRect(opcao->direction, opcao->rect,
                          opcao->rect.marginsRemoved(kEmVoltaDoTextoDoBotao));
    }
    if (elemento == SE_PushButtonBevel && EhBotao(controle)) return opcao->rect;
    if (elemento == SE_LineEditContents && ComoCaixa(controle)) {
        return visualRect(opcao->direction, opcao->rect,
                          opcao->rect.marginsRemoved(kEmVoltaDoTextoDaCaixa));
    }
    return QProxyStyle::subElementRect(elemento, opcao, controle);
}

int EstiloDosControles::pixelMetric(PixelMetric medida, const QStyleOption* opcao,
                                    const QWidget* controle) const {
    if (medida == PM_DefaultFrameWidth && (EhBotao(controle) || ComoCaixa(controle))) return 1;
    if (EhBotao(controle) &&
        (medida == PM_ButtonMargin || medida == PM_ButtonDefaultIndicator ||
         medida == PM_ButtonShiftHorizontal || medida == PM_ButtonShiftVertical)) {
        return 0;
    }
    return QProxyStyle::pixelMetric(medida, opcao, controle);
}
