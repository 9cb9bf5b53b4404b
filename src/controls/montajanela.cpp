#include "controls/montajanela.h"

#include <QGuiApplication>
#include <QScopeGuard>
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

// Qt builds each text box with its text laid out in the application's font, before the box takes
// its window's: with the system's font there, that is one more font loaded and shaped before the
// window's first frame, for a layout nobody sees. Only Qt's own font is swapped, not the per-class
// fonts the platform gives message boxes and menus.
void ComAFonteDasJanelasNaAplicacao(const std::function<void()>& acao) {
    const QFont daAplicacao = QGuiApplication::font();
    const auto devolve = qScopeGuard([&daAplicacao] { QGuiApplication::setFont(daAplicacao); });
    QGuiApplication::setFont(FonteDasJanelas());
    acao();
}
