/*
 * A styled line edit whose length limit is judged by a validator against two fields it shares with
 * the box: the limit and the size of the current text, which textChanged keeps up to date.
 */
#include "platform/kortext.h"

#include <QValidator>

#include "platform/aparencia.h"

namespace {

// QLineEdit's maxLength would cut what the program puts in too (setText): the limit is checked
// on the operator's edits instead, which are the only ones a validator sees.
class LimiteDeDigitacao : public QValidator {
public:
    LimiteDeDigitacao(const int& limite, const qsizetype& tamanhoAceito, QObject* dono)
        : QValidator(dono), limite_(limite), tamanhoAceito_(tamanhoAceito) {}

    State validate(QString& texto, int&) const override {
        const bool cabe = limite_ <= 0 || texto.size() <= limite_;
        // Text already past the limit may shrink or keep its size: with limit 5 and 8 characters
        // present, 7 is Acceptable and 9 Invalid.
        return cabe || texto.size() <= tamanhoAceito_ ? Acceptable : Invalid;
    }

private:
    // References, so a later setMaxLength takes effect without a new validator.
    const int& limite_;
    const qsizetype& tamanhoAceito_;
};

}  // namespace

korTEXT::korTEXT(QWidget* parent) : QLineEdit(parent) {
    setFont(FonteDasJanelas());
    AplicaEstilo();
    setValidator(new LimiteDeDigitacao(limite_, tamanhoAceito_, this));
    // Runs for setText too, so a longer text put in by the program becomes the new accepted size.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& texto) { tamanhoAceito_ = texto.size(); });
}

bool korTEXT::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

void korTEXT::setBackColor(quint32 corOle) {
    corDeFundo_ = corOle;
    AplicaEstilo();
}

// Zero or less means no limit; text already present is not cut.
void korTEXT::setMaxLength(int caracteres) { limite_ = caracteres <= 0 ? 0 : caracteres; }

void korTEXT::SetFocus() { setFocus(Qt::OtherFocusReason); }

void korTEXT::AplicaEstilo() {
    setStyleSheet(QStringLiteral("korTEXT { color: %1; background: %2; border: 1px solid %3;"
                                 " padding: 0px 2px; }"
                                 " korTEXT:disabled { color: %4; }")
                      .arg(Aparencia::kTexto.name(), CorOle(corDeFundo_).name(),
                           Aparencia::kBorda.name(), Aparencia::kTextoDesligado.name()));
}
