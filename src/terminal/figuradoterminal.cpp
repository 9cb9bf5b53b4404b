#include "terminal/figuradoterminal.h"

#include <QImageReader>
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

// The drawing for `pixels`, read by Qt's own PNG reader. Left to find the reader itself, even
// told the format, Qt first loads every picture plug-in it has and asks each (some 2 million
// instructions at the start); a PNG of ours needs none of them.
QImage LeDesenho(int pixels) {
    QImageReader leitor(Desenho(pixels), "png");
    leitor.setAutoDetectImageFormat(false);
    return leitor.read();
}

}  // namespace

QPixmap FiguraDoTerminal(const QSize& tamanho, qreal escala) {
    QPixmap figura(tamanho * escala);
    figura.setDevicePixelRatio(escala);
    figura.fill(Qt::transparent);
    const QPixmap desenho = QPixmap::fromImage(LeDesenho(qMax(figura.width(), figura.height())));
    if (!desenho.isNull()) {
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawPixmap(QRectF(QPointF(0, 0), QSizeF(tamanho)), desenho, QRectF(desenho.rect()));
    }
    return figura;
}

QIcon IconeDoPrograma() {
    QIcon icone;
    for (const int lado : {32, 64, 128}) icone.addPixmap(QPixmap::fromImage(LeDesenho(lado)));
    return icone;
}
