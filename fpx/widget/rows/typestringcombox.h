#pragma once
// The text option row (control type 3): the item's name, the label of its current option and a drop-down arrow.
// OK opens the string option pop-up over the page; the knob moves its highlight; OK again commits the highlighted
// option through the parameter processor and closes it; ESC closes it and changes nothing.

#include "zorvuiobject.h"

#include <QPointer>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ZORV {

class stringcomboxtable;

class typestringcombox : public ZorvUiObject {
    Q_OBJECT

public:
    typestringcombox(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    bool CurrentItemEnabled() override;
    void EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char editing, unsigned char unused) override;
    void UpdateALLUI(ENUM_MenuIndex item) override;
    void EscEntry(ENUM_MenuIndex item) override;
    void UpEntry(ENUM_MenuIndex item) override;
    void DownEntry(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* tagLabel() const { return m_tagLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QPushButton* arrowButton() const { return m_arrowButton; }
    stringcomboxtable* popup() const;
    QString value() const { return m_value; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    void open(ENUM_MenuIndex item, QWidget* page);
    void commit(ENUM_MenuIndex item);
    void closePopup();
    void showOption();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_tagLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    QPushButton* m_arrowButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_icon;
    QString m_tag;
    QString m_value;
    QString m_iconEx;
    bool m_enabled = true;
    QMap<QString, QString> m_params;
    QMap<QString, QString> m_params1;
    bool m_reversed = false;
    QPointer<stringcomboxtable> m_popup; // the open pop-up; null while closed, and once its page is gone
    ENUM_ObjectIndex m_objectIndex;
};

} // namespace ZORV
