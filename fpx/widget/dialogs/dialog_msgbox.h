#pragma once
// The one message box of the panel: a translated message with no, one or two buttons, driven by the knob, OK
// and ESC. exec() gives 1 for the confirming button, 0 for the refusing one and 2 for an end without either.

#include <QDialog>
#include <QString>

#include <cstdint>

namespace Ui {
class dialog_msgBox;
}

namespace ZORV {

// The buttons of a box (the dialog table keeps the number).
enum ENUM_MsgBoxBtnType : int32_t {
    MSGBOX_NO_BUTTON = 0,   // no button, no way out by keys: its owner ends it
    MSGBOX_CHECK = 1,       // "Check": OK and ESC both confirm
    MSGBOX_NO = 2,          // "No": OK and ESC both refuse
    MSGBOX_CHECK_ESC = 3,   // "Check": OK confirms, ESC ends without a choice
    MSGBOX_NO_YES = 4,      // "No" and "Yes"
    MSGBOX_AUTO_CLOSE = 5,  // no button; ends by itself after the auto-close time
};

} // namespace ZORV

class dialog_msgBox : public QDialog {
    Q_OBJECT

public:
    static constexpr int kX = 34;
    static constexpr int kY = 17;
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 206;

    dialog_msgBox(QWidget* parent, const QString& textKey, ZORV::ENUM_MsgBoxBtnType buttonType,
                  unsigned int autoCloseMs, const QString& secondText);
    ~dialog_msgBox() override;

    // For button type 5 first starts the auto-close timer.
    int exec() override;

    ZORV::ENUM_MsgBoxBtnType buttonType() const { return m_buttonType; }
    unsigned int autoCloseMs() const { return m_autoCloseMs; }
    // The message as shown: the translated text key followed by the second text.
    QString message() const;

public slots:
    void slot_CloseDialog();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void initBtns();
    void setDialogStyleSheet();
    void finishDialog();
    void ExitDialog();

    Ui::dialog_msgBox* ui;
    QString m_textKey;
    QString m_secondText;
    ZORV::ENUM_MsgBoxBtnType m_buttonType;
    unsigned int m_autoCloseMs;
};
