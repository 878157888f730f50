#pragma once
// The IPv4 address row (control type 6): one address as four octet fields between dots. OK starts editing and
// then moves from octet to octet; the knob steps the current octet by one; the digit keys type it; ESC leaves
// editing. Every OK and knob step writes the whole address; typed digits are written by the next OK, knob step or
// ESC. Each octet is checked on its own; address, mask and gateway together are checked when they are applied.

#include "zorvuiobject.h"

#include <QRegExp>

class QHBoxLayout;
class QLabel;

namespace ZORV {

class typeipadjust : public ZorvUiObject {
    Q_OBJECT

public:
    typeipadjust(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();
    void initIpItem();
    // The four octet texts as they stand, joined by ".".
    QString getIpText() const;
    // Shows an address; one that fails the whole-address check shows as "127.0.0.1".
    void setIpText(const QString& text);
    bool isTextValid(const QString& text) const;
    bool isIpVaild(const QString& text, bool first) const;
    void modifyIpAddress(bool up);
    void modifyIpAddress(signed char digit, bool back);
    // Enables or disables the four octets only; the row itself is never disabled.
    void setEnabled(bool on);
    void setTypeStyleSheet();
    void setItemEdit(int octet);
    void setModifyStatus(bool on);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void EscEntry(ENUM_MenuIndex item, unsigned char flag) override;
    void UpEntry(ENUM_MenuIndex item, unsigned char& speed) override;
    void DownEntry(ENUM_MenuIndex item, unsigned char& speed) override;
    void NumberEntry(ENUM_MenuIndex item, unsigned char digit) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* rightIconLabel() const { return m_rightIconLabel; }
    QLabel* octetLabel(int k) const { return m_octets[k]; }
    QHBoxLayout* octetLayout() const { return m_octetLayout; }
    int currentOctet() const { return m_currentOctet; }
    bool editing() const { return m_editing != 0; }
    bool typing() const { return m_typing; }
    QString addressText() const { return m_address; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The address item's fix-up before it is written: octets 2 to 4 may not be all 255 or all 0.
    void fixUpAddress();
    void write(ENUM_MenuIndex item);

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_rightIconLabel = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_tag;
    QString m_icon;
    QString m_address; // the stored value when read, then the address as the row last formed it
    QString m_iconEx;
    bool m_enabled = true;
    bool m_typing = false; // digits typed into the current octet and not yet written
    QLabel* m_octets[4] = {};
    QRegExp m_firstOctetPattern;
    QRegExp m_octetPattern;
    QHBoxLayout* m_octetLayout = nullptr;
    int32_t m_currentOctet = 0;
    int32_t m_editing = 0;
};

} // namespace ZORV
