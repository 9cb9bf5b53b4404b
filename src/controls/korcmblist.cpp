#include "controls/korcmblist.h"

#include "controls/aparencia.h"

namespace {
QString Estilo() {
    using namespace Aparencia;
    return QStringLiteral(R"(
korCMBLIST {
    color: %1;
    background: %2;
    border: 1px solid %3;
    padding: 0px 2px;
}
korCMBLIST:disabled { color: %4; background: %5; }
korCMBLIST QAbstractItemView {
    color: %1;
    background: %2;
    selection-background-color: %3;
    selection-color: %2;
}
)")
        .arg(kTexto.name(), kFundoDeTexto.name(), kBorda.name(), kTextoDesligado.name(),
             kFaceDeBotao.name());
}
}  // namespace

korCMBLIST::korCMBLIST(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setFont(FonteDasJanelas());
    setStyleSheet(Estilo());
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
