#include "controls/montajanela.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

void FixaECentraJanela(QWidget* janela, Qt::WindowFlags extras) {
    janela->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint | extras);
    janela->setFixedSize(janela->size());
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        janela->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, janela->size(),
                                                tela->availableGeometry()));
    }
}
