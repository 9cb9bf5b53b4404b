#include "controls/kortext.h"

#include "controls/aparencia.h"

namespace {
// QLineEdit's own "no limit".
constexpr int kSemLimite = 32767;
}  // namespace

korTEXT::korTEXT(QWidget* parent) : QLineEdit(parent) {
    setFont(FonteDasJanelas());
    AplicaEstilo();
    // After the operator shortens a text longer than the limit, it may not grow back past it.
    connect(this, &QLineEdit::textEdited, this, [this] { AjustaLimite(text().size()); });
}

bool korTEXT::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

void korTEXT::setBackColor(quint32 corOle) {
    // A new style sheet is parsed and the box polished again: only for a colour that changes.
    if (corOle == corDeFundo_) return;
    corDeFundo_ = corOle;
    AplicaEstilo();
}

void korTEXT::setMaxLength(int caracteres) {
    limite_ = caracteres <= 0 ? 0 : caracteres;
    AjustaLimite(text().size());
}

void korTEXT::setText(const QString& texto) {
    AjustaLimite(texto.size());
    QLineEdit::setText(texto);
}

// QLineEdit cuts to its maxLength what the program puts in as well as what is typed: its limit is
// kept at the text's own length when that is longer, so the text stays whole and typing adds
// nothing to it.
void korTEXT::AjustaLimite(qsizetype tamanhoDoTexto) {
    QLineEdit::setMaxLength(
        limite_ <= 0 ? kSemLimite
                     : int(qMin<qsizetype>(qMax<qsizetype>(limite_, tamanhoDoTexto), kSemLimite)));
}

void korTEXT::SetFocus() { setFocus(Qt::OtherFocusReason); }

void korTEXT::AplicaEstilo() {
    setStyleSheet(QStringLiteral("korTEXT { color: %1; background: %2; border: 1px solid %3;"
                                 " padding: 0px 2px; }"
                                 " korTEXT:disabled { color: %4; }")
                      .arg(Aparencia::kTexto.name(), CorOle(corDeFundo_).name(),
                           Aparencia::kBorda.name(), Aparencia::kTextoDesligado.name()));
}
