#pragma once
// The control library's progress bar. In a Designer form: a QWidget promoted to korPRGBAR, header
// "controls/korprgbar.h".

#include <QWidget>
#include <QtGlobal>

class korPRGBAR : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 Max READ Max WRITE setMax)
    Q_PROPERTY(qint32 Value READ Value WRITE setValue)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)

public:
    explicit korPRGBAR(QWidget* parent = nullptr);

    /// The value that fills the bar; 100 at first.
    qint32 Max() const { return maximo_; }
    void setMax(qint32 maximo);

    /// The value shown against Max, from 0; 0 at first. Reads back exactly what was written, even
    /// beyond Max or below 0.
    qint32 Value() const { return valor_; }
    void setValue(qint32 valor);

    /// The part of the bar drawn full, 0 to 1: Value / Max, a Value beyond Max showing full and a
    /// Value of 0 or less showing empty.
    double FracaoMostrada() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    qint32 maximo_ = 100;
    qint32 valor_ = 0;
};
