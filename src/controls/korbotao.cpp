/*
 * Gives a push button the library's font and style, and relays clicked as Click.
 */
#include "controls/korbotao.h"

#include "controls/aparencia.h"
#include "controls/estilodoscontroles.h"

korBOTAO::korBOTAO(QWidget* parent) : QPushButton(parent) {
    setFont(FonteDasJanelas());
    EstiloDosControles::Aplica(this);
    // Its face changes under the mouse.
    setAttribute(Qt::WA_Hover);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &korBOTAO::Click);
}

// isEnabled() would also be false under a disabled parent; this attribute follows setEnabled
// alone.
bool korBOTAO::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
