#pragma once
// The information row (control type 1): a text and a value (versions, the web site and the support contact, the
// colour sampling of an input), with an optional icon at the left and an optional picture after the value.

#include "zorvuiobject.h"

class QHBoxLayout;
class QLabel;

namespace ZORV {

class typeinformation : public ZorvUiObject {
    Q_OBJECT

public:
    typeinformation(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void ChangeStyleEntry(ENUM_MenuIndex item, unsigned char style) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* textLabel() const { return m_textLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* pictureLabel() const { return m_pictureLabel; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    QLabel* m_textLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_tag;
    QString m_value;
    QLabel* m_iconLabel = nullptr;
    QString m_icon;
    QLabel* m_pictureLabel = nullptr;
    QString m_picture;
    bool m_enabled = true;
};

} // namespace ZORV
