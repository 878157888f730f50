// The video-controller home window's reactions to the system: the panel lock and its dialog, the return to the
// home screen when PC configuration software takes control, and the notices other components ask it to show.

#include "dialog_factory.h"
#include "dialog_lock.h"
#include "dialog_msgbox.h"
#include "keypadevent.h"
#include "mainwindow.h"
#include "menuanalysis.h"
#include "menudirectory.h"
#include "modaldialog.h"
#include "paraprocess.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QTimer>

namespace {

using namespace ZORV;

// Upgrade reports: progress in hundredths of a percent, or one of three error codes.
constexpr unsigned short kUpdateErrNotMatch = 25300;
constexpr unsigned short kUpdateErrNotComplete = 25400;
constexpr unsigned short kUpdateErrNotSupport = 25500;

// USB-disk backup and restore reports: 1 running, 2 finished, 3 failed; the dialogs of each, in order.
const QList<int> kBackupDialogs[] = {
    {dialogs::kBackupRunning}, {dialogs::kBackupOver, dialogs::kBackupSucceeded}, {dialogs::kBackupFailed}};
const QList<int> kRestoreDialogs[] = {
    {dialogs::kRestoreRunning}, {dialogs::kRestoreOver, dialogs::kRestoreSucceeded}, {dialogs::kRestoreFailed}};

} // namespace

bool MainWindow::SetLockState(ENUM_MainWindowLockState state, bool showDialog)
{
    return applyLockState(state, showDialog, this, ui->labLock, m_pLockDialog, [this] { slot_cancelLockDialog(); });
}

bool MainWindow::applyLockState(ENUM_MainWindowLockState state, bool showDialog, QWidget* window, QLabel* lockLabel,
                                Lock*& dialog, const std::function<void()>& closeDialog)
{
    qDebug() << "SetLockState Start!!!";
    if (state == MAINWINDOW_LOCK) {
        if (dialog == nullptr)
            dialog = new Lock(window);
        lockLabel->show();
        dialog->SetLockState(true);
        m_bLockFlag = true;
    } else if (state == MAINWINDOW_UNLOCK) {
        if (!m_bLockFlag)
            return true;
        if (dialog == nullptr)
            dialog = new Lock(window);
        lockLabel->hide();
        dialog->SetLockState(false);
        m_bLockFlag = false;
        if (lock_mode) {
            // PC software may have changed the device while the panel was locked.
            lock_mode = false;
            if (ParaProcess* process = paraProcess()) {
                process->InitReadParaFrom20M();
                process->InitializeMainWindow();
            }
        }
    } else {
        qDebug() << "LockState faild! lockState:" << state;
        return false;
    }
    if (auto* store = dynamic_cast<MenuAnalysis*>(GetObjectFromPool(ENUM_MENUANALYSIS))) {
        ST_ItemInfo record;
        // Only a record the store holds is written back: a default one would be stored under the lock item.
        if (store->GetMenuItem(items::kPanelLock, record)) {
            record.strCurValue = state == MAINWINDOW_LOCK ? QStringLiteral("1") : QStringLiteral("0");
            store->updataMenuItem(items::kPanelLock, record);
        }
    }
    if (showDialog) {
        dialog->show();
        QTimer::singleShot(kLockDialogMs, window, closeDialog);
    }
    qDebug() << "SetLockState End!!!";
    return true;
}

void MainWindow::slot_cancelLockDialog()
{
    if (m_pLockDialog != nullptr)
        m_pLockDialog->close();
}

void MainWindow::saveBrightnessToCards()
{
    if (!MenuDirectory::bSetScreenBrightness)
        return;
    CallProtocol(QString(), items::kSaveToReceivingCards);
    MenuDirectory::bSetScreenBrightness = false;
}

void MainWindow::returnFromPage(QWidget* active)
{
    qDebug() << "slot_ReturnToMain start!!!!!!";
    if (auto* dialog = qobject_cast<QDialog*>(active)) {
        qDebug() << "now in pDialog";
        dialog->done(2);
    } else if (auto* page = dynamic_cast<MenuDirectory*>(active)) {
        KeypadEvent esc(KEY_RELEASE, KEY_ESC, 1, false);
        page->keypadEScEvent(&esc);
        MenuDirectory::m_currentLayer = MenuDirectory::kNoLayer;
        page->UpdateLayerLedStatus(MenuDirectory::kNoLayer);
        QWidget* now = QApplication::activeWindow();
        if (now != nullptr && now != this)
            now->hide();
    }
    qDebug() << "slot_ReturnToMain end!!!!!!";
    show();
}

// The lock is PC control's: its end reads the flash area again, which must not take back what the reports of the
// lock brought.
void MainWindow::takePcLock()
{
    lock_mode = true;
    if (ParaProcess* process = paraProcess())
        process->WatchReportedValues();
}

void MainWindow::slot_ReturnToMainSoft(bool mode)
{
    if (GetObjectFromPool(ENUM_MAIN_MENU) != nullptr && Factory::m_cur_step != FACTORY_STEP_NONE)
        return;
    if (m_bLockFlag) {
        if (mode && lock_mode)
            SetLockState(MAINWINDOW_UNLOCK, true);
        else if (!mode)
            takePcLock(); // a lock the user made now also ends when PC control ends
    } else if (!mode) {
        QWidget* active = QApplication::activeWindow();
        if (active != this)
            returnFromPage(active);
        SetLockState(MAINWINDOW_LOCK, true);
        takePcLock();
    }
    saveBrightnessToCards();
}

void MainWindow::showDialogByKey(int key)
{
    ParaProcess* process = paraProcess();
    if (process == nullptr)
        return;
    dialog_msgBox* box = process->CreateDialog(static_cast<ENUM_MenuIndex>(key), QString());
    if (box == nullptr)
        return;
    ModalDialog::exec(box, key);
    delete box;
}

void MainWindow::slot_update(unsigned char mode, unsigned short cnt)
{
    if (GetObjectFromPool(ENUM_MAIN_MENU) == nullptr || Factory::m_cur_step != FACTORY_STEP_NONE)
        return;
    qDebug() << "slot_update == " << mode << " " << cnt;
    int key = 0;
    QString extra;
    if (mode == 0) {
        switch (cnt) {
        case kUpdateErrNotMatch:
            key = dialogs::kUpdateNotMatching;
            break;
        case kUpdateErrNotComplete:
            key = dialogs::kUpdateNotComplete;
            break;
        case kUpdateErrNotSupport:
            key = dialogs::kUpdateNotSupported;
            break;
        default:
            key = dialogs::kUpdateStart;
            extra = QStringLiteral(" ") + QString::number(cnt / 100) + QStringLiteral("%");
            break;
        }
    } else if (mode == 1) {
        key = dialogs::kUpdateEnd;
    } else {
        return;
    }
    const ST_DialogInfo info = g_dialogConfig.value(static_cast<ENUM_MenuIndex>(key));
    if (!info.flag || info.type != 2)
        return;
    m_updateKey = key;
    m_updateText = extra;
    m_updatePending = true;
    if (m_updateBox != nullptr) {
        // The box on the screen gives way; the run below it shows this report when its exec returns, so that
        // the reports of an upgrade never stack up boxes and event loops.
        m_updateBox->done(2);
        return;
    }
    runUpdateNotices();
}

void MainWindow::runUpdateNotices()
{
    while (m_updatePending) {
        m_updatePending = false;
        const int key = m_updateKey;
        const ST_DialogInfo info = g_dialogConfig.value(static_cast<ENUM_MenuIndex>(key));
        auto* box = new dialog_msgBox(this, info.text, static_cast<ENUM_MsgBoxBtnType>(info.buttonType),
                                      static_cast<unsigned int>(info.timeout), m_updateText);
        m_updateBox = box;
        ModalDialog::exec(box, key);
        m_updateBox = nullptr;
        delete box;
    }
}

void MainWindow::slot_softDeviceBackup(unsigned char type)
{
    if (type < 1 || type > 3)
        return;
    const QList<int>& keys = kBackupDialogs[type - 1];
    for (int i = 0; i < keys.size(); ++i) {
        if (i + 1 == keys.size())
            qDebug() << "qDialog->exex()";
        showDialogByKey(keys[i]);
    }
}

void MainWindow::slot_softDeviceRestore(unsigned char type)
{
    if (type < 1 || type > 3)
        return;
    for (int key : kRestoreDialogs[type - 1])
        showDialogByKey(key);
}

void MainWindow::slot_soft_calibrate(unsigned char type)
{
    if (item(items::kWorkingMode) == QLatin1String("1"))
        return;
    ParaProcess* process = paraProcess();
    if (type == 1) {
        if (CalibratingDialog != nullptr || process == nullptr)
            return;
        dialog_msgBox* box = process->CreateDialog(dialogs::kCalibrating, QString());
        CalibratingDialog = box;
        if (box == nullptr)
            return;
        ModalDialog::exec(box, dialogs::kCalibrating);
        // The end of the calibration deletes the box (which ends its exec) and lets go of it.
        if (CalibratingDialog == box) {
            delete box;
            CalibratingDialog = nullptr;
        }
    } else if (type == 0) {
        if (CalibratingDialog == nullptr)
            return;
        delete CalibratingDialog;
        CalibratingDialog = nullptr;
        showDialogByKey(dialogs::kCalibrationEnded);
        if (CalibratingDialog != nullptr) {
            delete CalibratingDialog;
            CalibratingDialog = nullptr;
        }
    }
}

void MainWindow::slot_SetSynModeState(signed char stable, QString state)
{
    if (item(items::kWorkingMode) == QLatin1String("1"))
        return;
    if (state == QLatin1String("4")) {
        const int key = stable == 3 ? dialogs::kSyncMismatch : dialogs::kSyncNoSignal;
        m_synDialogMode = key == dialogs::kSyncMismatch ? 0 : 1;
        if (m_pSynDialog != nullptr) {
            if (m_synDialogModeOld == m_synDialogMode)
                return;
            m_synDialogModeOld = m_synDialogMode;
            // Deleting the box ends its exec.
            QDialog* old = m_pSynDialog;
            m_pSynDialog = nullptr;
            delete old;
        }
        const ST_DialogInfo info = g_dialogConfig.value(static_cast<ENUM_MenuIndex>(key));
        // A row that is no message box gives a box nobody could close: none is shown.
        if (info.type != 2)
            return;
        auto* box = new dialog_msgBox(this, info.text, static_cast<ENUM_MsgBoxBtnType>(info.buttonType),
                                      static_cast<unsigned int>(info.timeout), QString());
        m_pSynDialog = box;
        const int result = ModalDialog::exec(box, key);
        if (result == 1 && m_pSynDialog == box) {
            m_pSynDialog = nullptr;
            delete box;
        }
    } else if (state == QLatin1String("2") || state == QLatin1String("3")) {
        QDialog* old = m_pSynDialog;
        m_pSynDialog = nullptr;
        delete old;
    }
}

void MainWindow::slot_FactoryRest()
{
    showDialogByKey(dialogs::kResetting);
    showDialogByKey(dialogs::kResetDone);
}

void MainWindow::slot_CreateDialog() { showDialogByKey(dialogs::kWaiting); }

void MainWindow::slot_popup_window(unsigned int index) { showDialogByKey(static_cast<int>(index)); }
