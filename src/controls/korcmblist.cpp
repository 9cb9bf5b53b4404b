#include "controls/korcmblist.h"

#include <QAbstractItemView>

#include "controls/aparencia.h"
#include "controls/estilodoscontroles.h"

korCMBLIST::korCMBLIST(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Its window's font, as a rule: set again, it would make the list build its pop-up list now.
    if (font() != FonteDasJanelas()) setFont(FonteDasJanelas());
    EstiloDosControles::Aplica(this);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!adicionando_) {
            emit Click();
        }
    });
}

void korCMBLIST::AddItem(const QString& texto) {
    // QComboBox selects the first entry added to an empty list by itself; the control library's
    // list does not, and a window must not get a Click it did not ask for.
    const int antes = currentIndex();
    adicionando_ = true;
    addItem(texto);
    if (currentIndex() != antes) {
        setCurrentIndex(antes);
    }
    adicionando_ = false;
}

void korCMBLIST::setListIndex(qint16 posicao) {
    if (posicao < -1 || posicao >= count()) {
        return;
    }
    setCurrentIndex(posicao);
}

bool korCMBLIST::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

// The list's style draws the open list too; the frame that pops up and the view in it are made
// with the application's style, which is that one in the program but not in every window.
void korCMBLIST::showPopup() {
    EstiloDosControles::Aplica(view()->parentWidget());
    EstiloDosControles::Aplica(view());
    QComboBox::showPopup();
}
