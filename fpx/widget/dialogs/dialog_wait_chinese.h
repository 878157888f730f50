#pragma once
// The full-screen "please wait" notice in one language, shown for one second after the first-start language
// choice.

#include <QDialog>

namespace Ui {
class Dialog_Wait_Chinese;
}

class Dialog_Wait_Chinese : public QDialog {
    Q_OBJECT

public:
    static constexpr int kShowMs = 1000;

    explicit Dialog_Wait_Chinese(QWidget* parent = nullptr);
    ~Dialog_Wait_Chinese() override;

    // Returns 2 by itself, kShowMs after the call.
    int exec() override;

public slots:
    void slot_CloseDialog();

private:
    Ui::Dialog_Wait_Chinese* ui;
};
