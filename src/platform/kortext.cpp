#include "platform/kortext.h"

#include "platform/aparencia.h"

namespace {
// QLineEdit's own "no limit".
constexpr int kSemLimite = 32767;
}  // namespace

korTEXT::korTEXT(QWidget* parent) : QLineEdit(parent) {
    setFont(FonteDasJanelas());
    AplicaEstilo();
}

bool korTEXT::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

void korTEXT::setBackColor(quint32 corOle) {
    corDeFundo_ = corOle;
    AplicaEstilo();
}

int korTEXT::MaxLength() const { return maxLength() >= kSemLimite ? 0 : maxLength(); }

void korTEXT::setMaxLength(int caracteres) {
    QLineEdit::setMaxLength(caracteres <= 0 ? kSemLimite : caracteres);
}

void korTEXT::SetFocus() { setFocus(Qt::OtherFocusReason); }

void korTEXT::AplicaEstilo() {
    setStyleSheet(QStringLiteral("korTEXT { color: %1; background: %2; border: 1px solid %3;"
                                 " padding: 0px 2px; }"
                                 " korTEXT:disabled { color: %4; }")
                      .arg(Aparencia::kTexto.name(), CorOle(corDeFundo_).name(),
                           Aparencia::kBorda.name(), Aparencia::kTextoDesligado.name()));
}
