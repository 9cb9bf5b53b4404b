#include "platform/montajanela.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

void FixaECentraJanela(QWidget* janela, Qt::WindowFlags extras) {
    janela->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint | extras);
    // Given to the window itself, not only to the application: Windows shows no icon in a
    // fixed dialog frame's title bar unless the window is handed one.
    janela->setWindowIcon(QGuiApplication::windowIcon());
    janela->setFixedSize(janela->size());
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        janela->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, janela->size(),
                                                tela->availableGeometry()));
    }
}
