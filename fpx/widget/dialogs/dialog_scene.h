#pragma once
// The choice of one of four scene operations, tiles side by side, with the knob, OK and ESC. Shielded entries
// are greyed and skipped by the knob. exec() gives the chosen entry 1 to 4, or 0 after ESC.

#include <QDialog>
#include <QList>
#include <QString>

namespace Ui {
class Dialog_scene;
}

class QLabel;

class Dialog_scene : public QDialog {
    Q_OBJECT

public:
    static constexpr int kEntries = 4;
    static constexpr int kX = 17;
    static constexpr int kY = 25;
    static constexpr int kWidth = 286;
    static constexpr int kHeight = 190;

    // `shieldList` names the shielded entries joined by "."; a start entry outside 1 to 4 starts on 1.
    Dialog_scene(QWidget* parent, const QString& title, const QString& image1, const QString& name1,
                 const QString& image2, const QString& name2, const QString& image3, const QString& name3,
                 const QString& image4, const QString& name4, QString shieldList, unsigned char startEntry);
    ~Dialog_scene() override;

    void keypadRotateLeftEvent(signed char step);
    void keypadRotateRightEvent(signed char step);
    void setCurrentFocus();
    void setDialogStyleSheet();

    int currentEntry() const { return m_currentEntry; }
    QLabel* tile(int entry) const;
    QLabel* nameLabel(int entry) const;
    QLabel* imageLabel(int entry) const;
    QLabel* titleLabel() const;

protected:
    bool event(QEvent* e) override;

private:
    bool englishChosen() const;
    // Moves by `step` (8-bit arithmetic; past an end to the far end), then on by one over shielded entries.
    void rotate(signed char step, bool right);

    Ui::Dialog_scene* ui;
    signed char m_currentEntry = 0;
    bool m_enabled[kEntries] = {true, true, true, true};
    QList<QString> m_shieldList;
};
