#pragma once
// What the two number rows (integer and decimal) share: icon, text, the value followed by its unit and the
// right-hand arrow; OK starts editing and OK or ESC ends it, storing and sending what is shown; each knob step is
// stored and sent at once. How a knob step counts, what the digit keys do and how a value from outside is taken are
// the rows' own.

#include "zorvuiobject.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ZORV {

class AdjustRow : public ZorvUiObject {
    Q_OBJECT

public:
    AdjustRow(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item, unsigned char editing, unsigned char commit) override;
    void EscEntry(ENUM_MenuIndex item, unsigned char commit) override;
    void UpEntry(ENUM_MenuIndex item, unsigned char& speed) override;
    void DownEntry(ENUM_MenuIndex item, unsigned char& speed) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QPushButton* rightButton() const { return m_rightButton; }
    QString value() const { return m_value; }
    bool typing() const { return m_typing; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

protected:
    // One knob step of `speed` towards the maximum (down) or the minimum, stored and sent.
    virtual void knobStep(ENUM_MenuIndex item, unsigned char speed, bool down) = 0;
    void showValue();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    QPushButton* m_rightButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_icon;
    QString m_tag;
    QString m_iconEx;
    QString m_value;
    QString m_max;
    QString m_min;
    QString m_step;
    QString m_unit;
    bool m_enabled = true;
    bool m_typing = false; // a typed number is being built by the digit keys

private:
    void leaveEditing(ENUM_MenuIndex item, unsigned char commit);
};

} // namespace ZORV
