/*
 * Offers two language buttons, the English one focused at first, and ends with the number of the
 * button that has the focus when OK arrives. Knob events move the focus and do nothing else, so
 * the focus is the whole state of the choice.
 */
#include "dialog_languageselect.h"

#include "keypadevent.h"
#include "ui_dialog_languageselect.h"

#include <QDebug>

namespace {

const char* const kButtonStyle =
    "QPushButton:enabled{background-color:rgba(0, 0, 0, 0); font-size:18px; border:1px solid #3939ad; "
    "border-radius:4px;color:#b8b4cc; outline: none;}QPushButton:focus{background-color:#3939ad; border:none; "
    "outline: none;}";

} // namespace

dialog_languageSelect::dialog_languageSelect(QWidget* parent) : QDialog(parent), ui(new Ui::dialog_languageSelect)
{
    ui->setupUi(this);
    ui->btn_CH->setStyleSheet(QString::fromLatin1(kButtonStyle));
    ui->btn_EN->setStyleSheet(QString::fromLatin1(kButtonStyle));
    ui->btn_EN->setFocus();
}

dialog_languageSelect::~dialog_languageSelect() { delete ui; }

bool dialog_languageSelect::event(QEvent* e)
{
    if (e == nullptr)
        return false;
    if (e->type() == KeypadEvent::kEventType) {
        const auto* key = static_cast<KeypadEvent*>(e);
        switch (key->key()) {
        case ZORV::KEY_KNOB_RIGHT:
            focusNextPrevChild(true);
            break;
        case ZORV::KEY_KNOB_LEFT:
            focusNextPrevChild(false);
            break;
        case ZORV::KEY_OK:
            // OK counts for every event type except KEY_PRESS, so a press alone does not end the
            // dialog.
            if (key->type() == ZORV::KEY_PRESS)
                break;
            if (focusWidget() == ui->btn_CH)
                done(kChinese);
            else if (focusWidget() == ui->btn_EN)
                done(kEnglish);
            break;
        // ESC lands here too and is only logged, so it cannot end the dialog without a choice.
        default:
            qDebug() << "dialog no this handle!";
            break;
        }
    }
    return QDialog::event(e);
}
