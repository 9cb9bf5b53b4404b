/*
 * Styles a push button from the windows' shared colours and font, and passes its clicks on as
 * Click.
 */
#include "controls/korbotao.h"

#include "controls/aparencia.h"

namespace {
// The shades of the button's own states; the colours it shares with the windows are Aparencia's.
QString Estilo() {
    using namespace Aparencia;
    // The arguments fill %1 to %5 in order, so one inserted or dropped shifts the colours after
    // it.
    return QStringLiteral(R"(
korBOTAO {
    color: %1;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 %2, stop: 1 rgb(222, 230, 240));
    border: 1px solid %3;
    border-radius: 3px;
    padding: 1px 6px;
}
korBOTAO:hover { background: rgb(241, 245, 250); }
korBOTAO:pressed { background: rgb(214, 224, 237); }
korBOTAO:focus { border: 1px solid rgb(96, 126, 166); }
korBOTAO:disabled {
    color: %4;
    background: %5;
    border: 1px solid rgb(190, 202, 218);
}
)")
        .arg(kTexto.name(), kFundoDeTexto.name(), kBorda.name(), kTextoDesligado.name(),
             kFaceDeBotao.name());
}
}  // namespace

korBOTAO::korBOTAO(QWidget* parent) : QPushButton(parent) {
    setFont(FonteDasJanelas());
    setStyleSheet(Estilo());
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &korBOTAO::Click);
}

// Qt sets this attribute only for the widget's own setEnabled(false); isEnabled() would also turn
// false under a disabled parent.
bool korBOTAO::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
