/*
 * Builds a window-modal message box in the constructor, runs it through exec() and ends it through
 * done(). The button type steers which buttons stay visible, which one has the focus first,
 * whether exec() starts a timer and what ESC means. OK takes its result from the focused button,
 * while ESC and the timer take theirs from the type.
 */
#include "dialog_msgbox.h"

#include "globaltimer.h"
#include "keypadevent.h"
#include "paraprocess.h"
#include "ui_dialog_msgbox.h"
#include "zorvobject.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace {

const QString kEnglishStyle = QStringLiteral(
    "*{font-family:\"arial\";font-size:18px;color:#b8b4cc;background-color:#031442;}QPushButton{background-color:"
    "rgba(0,0,0,0);color:#b8b4cc;border:1px solid #3939ad;border-radius:2px;outline:none}QPushButton:focus{"
    "background-color:#3939ad;color:#b8b4cc;border:none;border-radius:2px;outline:none}");

// translate() gives back the key itself when it finds no translation, so an unknown key is shown
// as it stands.
QString tr8(const QString& key) { return QCoreApplication::translate("MainWindow", key.toUtf8().constData()); }

bool withoutButtons(ZORV::ENUM_MsgBoxBtnType type)
{
    return type == ZORV::MSGBOX_NO_BUTTON || type == ZORV::MSGBOX_AUTO_CLOSE;
}

} // namespace

dialog_msgBox::dialog_msgBox(QWidget* parent, const QString& textKey, ZORV::ENUM_MsgBoxBtnType buttonType,
                             unsigned int autoCloseMs, const QString& secondText)
    : QDialog(parent), ui(new Ui::dialog_msgBox), m_textKey(textKey), m_secondText(secondText),
      m_buttonType(buttonType), m_autoCloseMs(autoCloseMs)
{
    ui->setupUi(this);
    if (withoutButtons(m_buttonType)) {
        // The label takes over the 40 pixels of the hidden button row: 176 high instead of 136.
        ui->lab_Info->setGeometry(10, 16, 230, 176);
        ui->horizontalLayoutWidget->hide();
    } else {
        ui->lab_Info->setGeometry(10, 16, 230, 136);
    }
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    // With these two attributes Qt does not clear the background first, so paintEvent() has to
    // fill the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(kX, kY, kWidth, kHeight);
    setDialogStyleSheet();
    initBtns();
}

dialog_msgBox::~dialog_msgBox() { delete ui; }

QString dialog_msgBox::message() const { return ui->lab_Info->text(); }

void dialog_msgBox::setDialogStyleSheet()
{
    ZORV::ST_ItemInfo english;
    if (auto* process = dynamic_cast<ZORV::ParaProcess*>(ZORV::ZorvObject::GetObjectFromPool(ZORV::ENUM_PARAPROCESS)))
        process->GetInfoFromIndex(ZORV::items::kLanguageEn, english);
    QString style = kEnglishStyle;
    // The replacement is case-sensitive and includes the quotes, so the pattern has to match the
    // font name in kEnglishStyle exactly, or the Latin font stays.
    if (english.Choice != ZORV::SELECTED)
        style.replace(QStringLiteral("\"arial\""), QStringLiteral("\"宋体\""));
    setStyleSheet(style);
}

void dialog_msgBox::initBtns()
{
    QString text = tr8(m_textKey);
    // A translation may hold \r\n as four spelled-out characters, which become a real line break
    // here. The second text is added afterwards and is neither translated nor converted.
    text.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    qDebug() << "str:" << text;
    ui->lab_Info->setText(text + m_secondText);
    switch (m_buttonType) {
    case ZORV::MSGBOX_CHECK:
    case ZORV::MSGBOX_CHECK_ESC:
        ui->btnYes->setText(tr8(QStringLiteral("Check")));
        ui->btnNo->hide();
        ui->btnYes->setFocus(Qt::OtherFocusReason);
        break;
    case ZORV::MSGBOX_NO:
        ui->btnNo->setText(tr8(QStringLiteral("No")));
        ui->btnYes->hide();
        ui->btnNo->setFocus(Qt::OtherFocusReason);
        break;
    case ZORV::MSGBOX_NO_YES:
        ui->btnYes->setText(tr8(QStringLiteral("Yes")));
        ui->btnNo->setText(tr8(QStringLiteral("No")));
        // No starts with the focus, so OK without a turn of the knob refuses with 0.
        ui->btnNo->setFocus(Qt::OtherFocusReason);
        break;
    case ZORV::MSGBOX_NO_BUTTON:
    case ZORV::MSGBOX_AUTO_CLOSE:
        ui->btnYes->hide();
        ui->btnNo->hide();
        break;
    default:
        break; // a type above 5 keeps the form's buttons
    }
}

int dialog_msgBox::exec()
{
    // The time runs from exec(), so a box opened with show() does not close itself. Because the
    // box is the timer's context object, the call is dropped if the box is destroyed first.
    if (m_buttonType == ZORV::MSGBOX_AUTO_CLOSE)
        QTimer::singleShot(static_cast<int>(m_autoCloseMs), this, &dialog_msgBox::slot_CloseDialog);
    return QDialog::exec();
}

void dialog_msgBox::slot_CloseDialog()
{
    qDebug() << "slot_CloseDialog:" << m_autoCloseMs;
    ExitDialog();
}

void dialog_msgBox::finishDialog()
{
    if (focusWidget() == ui->btnYes)
        done(1);
    else if (focusWidget() == ui->btnNo)
        done(0);
    else
        done(2);
}

void dialog_msgBox::ExitDialog()
{
    // MSGBOX_CHECK_ESC falls to the default and gives 2, where OK on its focused button gives 1.
    // An auto-close box also ends here with 2 when its timer fires.
    switch (m_buttonType) {
    case ZORV::MSGBOX_CHECK:
        done(1);
        break;
    case ZORV::MSGBOX_NO:
    case ZORV::MSGBOX_NO_YES:
        done(0);
        break;
    default:
        done(2);
        break;
    }
}

bool dialog_msgBox::event(QEvent* e)
{
    if (e == nullptr)
        return false;
    if (e->type() == KeypadEvent::kEventType) {
        const auto* key = static_cast<KeypadEvent*>(e);
        ZORV::GlobalTimer::getInstance()->ResetReturnToMain();
        // A press never acts, and a box without buttons ignores OK and ESC altogether.
        const bool acts = key->type() != ZORV::KEY_PRESS && !withoutButtons(m_buttonType);
        switch (key->key()) {
        case ZORV::KEY_KNOB_LEFT:
            focusNextPrevChild(false);
            break;
        case ZORV::KEY_KNOB_RIGHT:
            focusNextPrevChild(true);
            break;
        case ZORV::KEY_OK:
            if (acts)
                finishDialog();
            break;
        case ZORV::KEY_ESC:
            if (acts)
                ExitDialog();
            break;
        default:
            qDebug() << "dialog no this handle!";
            break;
        }
    }
    return QDialog::event(e);
}

void dialog_msgBox::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void dialog_msgBox::showEvent(QShowEvent* e)
{
    setAttribute(Qt::WA_Mapped);
    QDialog::showEvent(e);
}
