#pragma once
// The tip row (control type 17): a small icon and a wrapping explanatory text in its own font and colour per
// interface language. It reads no value and never shows the disabled look.

#include "zorvuiobject.h"

class QHBoxLayout;
class QLabel;

namespace ZORV {

class typetip : public ZorvUiObject {
    Q_OBJECT

public:
    typetip(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void ChangeStyleEntry(ENUM_MenuIndex item, unsigned char style) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    // The style sheet of the tip text in the interface language (logged as "English" or "Chinese").
    static QString languageStyleSheet();

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    // The tips of the 3D and reset pages: prompt icon, no gap before the text, tip font from the start.
    bool isPromptTip() const;

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_icon;
    QString m_tag;
};

} // namespace ZORV
