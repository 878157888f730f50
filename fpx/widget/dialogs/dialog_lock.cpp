#include "dialog_lock.h"

#include "backgroundpicture.h"
#include "paraprocess.h"
#include "transport.h"
#include "ui_dialog_lock.h"

#include <QCoreApplication>
#include <QDebug>

#include <memory>
#include <new>

namespace {

const QString kBackground = QStringLiteral(":/resource/image/mainWindow/dialog_lock_bg.png");
const QString kLockedImage = QStringLiteral(":/resource/image/mainWindow/dialog_lock_on.png");
const QString kUnlockedImage = QStringLiteral(":/resource/image/mainWindow/dialog_lock_off.png");
const QString kEnglishStyle = QStringLiteral(
    "*{font-family: \"Arial\";font-size: 16px;color: #b8b4cc;background-color:rgba(0,0,0,0);}");
const QString kChineseStyle = QStringLiteral(
    "*{font-family: \"宋体\";font-size: 16px;color: #b8b4cc;background-color:rgba(0,0,0,0);}");

} // namespace

Lock::Lock(QWidget* parent) : QDialog(parent), ui(new Ui::Lock)
{
    ui->setupUi(this);
    // It takes no input: shown over the home window, it leaves the keys of its two seconds to that window. A
    // tool-tip window is one that the window systems (the framebuffer's and the host's offscreen one too) show
    // without making it the active window.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(kX, kY, kWidth, kHeight);
    SetBackGroundImg(kBackground, this);

    std::unique_ptr<ZORV::transport> tran(new (std::nothrow) ZORV::transport(ZORV::ENUM_TRANSPORT));
    if (tran == nullptr) {
        qDebug() << "transport init fail!";
        return;
    }
    ZORV::ST_ItemInfo english;
    if (auto* process = dynamic_cast<ZORV::ParaProcess*>(tran->GetObjectFromPoolFromTran(ZORV::ENUM_PARAPROCESS)))
        process->GetInfoFromIndex(ZORV::items::kLanguageEn, english);
    ui->labTip->setStyleSheet(english.Choice == ZORV::SELECTED ? kEnglishStyle : kChineseStyle);
}

Lock::~Lock() { delete ui; }

bool Lock::SetLockState(bool locked)
{
    ui->labTip->setText(QCoreApplication::translate("MainWindow", locked ? "Locked" : "Unlocked"));
    ui->labTip->repaint();
    if (!SetBackGroundImg(locked ? kLockedImage : kUnlockedImage, ui->labPic))
        qDebug() << "lock Image set faild!";
    return true;
}

bool Lock::SetBackGroundImg(QString path, QWidget* widget) { return ZORV::setBackgroundPicture(path, widget); }
