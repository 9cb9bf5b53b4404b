#include "controls/estilodoscontroles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include "controls/aparencia.h"
#include "controls/korbotao.h"
#include "controls/korcmblist.h"
#include "controls/kortext.h"

namespace {

using namespace Aparencia;

const QMargins kBordaToda(kEspessuraDaBorda, kEspessuraDaBorda, kEspessuraDaBorda,
                          kEspessuraDaBorda);

bool EhBotao(const QWidget* controle) { return qobject_cast<const korBOTAO*>(controle); }

const korTEXT* ComoCaixa(const QWidget* controle) { return qobject_cast<const korTEXT*>(controle); }

bool EhLista(const QWidget* controle) { return qobject_cast<const korCMBLIST*>(controle); }

// What a list shows while it is open is the list's own: the frame that pops up (a window that is
// the list's child), the view of the entries in it and that view's viewport.
bool NaListaAberta(const QWidget* controle) {
    for (const QWidget* acima = controle != nullptr ? controle->parentWidget() : nullptr;
         acima != nullptr; acima = acima->parentWidget()) {
        if (EhLista(acima)) return true;
    }
    return false;
}

bool Ligado(QStyle::State estado) { return estado & QStyle::State_Enabled; }

QColor CorDoTexto(QStyle::State estado) { return Ligado(estado) ? kTexto : kTextoDesligado; }

QColor FaceDaLista(QStyle::State estado) { return Ligado(estado) ? kFundoDeTexto : kFaceDeBotao; }

// Switched off above all, then pressed, then under the mouse.
QBrush FaceDoBotao(QStyle::State estado) {
    if (!Ligado(estado)) return kFaceDeBotao;
    if (estado & QStyle::State_Sunken) return kBotaoApertado;
    if (estado & QStyle::State_MouseOver) return kBotaoSobOMouse;
    QLinearGradient degrade(0, 0, 0, 1);
    degrade.setCoordinateMode(QGradient::ObjectBoundingMode);
    degrade.setColorAt(0, kTopoDoBotao);
    degrade.setColorAt(1, kBaseDoBotao);
    return degrade;
}

QColor BordaDoBotao(QStyle::State estado) {
    if (!Ligado(estado)) return kBordaDesligada;
    return estado & QStyle::State_HasFocus ? kBordaComFoco : kBorda;
}

void DesenhaBotao(const QStyle& estilo, const QStyleOptionButton& botao, QPainter* pintor,
                  const QWidget* controle) {
    DesenhaContorno(pintor, botao.rect, BordaDoBotao(botao.state), FaceDoBotao(botao.state),
                    kRaioDoBotao);

    QPalette paleta = botao.palette;
    paleta.setColor(QPalette::ButtonText, CorDoTexto(botao.state));
    int jeito = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!estilo.styleHint(QStyle::SH_UnderlineShortcut, &botao, controle)) {
        jeito |= Qt::TextHideMnemonic;
    }
    estilo.drawItemText(pintor,
                        estilo.subElementRect(QStyle::SE_PushButtonContents, &botao, controle),
                        jeito, paleta, Ligado(botao.state), botao.text, QPalette::ButtonText);

    // The mark of the button that has the keyboard is the platform's, as the operator knows it
    // from every other program. Windows draws it in the colour opposite the one it is given: told
    // black, its dots are white, as light on the face as the button has always shown them there.
    if (botao.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect foco;
        foco.QStyleOption::operator=(botao);
        foco.rect = estilo.subElementRect(QStyle::SE_PushButtonFocusRect, &botao, controle);
        foco.backgroundColor = Qt::black;
        estilo.drawPrimitive(QStyle::PE_FrameFocusRect, &foco, pintor, controle);
    }
}

// The arrow's button at the right of the list: raised, or flat while the mouse holds it down.
void DesenhaASeta(QPainter* pintor, const QRect& botao, QStyle::State estado, bool apertada) {
    const QRectF r(botao);
    const qreal um = kEspessuraDaBorda;
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing);
    pintor->fillRect(r, FaceDaLista(estado));
    if (apertada) {
        DesenhaContorno(pintor, botao, kMeiaSombraDaSeta, Qt::NoBrush);
    } else {
        pintor->fillRect(QRectF(r.left() + um, r.top() + um, r.width() - 3 * um, um),
                         kRealceDaSeta);
        pintor->fillRect(QRectF(r.left() + um, r.top() + um, um, r.height() - 3 * um),
                         kRealceDaSeta);
        pintor->fillRect(QRectF(r.left() + um, r.bottom() - 2 * um, r.width() - 2 * um, um),
                         kMeiaSombraDaSeta);
        pintor->fillRect(QRectF(r.right() - 2 * um, r.top() + um, um, r.height() - 2 * um),
                         kMeiaSombraDaSeta);
        pintor->fillRect(QRectF(r.left(), r.bottom() - um, r.width(), um), kSombraDaSeta);
        pintor->fillRect(QRectF(r.right() - um, r.top(), um, r.height()), kSombraDaSeta);
    }
    const QPointF meio = r.center();
    const qreal meiaLargura = kLarguraDoTriangulo / 2.0;
    const QPointF triangulo[] = {{meio.x() - meiaLargura, meio.y() - meiaLargura / 2},
                                 {meio.x() + meiaLargura, meio.y() - meiaLargura / 2},
                                 {meio.x(), meio.y() + meiaLargura / 2}};
    pintor->setPen(Qt::NoPen);
    pintor->setBrush(Ligado(estado) ? kSeta : kSetaDesligada);
    pintor->drawPolygon(triangulo, 3);
    pintor->restore();
}

// An entry of the open list, drawn as the list's face shows its text: the entry under the mouse
// in the selection's colours. `mnemonicos` says how the text's ampersands are read.
void DesenhaEntrada(const QStyle& estilo, QPainter* pintor, const QRect& onde, const QString& texto,
                    const QFont& fonte, const QPalette& paleta, QStyle::State estado,
                    Qt::LayoutDirection direcao, int mnemonicos) {
    const bool escolhida = (estado & QStyle::State_Selected) && Ligado(estado);
    pintor->save();
    pintor->fillRect(onde, escolhida ? kBorda : kFundoDeTexto);
    pintor->setFont(fonte);
    pintor->setPen(escolhida ? kFundoDeTexto : CorDoTexto(estado));
    estilo.drawItemText(pintor, onde.marginsRemoved(kFolgaDoTexto),
                        int(QStyle::visualAlignment(direcao, Qt::AlignLeft | Qt::AlignVCenter)) |
                            Qt::TextSingleLine | mnemonicos,
                        paleta, Ligado(estado), texto, QPalette::NoRole);
    pintor->restore();
}

// The colours of the view an open list shows its entries in: its ground, and whatever of it a
// style draws from its palette (the entries themselves are drawn here, on every platform).
QPalette PaletaDaListaAberta() {
    QPalette paleta;
    for (const auto papel : {QPalette::Base, QPalette::Window}) {
        paleta.setColor(papel, kFundoDeTexto);
    }
    for (const auto papel : {QPalette::Text, QPalette::WindowText}) {
        paleta.setColor(papel, kTexto);
        paleta.setColor(QPalette::Disabled, papel, kTextoDesligado);
    }
    paleta.setColor(QPalette::Highlight, kBorda);
    paleta.setColor(QPalette::HighlightedText, kFundoDeTexto);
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

void EstiloDosControles::Aplica(QWidget* controle) {
    if (qobject_cast<EstiloDosControles*>(QApplication::style()) == nullptr &&
        controle->style() != DoPrograma()) {
        controle->setStyle(DoPrograma());
    }
}

// The windows' palette gives its highlight to the open list's entries; the operator has always
// seen a selection in a text box, and the mark of the button that has the keyboard, in the
// system's colours. Only these roles are set, so that the rest still follows the window.
void EstiloDosControles::polish(QWidget* controle) {
    QProxyStyle::polish(controle);
    if (EhBotao(controle) || ComoCaixa(controle)) {
        const QPalette doSistema = QApplication::palette(controle);
        QPalette paleta;
        for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto papel : {QPalette::Highlight, QPalette::HighlightedText}) {
                paleta.setBrush(grupo, papel, doSistema.brush(grupo, papel));
            }
        }
        if (ComoCaixa(controle)) {
            paleta.setColor(QPalette::Text, kTexto);
            paleta.setColor(QPalette::Disabled, QPalette::Text, kTextoDesligado);
        }
        controle->setPalette(paleta);
    } else if (qobject_cast<QAbstractItemView*>(controle) != nullptr && NaListaAberta(controle)) {
        controle->setPalette(PaletaDaListaAberta());
    }
}

void EstiloDosControles::drawComplexControl(ComplexControl controle,
                                            const QStyleOptionComplex* opcao, QPainter* pintor,
                                            const QWidget* quem) const {
    if (controle == CC_ComboBox && EhLista(quem)) {
        if (const auto* lista = qstyleoption_cast<const QStyleOptionComboBox*>(opcao)) {
            DesenhaContorno(pintor, lista->rect, kBorda, FaceDaLista(lista->state));
            if (lista->subControls & SC_ComboBoxArrow) {
                const bool apertada =
                    lista->activeSubControls == SC_ComboBoxArrow && (lista->state & State_Sunken);
                DesenhaASeta(pintor, subControlRect(controle, lista, SC_ComboBoxArrow, quem),
                             lista->state, apertada);
            }
            return;
        }
    }
    QProxyStyle::drawComplexControl(controle, opcao, pintor, quem);
}

QRect EstiloDosControles::subControlRect(ComplexControl controle, const QStyleOptionComplex* opcao,
                                         SubControl parte, const QWidget* quem) const {
    if (controle == CC_ComboBox && EhLista(quem)) {
        const QRect r = opcao->rect;
        const QRect dentroDaBorda = r.marginsRemoved(kBordaToda);
        switch (parte) {
            case SC_ComboBoxFrame:
                return r;
            case SC_ComboBoxEditField:
                return visualRect(
                    opcao->direction, r,
                    dentroDaBorda.marginsRemoved(kFolgaDoTexto).adjusted(0, 0, -kLarguraDaSeta, 0));
            case SC_ComboBoxArrow:
                return visualRect(
                    opcao->direction, r,
                    QRect(dentroDaBorda.right() + 1 - kLarguraDaSeta, dentroDaBorda.top(),
                          kLarguraDaSeta, dentroDaBorda.height()));
            default:
                break;
        }
    }
    return QProxyStyle::subControlRect(controle, opcao, parte, quem);
}

void EstiloDosControles::drawControl(ControlElement elemento, const QStyleOption* opcao,
                                     QPainter* pintor, const QWidget* controle) const {
    if (elemento == CE_PushButton && EhBotao(controle)) {
        if (const auto* botao = qstyleoption_cast<const QStyleOptionButton*>(opcao)) {
            DesenhaBotao(*proxy(), *botao, pintor, controle);
            return;
        }
    }
    if (elemento == CE_ComboBoxLabel && EhLista(controle)) {
        if (const auto* lista = qstyleoption_cast<const QStyleOptionComboBox*>(opcao)) {
            if (lista->currentText.isEmpty() || lista->editable) return;
            const QRect texto = subControlRect(CC_ComboBox, lista, SC_ComboBoxEditField, controle);
            QPalette paleta = lista->palette;
            paleta.setColor(QPalette::Text, CorDoTexto(lista->state));
            pintor->save();
            pintor->setClipRect(texto);
            proxy()->drawItemText(pintor, texto, int(lista->textAlignment), paleta,
                                  Ligado(lista->state), lista->currentText, QPalette::Text);
            pintor->restore();
            return;
        }
    }
    // The open list: its entries (where the platform opens a list as a menu, whose entries the
    // style draws), the ground below them and the frame around it.
    if (elemento == CE_MenuItem && EhLista(controle)) {
        const auto* entrada = qstyleoption_cast<const QStyleOptionMenuItem*>(opcao);
        if (entrada != nullptr && entrada->menuItemType == QStyleOptionMenuItem::Normal) {
            // The list doubles the ampersands of its entries' texts for a menu: drawn without
            // mnemonics, each pair shows one.
            DesenhaEntrada(*proxy(), pintor, entrada->rect, entrada->text, entrada->font,
                           entrada->palette, entrada->state, entrada->direction,
                           Qt::TextHideMnemonic);
            return;
        }
    }
    // Where the list opens as a list view (Windows), its entries too: the platform's style draws
    // the one under the mouse in its theme's light blue and the plain text colour, whatever the
    // view's palette says. A text too long for the entry is cut short as the view says.
    if (elemento == CE_ItemViewItem && NaListaAberta(controle)) {
        if (const auto* entrada = qstyleoption_cast<const QStyleOptionViewItem*>(opcao)) {
            const QString texto =
                QFontMetrics(entrada->font)
                    .elidedText(entrada->text, entrada->textElideMode,
                                entrada->rect.marginsRemoved(kFolgaDoTexto).width());
            DesenhaEntrada(*proxy(), pintor, entrada->rect, texto, entrada->font, entrada->palette,
                           entrada->state, entrada->direction, 0);
            return;
        }
    }
    if (elemento == CE_MenuEmptyArea && NaListaAberta(controle)) {
        pintor->fillRect(opcao->rect, kFundoDeTexto);
        return;
    }
    if (elemento == CE_ShapedFrame && NaListaAberta(controle)) {
        const auto* moldura = qstyleoption_cast<const QStyleOptionFrame*>(opcao);
        // Its face the entries' white: where a display scale puts the view's edge inside the
        // border's inner device pixel (a list that opens as a list view), that pixel is a blend
        // of border and white, not of border and the window's ground.
        if (moldura != nullptr && moldura->frameShape != QFrame::NoFrame) {
            DesenhaContorno(pintor, opcao->rect, kBorda, kFundoDeTexto);
        }
        return;
    }
    QProxyStyle::drawControl(elemento, opcao, pintor, controle);
}

void EstiloDosControles::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao,
                                       QPainter* pintor, const QWidget* controle) const {
    if (elemento == PE_PanelLineEdit) {
        if (const korTEXT* caixa = ComoCaixa(controle)) {
            DesenhaContorno(pintor, opcao->rect, kBorda, CorOle(caixa->BackColor()));
            return;
        }
    }
    if (elemento == PE_PanelMenu && NaListaAberta(controle)) {
        pintor->fillRect(opcao->rect, kFundoDeTexto);
        return;
    }
    QProxyStyle::drawPrimitive(elemento, opcao, pintor, controle);
}

QRect EstiloDosControles::subElementRect(SubElement elemento, const QStyleOption* opcao,
                                         const QWidget* controle) const {
    if ((elemento == SE_PushButtonContents || elemento == SE_PushButtonFocusRect) &&
        EhBotao(controle)) {
        return visualRect(opcao->direction, opcao->rect,
                          opcao->rect.marginsRemoved(kBordaToda + kFolgaDoBotao));
    }
    if (elemento == SE_PushButtonBevel && EhBotao(controle)) return opcao->rect;
    if (elemento == SE_LineEditContents && ComoCaixa(controle)) {
        return visualRect(opcao->direction, opcao->rect,
                          opcao->rect.marginsRemoved(kBordaToda + kFolgaDoTexto));
    }
    return QProxyStyle::subElementRect(elemento, opcao, controle);
}

int EstiloDosControles::pixelMetric(PixelMetric medida, const QStyleOption* opcao,
                                    const QWidget* controle) const {
    if (medida == PM_DefaultFrameWidth && (EhBotao(controle) || ComoCaixa(controle) ||
                                           EhLista(controle) || NaListaAberta(controle))) {
        return kEspessuraDaBorda;
    }
    // The button's room is its border and the room around its text, nothing else; pressed, its
    // text stays where it is, the face's shade tells.
    if (EhBotao(controle) &&
        (medida == PM_ButtonMargin || medida == PM_ButtonDefaultIndicator ||
         medida == PM_ButtonShiftHorizontal || medida == PM_ButtonShiftVertical)) {
        return 0;
    }
    // No room above and below the entries, so that where a list opens as a menu, over itself,
    // the chosen entry lies on the list's face.
    if (medida == PM_MenuVMargin && EhLista(controle)) return 0;
    // The list view's entries lie their text this far in, and a pixel more.
    if (medida == PM_FocusFrameHMargin && NaListaAberta(controle)) {
        return kFolgaDoTexto.left() - 1;
    }
    return QProxyStyle::pixelMetric(medida, opcao, controle);
}

QSize EstiloDosControles::sizeFromContents(ContentsType tipo, const QStyleOption* opcao,
                                           const QSize& tamanho, const QWidget* controle) const {
    // An entry of a list opened as a menu is as tall as the list, so that the chosen entry
    // covers the list's face.
    if (tipo == CT_MenuItem && EhLista(controle)) {
        if (const auto* entrada = qstyleoption_cast<const QStyleOptionMenuItem*>(opcao)) {
            const QMargins folga = kFolgaDoTexto;
            return {entrada->fontMetrics.horizontalAdvance(entrada->text) + folga.left() +
                        folga.right(),
                    qMax(controle->height(),
                         entrada->fontMetrics.height() + folga.top() + folga.bottom())};
        }
    }
    return QProxyStyle::sizeFromContents(tipo, opcao, tamanho, controle);
}

int EstiloDosControles::styleHint(StyleHint dica, const QStyleOption* opcao,
                                  const QWidget* controle, QStyleHintReturn* volta) const {
    // The open list's frame takes its width from PM_DefaultFrameWidth.
    if (dica == SH_ComboBox_PopupFrameStyle && EhLista(controle)) {
        return QFrame::StyledPanel | QFrame::Plain;
    }
    return QProxyStyle::styleHint(dica, opcao, controle, volta);
}
