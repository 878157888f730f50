#pragma once
// The small picture that pops up on the home screen when the panel is locked or unlocked: a padlock with
// "Locked" or "Unlocked" under it. The home window shows and closes it; it takes no input.

#include <QDialog>

namespace Ui {
class Lock;
}

class Lock : public QDialog {
    Q_OBJECT

public:
    static constexpr int kX = 90; // centred on the 320 x 240 screen
    static constexpr int kY = 71;
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 98;

    explicit Lock(QWidget* parent);
    ~Lock() override;

    // The text and the padlock of the state; true in every case.
    bool SetLockState(bool locked);
    // The image of `path` as the background of `widget`; false for a null widget or an image that does not load.
    bool SetBackGroundImg(QString path, QWidget* widget);

private:
    Ui::Lock* ui;
};
