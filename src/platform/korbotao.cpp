/*
 * Styles a push button and passes Qt's clicked on as Click.
 */
#include "platform/korbotao.h"

#include "platform/aparencia.h"

namespace {
const char* const kEstilo = R"(
korBOTAO {
    color: rgb(85, 84, 102);
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 rgb(255, 255, 255), stop: 1 rgb(222, 230, 240));
    border: 1px solid rgb(139, 164, 194);
    border-radius: 3px;
    padding: 1px 6px;
}
korBOTAO:hover { background: rgb(241, 245, 250); }
korBOTAO:pressed { background: rgb(214, 224, 237); }
korBOTAO:focus { border: 1px solid rgb(96, 126, 166); }
korBOTAO:disabled {
    color: rgb(150, 150, 162);
    background: rgb(228, 231, 236);
    border: 1px solid rgb(190, 202, 218);
}
)";
}  // namespace

korBOTAO::korBOTAO(QWidget* parent) : QPushButton(parent) {
    setFont(FonteDasJanelas());
    setStyleSheet(QString::fromLatin1(kEstilo));
    // Otherwise Enter in a dialog would press this button whenever it has the focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &korBOTAO::Click);
}

// The attribute marks only the button's own disabling: inside a disabled parent this stays true
// while isEnabled() is false.
bool korBOTAO::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
