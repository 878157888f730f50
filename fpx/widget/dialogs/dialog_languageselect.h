#pragma once
// The first-start choice of the panel language, driven by the knob and OK only: exec() gives 0 for Chinese and
// 1 for English.

#include <QDialog>

namespace Ui {
class dialog_languageSelect;
}

class dialog_languageSelect : public QDialog {
    Q_OBJECT

public:
    static constexpr int kChinese = 0;
    static constexpr int kEnglish = 1;

    explicit dialog_languageSelect(QWidget* parent = nullptr);
    ~dialog_languageSelect() override;

protected:
    bool event(QEvent* e) override;

private:
    Ui::dialog_languageSelect* ui;
};
