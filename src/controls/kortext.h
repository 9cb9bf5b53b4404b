#pragma once
// The control library's text box. In a Designer form: a QLineEdit promoted to korTEXT, header
// "controls/kortext.h".

#include <QLineEdit>
#include <QtGlobal>

class korTEXT : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)

public:
    explicit korTEXT(QWidget* parent = nullptr);

    /// The content.
    QString Text() const { return text(); }
    /// Puts `texto` in whole, whatever MaxLength says.
    void setText(const QString& texto);
    /// The value last given to setEnabled; false stops input.
    bool Enabled() const;

    /// The background as an OLE colour value (see CorOle); at first the system "window
    /// background" colour, 0x80000005.
    quint32 BackColor() const { return corDeFundo_; }
    void setBackColor(quint32 corOle);

    /// The most characters the operator can type into the box; 0 (or less) means no limit. As in
    /// a Windows text box, it limits typing only: a text the program puts in is kept whole, and
    /// the operator can then shorten it but not lengthen it.
    int MaxLength() const { return limite_; }
    void setMaxLength(int caracteres);

    /// Moves the keyboard focus into the box.
    void SetFocus();

private:
    void AjustaLimite(qsizetype tamanhoDoTexto);

    quint32 corDeFundo_ = 0x80000005u;
    int limite_ = 0;
};
