#pragma once
// The picture-button row (control type 25): four custom picture slots side by side, each showing whether its
// picture is set; the knob moves a focus from slot to slot, and the focused slot is the chosen one.

#include "zorvuiobject.h"

#include <QList>

class QHBoxLayout;
class QLabel;
class QPixmap;

namespace ZORV {

class typefourpic : public ZorvUiObject {
    Q_OBJECT

public:
    typefourpic(ENUM_MenuIndex item, ENUM_ObjectIndex object);
    ~typefourpic() override;

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();
    // Gives slot `part` (1 to 4) the keyboard focus and answers 1; any other part clears every focus, answers 0.
    unsigned int setfocus(unsigned int part);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void UpEntry(ENUM_MenuIndex item, unsigned char& uKeySpeed, bool edge) override;
    void DownEntry(ENUM_MenuIndex item, unsigned char& uKeySpeed, bool edge) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    const QList<QWidget*>& slotWidgets() const { return m_slots; }
    const QList<QLabel*>& pictureLabels() const { return m_pictures; }
    int currentItem() const { return m_currentItem; }
    // Whether slot `k` (0 to 3) shows its "on" picture.
    bool slotShowsOn(int k) const;

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    void showSlotPictures();

    QWidget* m_slot[4] = {};
    QLabel* m_picture[4] = {};
    QList<QWidget*> m_slots;
    QList<QLabel*> m_pictures;
    QList<QPixmap*> m_offPictures;
    QList<QPixmap*> m_onPictures;
    QHBoxLayout* m_layout = nullptr;
    int m_currentItem = 0; // the inner focus and the chosen slot: 0 none, 1 to 4
    QString m_slotFlags;   // one character per slot: "1" its picture is set
    QString m_choice;
};

} // namespace ZORV
