#include "controls/kortext.h"

#include "controls/aparencia.h"
#include "controls/estilodoscontroles.h"

namespace {
// QLineEdit's own "no limit".
constexpr int kSemLimite = 32767;
}  // namespace

korTEXT::korTEXT(QWidget* parent) : QLineEdit(parent) {
    setFont(FonteDasJanelas());
    EstiloDosControles::Aplica(this);
    // After the operator shortens a text longer than the limit, it may not grow back past it.
    connect(this, &QLineEdit::textEdited, this, [this] { AjustaLimite(text().size()); });
}

bool korTEXT::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

void korTEXT::setBackColor(quint32 corOle) {
    if (corOle == corDeFundo_) return;
    corDeFundo_ = corOle;
    update();  // the controls' style paints the box in it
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
