#pragma once
// The decimal adjust row (control type 7): as the integer row, but the knob works in single precision and shows
// as many decimals as the item's `Step` has, and the digit keys do nothing.

#include "zorvuiobject.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ZORV {

class typefloatadjust : public ZorvUiObject {
    Q_OBJECT

public:
    typefloatadjust(ENUM_MenuIndex item, ENUM_ObjectIndex object);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item, unsigned char editing, unsigned char commit) override;
    void EscEntry(ENUM_MenuIndex item, unsigned char commit) override;
    void UpEntry(ENUM_MenuIndex item, unsigned char& speed) override;
    void DownEntry(ENUM_MenuIndex item, unsigned char& speed) override;
    void NumberEntry(ENUM_MenuIndex item, unsigned char digit) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QString value() const { return m_value; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    void leaveEditing(ENUM_MenuIndex item, unsigned char commit);
    void knobStep(ENUM_MenuIndex item, unsigned char speed, bool down);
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
    bool m_typing = false; // never set: the decimal row takes no digits
};

} // namespace ZORV
