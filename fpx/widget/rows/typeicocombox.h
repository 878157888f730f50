#pragma once
// The icon option row (control type 4): the item's name and its current option as a small picture with a
// drop-down arrow. OK opens the icon option pop-up; the knob moves its highlight; OK commits; ESC closes it. The
// routing way and the three test-pattern items are live: the device follows the highlight while it moves.

#include "zorvuiobject.h"

#include <QPointer>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ZORV {

class icocomboxtable;

class typeicocombox : public ZorvUiObject {
    Q_OBJECT

public:
    typeicocombox(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char editing, unsigned char unused) override;
    void EscEntry(ENUM_MenuIndex item) override;
    void UpEntry(ENUM_MenuIndex item) override;
    void DownEntry(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* tagLabel() const { return m_tagLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QPushButton* arrowButton() const { return m_arrowButton; }
    icocomboxtable* popup() const;
    QString value() const { return m_value; }
    QString lastValue() const { return m_lastValue; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    void move(ENUM_MenuIndex item, bool down);
    void write(ENUM_MenuIndex item);
    void showPicture();
    void closePopup();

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
    QMap<QString, QString> m_params; // option value to its picture
    QMap<QString, QString> m_params1;
    QPointer<icocomboxtable> m_popup; // the open pop-up; null while closed, and once its page is gone
    ENUM_ObjectIndex m_objectIndex;
    QString m_lastValue; // the value at the last refresh or commit
};

} // namespace ZORV
