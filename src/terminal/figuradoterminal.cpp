#include "terminal/figuradoterminal.h"

#include <QImage>
#include <QPainter>

#include "resources/desenhos.h"

namespace {

// The smallest drawing that covers the pixels asked for, so the usual 32 pixels at 100% scale
// nothing; beyond the largest, the largest.
const DesenhoGuardado& Desenho(int pixels) {
    for (const DesenhoGuardado& desenho : kDesenhosDoTerminal) {
        if (pixels <= desenho.lado) return desenho;
    }
    return kDesenhosDoTerminal[kTamanhosDoDesenho - 1];
}

// The drawing's pixels as they lie in the program, not copied.
QImage Imagem(const DesenhoGuardado& desenho) {
    return QImage(reinterpret_cast<const uchar*>(desenho.pixels), desenho.lado, desenho.lado,
                  desenho.lado * qsizetype(sizeof(quint32)), QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QPixmap FiguraDoTerminal(const QSize& tamanho, qreal escala) {
    QPixmap figura(tamanho * escala);
    figura.setDevicePixelRatio(escala);
    figura.fill(Qt::transparent);
    const QPixmap desenho =
        QPixmap::fromImage(Imagem(Desenho(qMax(figura.width(), figura.height()))));
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawPixmap(QRectF(QPointF(0, 0), QSizeF(tamanho)), desenho, QRectF(desenho.rect()));
    return figura;
}

QIcon IconeDoPrograma() {
    QIcon icone;
    for (const DesenhoGuardado& desenho : kDesenhosDoTerminal) {
        icone.addPixmap(QPixmap::fromImage(Imagem(desenho)));
    }
    return icone;
}
