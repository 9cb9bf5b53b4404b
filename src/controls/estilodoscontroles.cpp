#include "controls/estilodoscontroles.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOption>

#include "controls/aparencia.h"
#include "controls/korbotao.h"
#include "controls/korcmblist.h"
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
// Around the text box's and the list's text: their border, then two pixels at either side.
const QMargins kEmVoltaDoTextoDaCaixa{3, 1, 3, 1};
// The list's arrow button: this wide, at the right inside its border.
constexpr int kLarguraDaSeta = 16;

bool EhBotao(const QWidget* controle) { return qobject_cast<const korBOTAO*>(controle); }

const korTEXT* ComoCaixa(const QWidget* controle) { return qobject_cast<const korTEXT*>(controle); }

bool EhLista(const QWidget* controle) { return qobject_cast<const korCMBLIST*>(controle); }

QColor FundoDaLista(QStyle::State estado) {
    return estado & QStyle::State_Enabled ? kFundoDeTexto : kFaceDeBotao;
}

QColor TextoDaLista(QStyle::State estado) {
    return estado & QStyle::State_Enabled ? kTexto : kTextoDesligado;
}

// The list's colours on `paleta` as its style sheet put them for drawing: the face in the roles a
// style fills with, its shades beside it, the text in the roles a style writes with.
QPalette PaletaDaLista(QPalette paleta, QStyle::State estado) {
    const QColor fundo = FundoDaLista(estado);
    paleta.setColor(QPalette::Button, fundo);
    paleta.setColor(QPalette::Window, fundo);
    paleta.setColor(QPalette::Light, fundo.lighter(115));
    paleta.setColor(QPalette::Midlight, fundo.lighter(107));
    paleta.setColor(QPalette::Dark, fundo.darker(150));
    paleta.setColor(QPalette::Shadow, fundo.darker(300));
    for (const auto papel : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
        paleta.setColor(papel, TextoDaLista(estado));
    }
    return paleta;
}

// The arrow's button at the right of the list, raised, or pressed while the list is open.
void DesenhaASeta(const QStyle& estilo, const QStyleOptionComboBox& lista, QPainter* pintor,
                  const QWidget* quem) {
    const QPalette paleta = PaletaDaLista(lista.palette, lista.state);
    QRect seta = estilo.subControlRect(QStyle::CC_ComboBox, &lista, QStyle::SC_ComboBoxArrow, quem);
    const bool apertada =
        lista.activeSubControls == QStyle::SC_ComboBoxArrow && (lista.state & QStyle::State_Sunken);
    pintor->save();
    if (apertada) {
        pintor->setPen(paleta.dark().color());
        pintor->setBrush(paleta.brush(QPalette::Button));
        pintor->drawRect(seta.adjusted(0, 0, -1, -1));
    } else {
        QPalette relevo(paleta);
        relevo.setColor(QPalette::Button, paleta.light().color());
        relevo.setColor(QPalette::Light, paleta.button().color());
        qDrawWinButton(pintor, seta, relevo, false, &paleta.brush(QPalette::Button));
    }
    pintor->restore();
    QStyleOption opcaoDaSeta = lista;
    opcaoDaSeta.palette = paleta;
    opcaoDaSeta.rect = seta.adjusted(3, 3, -3, -3);
    opcaoDaSeta.state = lista.state & (QStyle::State_Enabled | QStyle::State_HasFocus);
    if (apertada) opcaoDaSeta.state |= QStyle::State_Sunken;
    estilo.drawPrimitive(QStyle::PE_IndicatorArrowDown, &opcaoDaSeta, pintor, quem);
}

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
    arco(esquerda + meio, base - 2 * k + meio, -90, -45);
    arco(direita - 2 * k + meio, base - 2 * k + meio, -90, 45);
    reta(QRectF(direita - 1, topo + k, 1, r.height() - 2 * k));
    arco(direita - 2 * k + meio, topo + meio, 45, -45);
    arco(direita - 2 * k + meio, base - 2 * k + meio, 315, 45);
    reta(QRectF(esquerda, topo + k, 1, r.height() - 2 * k));
    arco(esquerda + meio, topo + meio, 135, 45);
    arco(esquerda + meio, base - 2 * k + meio, 180, 45);
    reta(QRectF(esquerda + k, topo, r.width() - 2 * k, 1));
    arco(esquerda + meio, topo + meio, 135, -45);
    arco(direita - 2 * k + meio, topo + meio, 45, 45);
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

// Every colour of the application's palette for `quem`, each one set, so that nothing of its
// window's comes through: a style-sheeted widget's palette started from there.
QPalette PaletaDaAplicacao(const QWidget* quem) {
    const QPalette daAplicacao = QApplication::palette(quem);
    QPalette paleta;
    for (int grupo = 0; grupo < QPalette::NColorGroups; ++grupo) {
        for (int papel = 0; papel < QPalette::NColorRoles; ++papel) {
            const auto g = QPalette::ColorGroup(grupo);
            const auto r = QPalette::ColorRole(papel);
            paleta.setBrush(g, r, daAplicacao.brush(g, r));
        }
    }
    return paleta;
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

void EstiloDosControles::PintaALista(QWidget* lista, QWidget* moldura) {
    QPalette daLista = PaletaDaAplicacao(lista);
    for (const auto papel : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        daLista.setColor(papel, kTexto);
    }
    for (const auto papel : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        daLista.setColor(papel, kFundoDeTexto);
    }
    daLista.setColor(QPalette::Highlight, kBorda);
    daLista.setColor(QPalette::HighlightedText, kFundoDeTexto);
    lista->setPalette(daLista);
    if (moldura != nullptr && moldura != lista) moldura->setPalette(PaletaDaAplicacao(moldura));
}

void EstiloDosControles::drawComplexControl(ComplexControl controle,
                                            const QStyleOptionComplex* opcao, QPainter* pintor,
                                            const QWidget* quem) const {
    if (controle == CC_ComboBox && EhLista(quem)) {
        if (const auto* lista = qstyleoption_cast<const QStyleOptionComboBox*>(opcao)) {
            pintor->fillRect(lista->rect, FundoDaLista(lista->state));
            DesenhaBorda(pintor, lista->rect, kBorda);
            if (lista->subControls & SC_ComboBoxArrow) DesenhaASeta(*proxy(), *lista, pintor, quem);
            return;
        }
    }
    QProxyStyle::drawComplexControl(controle, opcao, pintor, quem);
}

QRect EstiloDosControles::subControlRect(ComplexControl controle, const QStyleOptionComplex* opcao,
                                         SubControl parte, const QWidget* quem) const {
    if (controle == CC_ComboBox && EhLista(quem)) {
        const QRect r = opcao->rect;
        switch (parte) {
            case SC_ComboBoxFrame:
                return r;
            case SC_ComboBoxEditField:
                return visualRect(
                    opcao->direction, r,
                    r.marginsRemoved(kEmVoltaDoTextoDaCaixa).adjusted(0, 0, -kLarguraDaSeta, 0));
            case SC_ComboBoxArrow: {
                const QRect dentroDaBorda = r.adjusted(1, 1, -1, -1);
                return visualRect(
                    opcao->direction, r,
                    QRect(dentroDaBorda.right() + 1 - kLarguraDaSeta, dentroDaBorda.top(),
                          kLarguraDaSeta, dentroDaBorda.height()));
            }
            default:
                break;
        }
    }
    return QProxyStyle::subControlRect(controle, opcao, parte, quem);
}

void EstiloDosControles::Aplica(QWidget* controle) {
    if (qobject_cast<EstiloDosControles*>(QApplication::style()) == nullptr) {
        controle->setStyle(DoPrograma());
    }
}

void EstiloDosControles::drawControl(ControlElement elemento, const QStyleOption* opcao,
                                     QPainter* pintor, const QWidget* controle) const {
    // An entry of the open list, drawn by the platform's style as a menu's entry is, in the list's
    // own face and text colours: the entry under the mouse in the face, outlined.
    if (elemento == CE_MenuItem && EhLista(controle)) {
        if (const auto* entrada = qstyleoption_cast<const QStyleOptionMenuItem*>(opcao)) {
            QStyleOptionMenuItem comoNaLista(*entrada);
            comoNaLista.palette = PaletaDaLista(entrada->palette, entrada->state);
            comoNaLista.palette.setColor(QPalette::Highlight, FundoDaLista(entrada->state));
            comoNaLista.palette.setColor(QPalette::HighlightedText, TextoDaLista(entrada->state));
            if (!(entrada->state & State_Selected)) {
                comoNaLista.palette.setColor(QPalette::Window, Qt::transparent);
                comoNaLista.palette.setColor(QPalette::Button, Qt::transparent);
            }
            pintor->save();
            pintor->setFont(entrada->font);
            QProxyStyle::drawControl(elemento, &comoNaLista, pintor, controle);
            pintor->restore();
            return;
        }
    }
    if (elemento == CE_ComboBoxLabel && EhLista(controle)) {
        if (const auto* lista = qstyleoption_cast<const QStyleOptionComboBox*>(opcao)) {
            if (lista->currentText.isEmpty() || lista->editable) return;
            const QRect texto = subControlRect(CC_ComboBox, lista, SC_ComboBoxEditField, controle);
            QPalette paleta = lista->palette;
            paleta.setColor(QPalette::Text, TextoDaLista(lista->state));
            pintor->save();
            pintor->setClipRect(texto);
            proxy()->drawItemText(pintor, texto, int(lista->textAlignment), paleta,
                                  lista->state & State_Enabled, lista->currentText, QPalette::Text);
            pintor->restore();
            return;
        }
    }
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
    if (medida == PM_DefaultFrameWidth &&
        (EhBotao(controle) || ComoCaixa(controle) || EhLista(controle))) {
        return 1;
    }
    if (EhBotao(controle) &&
        (medida == PM_ButtonMargin || medida == PM_ButtonDefaultIndicator ||
         medida == PM_ButtonShiftHorizontal || medida == PM_ButtonShiftVertical)) {
        return 0;
    }
    return QProxyStyle::pixelMetric(medida, opcao, controle);
}
