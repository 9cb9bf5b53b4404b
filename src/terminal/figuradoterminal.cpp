#include "terminal/figuradoterminal.h"

#include <QPainter>

QPixmap FiguraDoTerminal(const QSize& tamanho, qreal escala) {
    QPixmap figura(tamanho * escala);
    figura.setDevicePixelRatio(escala);
    figura.fill(Qt::transparent);
    // Drawn large once (terminal.png, from terminal.svg) and scaled down smoothly: qtbase reads
    // PNG on every platform, where SVG would need one more Qt module in the Windows build.
    const QPixmap desenho(QStringLiteral(":/imagens/terminal.png"));
    if (!desenho.isNull()) {
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawPixmap(QRectF(QPointF(0, 0), QSizeF(tamanho)), desenho,
                          QRectF(desenho.rect()));
    }
    return figura;
}
