#pragma once
// The two-option row (control type 24) of an input hot-backup pair: the primary input at the left (greyed, never
// focused), the backup arrow in the middle, and the backup choice at the right, which opens the string option
// pop-up. One knob step enters the right part and the next leaves it.

#include "zorvuiobject.h"

#include <QPointer>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ZORV {

class stringcomboxtable;

class typetwostringcombox : public ZorvUiObject {
    Q_OBJECT

public:
    typetwostringcombox(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();
    void setTypeStyleSheet();
    // Part 1 focuses the left frame, part 2 the right one (answer 1); any other part clears both (answer 0).
    unsigned int setfocus(unsigned int part);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char commit, unsigned char unused) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void UpdateALLUI(ENUM_MenuIndex item) override;
    void setTwoArrow(bool available) override;
    void EscEntry(ENUM_MenuIndex item) override;
    void UpEntry(ENUM_MenuIndex item) override;
    void UpEntry(ENUM_MenuIndex item, unsigned char& uKeySpeed, bool edge) override;
    void DownEntry(ENUM_MenuIndex item) override;
    void DownEntry(ENUM_MenuIndex item, unsigned char& uKeySpeed, bool edge) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;
    void SetRightTextEnable(bool enabled) override;

    QPushButton* leftFrame() const { return m_leftFrame; }
    QPushButton* rightFrame() const { return m_rightFrame; }
    QLabel* arrowLabel() const { return m_arrowLabel; }
    QLabel* leftLabel() const { return m_leftLabel; }
    QLabel* rightLabel() const { return m_rightLabel; }
    QPushButton* leftDropDown() const { return m_leftDropDown; }
    QPushButton* rightDropDown() const { return m_rightDropDown; }
    stringcomboxtable* popup() const;
    int currentItem() const { return m_currentItem; }
    QString value() const { return m_value; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    void showArrow(const char* path);
    void showLabels();
    void closePopup();

    QPushButton* m_leftFrame = nullptr;
    QLabel* m_arrowLabel = nullptr;
    QLabel* m_leftLabel = nullptr;
    QPushButton* m_leftDropDown = nullptr;
    QLabel* m_rightLabel = nullptr;
    QPushButton* m_rightDropDown = nullptr;
    QPushButton* m_rightFrame = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_value;
    QMap<QString, QString> m_params;
    QMap<QString, QString> m_params1;
    int m_currentItem = 0; // the inner focus: 0 none, 2 the right part
    QString m_tag;
    bool m_enabled = true;
    QPointer<stringcomboxtable> m_popup; // the open pop-up; null while closed, and once its page is gone
    ENUM_ObjectIndex m_objectIndex;
};

} // namespace ZORV
