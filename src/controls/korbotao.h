#pragma once
// The control library's button. In a Designer form: a QPushButton promoted to korBOTAO, header
// "controls/korbotao.h".

#include <QPushButton>

class korBOTAO : public QPushButton {
    Q_OBJECT
    // The names the window translation and the windows reach the button by.
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)

public:
    explicit korBOTAO(QWidget* parent = nullptr);

    /// The button's label.
    QString Text() const { return text(); }
    /// The value last given to setEnabled (true at first), whatever the state of the window
    /// around the button: windows use it as a flag (the collection's cancel button).
    bool Enabled() const;

signals:
    /// The operator pressed the button (mouse or keyboard). Never comes while it is switched off.
    void Click();
};
