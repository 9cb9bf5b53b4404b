#include "controls/aposaprimeirapintura.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

// Watches the window's own paint events; the first one posts the work and ends the watch. Posted,
// not called: the frame reaches the screen when the window's paint has returned.
class VigiaDaPrimeiraPintura : public QObject {
public:
    VigiaDaPrimeiraPintura(QWidget* janela, std::function<void()> acao)
        : QObject(janela), janela_(janela), acao_(std::move(acao)) {
        janela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == janela_ && evento->type() == QEvent::Paint) {
            janela_->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const auto acao = std::move(acao_);
                    deleteLater();
                    acao();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> janela_;
    std::function<void()> acao_;
};

}  // namespace

void AposAPrimeiraPintura(QWidget* janela, std::function<void()> acao) {
    new VigiaDaPrimeiraPintura(janela, std::move(acao));
}
