#include "terminal/figuradoterminal.h"

#include <QPainter>

namespace {

// terminal.svg drawn at 32, 64 and 128 pixels (terminal-32.png, terminal-64.png, terminal.png):
// qtbase reads PNG on every platform, where SVG would need one more Qt module in the Windows
// build. The smallest drawing that covers the pixels asked for is used, so the usual 32 pixels
// at 100% decode no larger picture and scale nothing.
QString Desenho(int pixels) {
    for (const int lado : {32, 64}) {
        if (pixels <= lado) return QStringLiteral(":/imagens/terminal-%1.png").arg(lado);
    }
    return QStringLiteral(":/imagens/terminal.png");
}

}  // namespace

QPixmap FiguraDoTerminal(const QSize& tamanho, qreal escala) {
    QPixmap figura(tamanho * escala);
    figura.setDevicePixelRatio(escala);
    figura.fill(Qt::transparent);
    const QPixmap desenho(Desenho(qMax(figura.width(), figura.height())));
    if (!desenho.isNull()) {
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawPixmap(QRectF(QPointF(0, 0), QSizeF(tamanho)), desenho,
                          QRectF(desenho.rect()));
    }
    return figura;
}

QIcon IconeDoPrograma() {
    QIcon icone;
    for (const int lado : {32, 64, 128}) icone.addFile(Desenho(lado), QSize(lado, lado));
    return icone;
}
