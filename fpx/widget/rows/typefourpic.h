#pragma once
// The picture-button row (control type 25): four custom picture slots side by side, each showing whether its
// picture is set; the knob moves a focus from slot to slot, and the focused slot is the chosen one.

#include "multipartrow.h"

#include <QList>

class QHBoxLayout;
class QLabel;
class QPixmap;

namespace ZORV {

class typefourpic : public MultiPartRow {
    Q_OBJECT

public:
    typefourpic(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);
    ~typefourpic() override;

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    void EnterEntry(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    const QList<QWidget*>& slotWidgets() const { return m_parts; }
    const QList<QLabel*>& pictureLabels() const { return m_pictures; }
    // Whether slot `k` (0 to 3) shows its "on" picture.
    bool slotShowsOn(int k) const;

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    void showSlotPictures();

    QWidget* m_slot[4] = {};
    QLabel* m_picture[4] = {};
    QList<QLabel*> m_pictures;
    QList<QPixmap*> m_offPictures;
    QList<QPixmap*> m_onPictures;
    QHBoxLayout* m_layout = nullptr;
    QString m_slotFlags;   // one character per slot: "1" its picture is set
    QString m_choice;
};

} // namespace ZORV
