#pragma once
// The apply row (control type 2): one centred push button that carries the item's text; OK runs the item's
// action. The one row kind whose look changes when the knob selects it: its button then has the focus.

#include "zorvuiobject.h"

class QHBoxLayout;
class QPushButton;
class QSpacerItem;

namespace ZORV {

class typeapply : public ZorvUiObject {
    Q_OBJECT

public:
    typeapply(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void ChangeStyleEntry(ENUM_MenuIndex item, unsigned char selected) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QPushButton* button() const { return m_button; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    QPushButton* m_button = nullptr;
    QSpacerItem* m_leftSpacer = nullptr;
    QSpacerItem* m_rightSpacer = nullptr;
    QHBoxLayout* m_layout = nullptr;
    int m_buttonWidth = 128;
    QString m_tag;
    bool m_enabled = true;
};

} // namespace ZORV
