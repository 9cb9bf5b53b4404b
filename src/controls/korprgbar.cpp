/*
 * Draws a progress bar: the setters store their number unclamped and ask for a repaint, and
 * paintEvent turns both numbers into a width through FracaoMostrada.
 */
#include "controls/korprgbar.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "controls/aparencia.h"

// Qt then clears nothing before a paint, so paintEvent must cover the whole rectangle itself.
korPRGBAR::korPRGBAR(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void korPRGBAR::setMax(qint32 maximo) {
    maximo_ = maximo;
    update();
}

void korPRGBAR::setValue(qint32 valor) {
    valor_ = valor;
    update();
}

double korPRGBAR::FracaoMostrada() const {
    if (valor_ <= 0) {
        return 0.0;
    }
    // Also keeps a Max of 0 out of the division below.
    if (maximo_ <= 0 || valor_ >= maximo_) {
        return 1.0;
    }
    return static_cast<double>(valor_) / maximo_;
}

QSize korPRGBAR::sizeHint() const { return {160, 20}; }

void korPRGBAR::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    const QRect borda = rect().adjusted(0, 0, -1, -1);
    pintor.fillRect(rect(), Aparencia::kFundoDeTexto);

    const QRect dentro = rect().adjusted(2, 2, -2, -2);
    // Rounded to the nearest pixel: in a bar 160 wide, 1 of 100 gives 156 * 0.01 + 0.5 = 2.06, so
    // 2.
    const int largura = static_cast<int>(dentro.width() * FracaoMostrada() + 0.5);
    if (largura > 0) {
        const QRect cheio(dentro.left(), dentro.top(), largura, dentro.height());
        QLinearGradient degrade(cheio.topLeft(), cheio.bottomLeft());
        degrade.setColorAt(0.0, QColor(150, 184, 222));
        degrade.setColorAt(1.0, QColor(98, 136, 186));
        pintor.fillRect(cheio, degrade);
    }
    pintor.setPen(Aparencia::kBorda);
    pintor.drawRect(borda);
}
