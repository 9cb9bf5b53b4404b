#pragma once
// How the control library's button, text box and drop-down list are drawn: their faces, borders
// and the room their texts get, over the platform's own style, which draws the rest (texts, focus
// marks, the list's arrow and its entries).
// They looked this way through style sheets before; a style sheet sends a widget, and the window's
// first frame, through Qt's style sheet machinery, a cost every start paid for two colours and a
// border. The same pixels come from here at every display scale.

#include <QProxyStyle>

class EstiloDosControles : public QProxyStyle {
    Q_OBJECT

public:
    /// The one instance, over the application's style, made at the first call and kept for as
    /// long as the application.
    static QStyle* DoPrograma();
    /// Gives `controle` this style, unless the application's is this one already: then a style
    /// of its own would cost a style change for nothing (a list builds its pop-up list for one).
    static void Aplica(QWidget* controle);

    /// Gives the button and the text box the application's colours for selections and focus
    /// marks, as a style sheet gave them, not the window's.
    void polish(QWidget* controle) override;
    using QProxyStyle::polish;

    /// The colours of a drop-down list's open list and of the frame around it, as its style
    /// sheet gave them; for the list to call as it opens, since the list is made only then.
    static void PintaALista(QWidget* lista, QWidget* moldura);

    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                     const QWidget* controle) const override;
    void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao,
                            QPainter* pintor, const QWidget* quem) const override;
    QRect subControlRect(ComplexControl controle, const QStyleOptionComplex* opcao,
                         SubControl parte, const QWidget* quem) const override;
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                       const QWidget* controle) const override;
    QRect subElementRect(SubElement elemento, const QStyleOption* opcao,
                         const QWidget* controle) const override;
    int pixelMetric(PixelMetric medida, const QStyleOption* opcao,
                    const QWidget* controle) const override;
};
