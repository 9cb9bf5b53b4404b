#pragma once
// The control library's drop-down list (choose only, no typing). In a Designer form: a QComboBox
// promoted to korCMBLIST, header "controls/korcmblist.h".

#include <QComboBox>
#include <QtGlobal>

class korCMBLIST : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(qint16 ListIndex READ ListIndex WRITE setListIndex)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)

public:
    explicit korCMBLIST(QWidget* parent = nullptr);

    /// Appends an entry. The selection stays as it was (none, in a new list); no Click.
    void AddItem(const QString& texto);
    /// The number of entries.
    int ListCount() const { return count(); }

    /// The 0-based position of the selected entry, -1 when none is selected.
    qint16 ListIndex() const { return static_cast<qint16>(currentIndex()); }
    /// Selects the entry at `posicao` (-1: none). Raises Click when the selection changes. A
    /// position outside -1 to ListCount() - 1 is refused: nothing changes, no Click.
    void setListIndex(qint16 posicao);

    bool Enabled() const;

    /// Opens the list, in the control library's colours.
    void showPopup() override;

signals:
    /// The selection changed, chosen by the operator or set through setListIndex.
    void Click();

private:
    bool adicionando_ = false;
};
