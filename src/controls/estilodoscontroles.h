#pragma once
// How the control library's button, text box and drop-down list are drawn, open list included:
// their faces, borders, corners, the list's arrow and the room their texts get, from the colours
// and measures of aparencia.h, with the painter's own shapes (a rounded rectangle, a gradient, a
// triangle), over the platform's own style, which draws everything else (the button's focus
// mark among it) and decides how a list opens.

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

    /// Gives the button and the text box the system's colours for selections and focus marks,
    /// and the text box its texts' colours; gives an open list's entries the list's colours.
    void polish(QWidget* controle) override;
    using QProxyStyle::polish;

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
    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opcao, const QSize& tamanho,
                           const QWidget* controle) const override;
    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* controle,
                  QStyleHintReturn* volta) const override;
};
