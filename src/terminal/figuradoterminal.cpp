#include "terminal/figuradoterminal.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <iterator>

namespace {

// terminal.svg drawn at 32, 64 and 128 pixels, in the program's resources (src/resources): qtbase
// reads PNG on every platform, where SVG would need one more Qt module in the Windows build.
struct Desenho {
    int lado;
    const char* arquivo;
};
constexpr Desenho kDesenhos[] = {{32, ":/desenhos/terminal-32.png"},
                                 {64, ":/desenhos/terminal-64.png"},
                                 {128, ":/desenhos/terminal.png"}};

// The smallest drawing that covers the pixels asked for, so the usual 32 pixels at 100% decode no
// larger picture and scale nothing; beyond the largest, the largest.
const Desenho& DesenhoPara(int pixels) {
    for (const Desenho& desenho : kDesenhos) {
        if (pixels <= desenho.lado) return desenho;
    }
    return kDesenhos[std::size(kDesenhos) - 1];
}

// Read by Qt's own PNG reader, told the format and not to look for another: left to find the
// reader itself, Qt would first load every picture plug-in it has and ask each.
QImage Le(const Desenho& desenho) {
    QImageReader leitor(QString::fromLatin1(desenho.arquivo), "png");
    leitor.setAutoDetectImageFormat(false);
    return leitor.read();
}

}  // namespace

QPixmap FiguraDoTerminal(const QSize& tamanho, qreal escala) {
    QPixmap figura(tamanho * escala);
    figura.setDevicePixelRatio(escala);
    figura.fill(Qt::transparent);
    const QPixmap desenho =
        QPixmap::fromImage(Le(DesenhoPara(qMax(figura.width(), figura.height()))));
    if (!desenho.isNull()) {
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawPixmap(QRectF(QPointF(0, 0), QSizeF(tamanho)), desenho, QRectF(desenho.rect()));
    }
    return figura;
}

QIcon IconeDoPrograma() {
    QIcon icone;
    for (const Desenho& desenho : kDesenhos) icone.addPixmap(QPixmap::fromImage(Le(desenho)));
    return icone;
}
