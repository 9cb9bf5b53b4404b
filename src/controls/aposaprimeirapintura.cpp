#include "controls/aposaprimeirapintura.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

// Watches paint events (of one window, or of every widget when `janela` is null); the first one
// posts the work and ends the watch. Posted, not called: the frame reaches the screen when the
// window's paint has returned. A watch on one window is that window's child, so it never outlives
// it.
class VigiaDaPrimeiraPintura : public QObject {
public:
    VigiaDaPrimeiraPintura(QObject* vigiado, QWidget* janela, std::function<void()> acao)
        : QObject(vigiado), vigiado_(vigiado), janela_(janela), acao_(std::move(acao)) {
        vigiado->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const bool dela = janela_ == nullptr ? objeto->isWidgetType() : objeto == janela_;
        if (dela && evento->type() == QEvent::Paint) {
            vigiado_->removeEventFilter(this);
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
    QObject* vigiado_;
    QWidget* janela_;
    std::function<void()> acao_;
};

}  // namespace

void AposAPrimeiraPintura(QWidget* janela, std::function<void()> acao) {
    new VigiaDaPrimeiraPintura(janela, janela, std::move(acao));
}

void AposAPrimeiraPinturaDoPrograma(std::function<void()> acao) {
    new VigiaDaPrimeiraPintura(QCoreApplication::instance(), nullptr, std::move(acao));
}
