#include "platform/korcmblist.h"

#include "platform/aparencia.h"

namespace {
const char* const kEstilo = R"(
korCMBLIST {
    color: rgb(85, 84, 102);
    background: rgb(255, 255, 255);
    border: 1px solid rgb(139, 164, 194);
    padding: 0px 2px;
}
korCMBLIST:disabled { color: rgb(150, 150, 162); background: rgb(228, 231, 236); }
korCMBLIST QAbstractItemView {
    color: rgb(85, 84, 102);
    background: rgb(255, 255, 255);
    selection-background-color: rgb(139, 164, 194);
    selection-color: rgb(255, 255, 255);
}
)";
}  // namespace

korCMBLIST::korCMBLIST(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setFont(FonteDasJanelas());
    setStyleSheet(QString::fromLatin1(kEstilo));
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
