#include "terminal/figuradoterminal.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap FiguraDoTerminal(const QSize& tamanho, qreal escala) {
    QPixmap figura(tamanho * escala);
    figura.setDevicePixelRatio(escala);
    figura.fill(Qt::transparent);
    QSvgRenderer desenho(QStringLiteral(":/imagens/terminal.svg"));
    QPainter pintor(&figura);
    desenho.render(&pintor, QRectF(QPointF(0, 0), QSizeF(tamanho)));
    return figura;
}
