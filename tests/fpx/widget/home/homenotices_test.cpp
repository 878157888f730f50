// The video-controller home window's lock (by the user and by PC software), its return to the home screen when
// PC software takes control, and the notices it shows: upgrade, USB-disk backup and restore, calibration,
// synchronisation, factory reset and dialogs by key. Modal dialogs are answered in place of their event loops;
// one test lets them run their own loops, ended by reports that arrive meanwhile.

#include "screens.h"

#include "dialog_factory.h"
#include "dialog_lock.h"
#include "dialog_msgbox.h"
#include "modaldialog.h"

#include <QApplication>
#include <QTimer>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// Each test gets its own PanelWorld. The helpers below read the home window's state from outside:
// its lock dialog, the stored lock item and the message boxes still alive under it.
class HomeNotices : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        m_world.reset(new PanelWorld);
    }
    void TearDown() override
    {
        // The world goes first, while the base fixture is still up; left to the fixture's
        // destructor it would outlive FpxTest::TearDown().
        m_world.reset();
        FpxTest::TearDown();
    }

    MainWindow& home() { return *m_world->home; }
    // The dialog pointer is null until the window first needs the dialog, so it is tested before
    // the visibility.
    bool lockShown() { return home().lockDialog() != nullptr && home().lockDialog()->isVisible(); }
    QString lockText() { return home().lockDialog()->findChild<QLabel*>("labTip")->text(); }
    QString storedLock()
    {
        // Item 3232 keeps the lock as text, "1" locked and "0" unlocked. For a missing item
        // value() returns a default record and adds nothing to the store, so reading here cannot
        // hide a missing write.
        return m_world->store.records.value(static_cast<ENUM_MenuIndex>(3232)).strCurValue;
    }
    // findChildren() searches the whole tree below the window and also finds hidden boxes, so a
    // box that was closed but not deleted still counts.
    int boxesAlive() { return home().findChildren<dialog_msgBox*>().size(); }

    std::unique_ptr<PanelWorld> m_world;
};

// ---------------------------------------------------------------------------------------------------------------
// Lock by the user

TEST_F(HomeNotices, LockingShowsTheBadgeStoresTheLockAndShowsTheDialogForTwoSeconds)
{
    EXPECT_TRUE(home().SetLockState(MAINWINDOW_LOCK, true));
    EXPECT_TRUE(MainWindow::m_bLockFlag);
    EXPECT_FALSE(home().findChild<QLabel*>("labLock")->isHidden());
    EXPECT_EQ("1", storedLock());
    EXPECT_TRUE(lockShown());
    EXPECT_EQ("Locked", lockText());
    // Sound: its 2 s; the fault, a dialog that does not close by itself, stays.
    EXPECT_TRUE(waitFor([this] { return !lockShown(); }, 4000));

    EXPECT_TRUE(home().SetLockState(MAINWINDOW_UNLOCK, true));
    EXPECT_FALSE(MainWindow::m_bLockFlag);
    EXPECT_TRUE(home().findChild<QLabel*>("labLock")->isHidden());
    EXPECT_EQ("0", storedLock());
    EXPECT_EQ("Unlocked", lockText());
    EXPECT_TRUE(lockShown());
    EXPECT_TRUE(m_world->process.log.calls().filter("InitReadParaFrom20M").isEmpty()) << "a user lock reads nothing";
}

TEST_F(HomeNotices, TheLockDialogTakesNoInputSoTheHomeWindowKeepsTheKeys)
{
    // The home window is made active first, since the check is that it is still active once the
    // dialog shows. The wait below expects false: its condition is the unwanted change of focus,
    // so a pass takes the full 1000 ms.
    m_world->activate(&home());
    ASSERT_TRUE(home().SetLockState(MAINWINDOW_LOCK, true));
    ASSERT_TRUE(lockShown());
    // The window system would make a window it activates on showing active within a turn of the event loop.
    EXPECT_FALSE(waitFor([this] { return QApplication::activeWindow() != &home(); }, 1000));
    EXPECT_EQ(&home(), QApplication::activeWindow());
}

TEST_F(HomeNotices, UnlockingAnUnlockedPanelDoesNothingAndLockingSilentlyShowsNoDialog)
{
    // Unlocking when nothing is locked counts as success, but no dialog is made and the store is
    // not even read.
    EXPECT_TRUE(home().SetLockState(MAINWINDOW_UNLOCK, true));
    EXPECT_EQ(nullptr, home().lockDialog());
    EXPECT_TRUE(m_world->store.log.calls().isEmpty());
    EXPECT_TRUE(home().SetLockState(MAINWINDOW_LOCK, false));
    EXPECT_TRUE(MainWindow::m_bLockFlag);
    EXPECT_FALSE(lockShown());
    // The log runs from the start of the test, so the earlier unlock added nothing to it. Locking
    // reads the item first and then writes "1".
    EXPECT_EQ(QStringList({"GetMenuItem(3232)", "updataMenuItem(3232,1)"}), m_world->store.log.calls());
    LogCapture log;
    EXPECT_FALSE(home().SetLockState(ENUM_MainWindowLockState(2), true));
    EXPECT_TRUE(log.contains("LockState faild! lockState:"));
    EXPECT_TRUE(MainWindow::m_bLockFlag);
}

TEST_F(HomeNotices, WithoutTheLockItemInTheStoreNothingIsWrittenBack)
{
    m_world->store.records.remove(static_cast<ENUM_MenuIndex>(3232));
    EXPECT_TRUE(home().SetLockState(MAINWINDOW_LOCK, false));
    EXPECT_EQ(QStringList({"GetMenuItem(3232)"}), m_world->store.log.calls());
    EXPECT_FALSE(m_world->store.records.contains(static_cast<ENUM_MenuIndex>(3232)));
}

TEST_F(HomeNotices, TheFibreWindowLocksWithItsOwnDialog)
{
    // The lock flag is static and shared by the windows, while the dialog belongs to the window
    // that was asked, so the home window still has none.
    EXPECT_TRUE(m_world->fibre->SetLockState(MAINWINDOW_LOCK));
    EXPECT_TRUE(MainWindow::m_bLockFlag);
    EXPECT_FALSE(m_world->fibre->findChild<QLabel*>("labLock")->isHidden());
    EXPECT_TRUE(m_world->fibre->lockDialog()->isVisible());
    EXPECT_EQ(nullptr, home().lockDialog());
    // Locked again: the dialog again, the item stays "1".
    EXPECT_TRUE(m_world->fibre->SetLockState(MAINWINDOW_LOCK));
    EXPECT_EQ("1", storedLock());
    // The key handler turns the lock round: the panel is locked here, so it unlocks and writes
    // "0". It gets no event object, so it must not read one on this path.
    EXPECT_TRUE(m_world->fibre->keypadLockEvent(nullptr));
    EXPECT_FALSE(MainWindow::m_bLockFlag);
    EXPECT_EQ("0", storedLock());
}

// ---------------------------------------------------------------------------------------------------------------
// PC control

TEST_F(HomeNotices, PcTakeOverLeavesTheOpenPageAndLocksUntilItLetsGo)
{
    auto* page = m_world->pages.at(5).get();
    page->m_pparerentdirectory = &home();
    m_world->activate(page);
    MenuDirectory::m_currentLayer = 1;

    home().slot_ReturnToMainSoft(false);
    // The page is left by its own ESC before the layer LEDs are updated; the exact list also rules
    // out any further journal entry.
    EXPECT_EQ(QStringList({"page5.ESC", "page5.UpdateLayerLedStatus(255)"}), journal().calls());
    EXPECT_EQ(MenuDirectory::kNoLayer, MenuDirectory::m_currentLayer);
    EXPECT_EQ(QStringList({"0"}), m_world->visible());
    EXPECT_TRUE(MainWindow::m_bLockFlag);
    // m_bLockFlag says that the panel is locked, by whomever; lock_mode says that PC control holds
    // it. Letting go unlocks only while lock_mode is set, and then clears both.
    EXPECT_TRUE(MainWindow::lock_mode);
    EXPECT_TRUE(lockShown());

    home().slot_ReturnToMainSoft(true);
    EXPECT_FALSE(MainWindow::m_bLockFlag);
    EXPECT_FALSE(MainWindow::lock_mode);
    EXPECT_EQ("Unlocked", lockText());
    // The reports of the lock are watched from its start to the read at its end.
    EXPECT_EQ(QStringList({"WatchReportedValues()", "InitReadParaFrom20M()", "InitializeMainWindow()"}),
              m_world->process.log.calls().filter(QRegExp("^(Init|Watch)")));
}

TEST_F(HomeNotices, PcTakeOverOfAUserLockShowsNothingAndItsEndUnlocks)
{
    home().SetLockState(MAINWINDOW_LOCK, false);
    m_world->activate(&home());
    // The panel is locked already, so the take-over only marks the lock as the PC's and starts
    // watching the reports, with no dialog. Letting go then lifts the user's lock too.
    home().slot_ReturnToMainSoft(false);
    EXPECT_TRUE(MainWindow::lock_mode);
    EXPECT_FALSE(lockShown());
    EXPECT_EQ(1, m_world->process.log.calls().filter("WatchReportedValues").size());
    home().slot_ReturnToMainSoft(true);
    EXPECT_FALSE(MainWindow::m_bLockFlag);
    EXPECT_TRUE(lockShown());
}

TEST_F(HomeNotices, TheEndOfPcControlLeavesAUserLock)
{
    home().SetLockState(MAINWINDOW_LOCK, false);
    // No take-over came before, so lock_mode is false and the release leaves the user's lock
    // alone.
    home().slot_ReturnToMainSoft(true);
    EXPECT_TRUE(MainWindow::m_bLockFlag);
    EXPECT_FALSE(lockShown());
    // Unlocked by hand, PC control ending unlocks nothing either.
    home().SetLockState(MAINWINDOW_UNLOCK, false);
    home().slot_ReturnToMainSoft(true);
    EXPECT_FALSE(MainWindow::m_bLockFlag);
    EXPECT_EQ(nullptr, home().lockDialog()->isVisible() ? home().lockDialog() : nullptr);
}

TEST_F(HomeNotices, TheLockKeyEndsAPcLockAndReadsTheDeviceAgain)
{
    home().slot_ReturnToMainSoft(false);
    m_world->activate(&home());
    // A long press of key 18 on the home window ends the PC's lock much as its release does: both
    // flags fall and the device is read once.
    m_world->key(18, KEY_LONG_PRESS);
    EXPECT_FALSE(MainWindow::m_bLockFlag);
    EXPECT_FALSE(MainWindow::lock_mode);
    EXPECT_EQ(1, m_world->process.log.calls().filter("InitReadParaFrom20M").size());
}

TEST_F(HomeNotices, PcTakeOverClosesAnOpenDialog)
{
    QDialog dialog;
    dialog.resize(100, 100);
    m_world->activate(&dialog);
    home().slot_ReturnToMainSoft(false);
    // 2 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so code waiting on the dialog
    // can tell a forced close from a user's answer.
    EXPECT_EQ(2, dialog.result());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(home().isVisible());
    EXPECT_TRUE(MainWindow::m_bLockFlag);
}

TEST_F(HomeNotices, PcControlDuringTheProductionTestDoesNothing)
{
    Factory::m_cur_step = FACTORY_STEP_KEY_TEST;
    // With a change pending, this call would outside the production test send it to the cards and
    // clear the flag. Flag and message log both staying untouched show that the slot does nothing
    // here.
    MenuDirectory::bSetScreenBrightness = true;
    home().slot_ReturnToMainSoft(false);
    EXPECT_FALSE(MainWindow::m_bLockFlag);
    EXPECT_TRUE(MenuDirectory::bSetScreenBrightness);
    EXPECT_TRUE(m_world->proto.log.calls().isEmpty());
}

TEST_F(HomeNotices, AChangedBrightnessIsSavedToTheCardsOnceWhenPcControlComesOrGoes)
{
    MenuDirectory::bSetScreenBrightness = true;
    // The flag marks a change not saved yet. The first call sends one message and clears it; the
    // second finds it cleared, so the log stays at one entry.
    home().slot_ReturnToMainSoft(true);
    EXPECT_EQ(QStringList({"slot_ValueChanged(,1002)"}), m_world->proto.log.calls());
    EXPECT_FALSE(MenuDirectory::bSetScreenBrightness);
    home().slot_ReturnToMainSoft(true);
    EXPECT_EQ(1, m_world->proto.log.calls().size());
}

// ---------------------------------------------------------------------------------------------------------------
// Upgrade notices

TEST_F(HomeNotices, UpgradeReportsShowProgressErrorsAndTheEnd)
{
    DialogAnswers answers;
    // With report 0 the number is the progress in hundredths of a percent, cut to whole percent:
    // 1250 gives 12% and 2500 gives 25%. The values 25300, 25400 and 25500 lie above 10000, the
    // full 100%, and choose an error text instead.
    home().slot_update(0, 1250);
    home().slot_update(0, 2500);
    home().slot_update(0, 25400);
    home().slot_update(0, 25300);
    home().slot_update(0, 25500);
    home().slot_update(1, 0);
    home().slot_update(2, 0); // no such report
    EXPECT_EQ(QList<int>({3136, 3136, 3431, 3430, 3432, 3137}), answers.keys());
    EXPECT_EQ(QStringList({"UpdateStart 12%", "UpdateStart 25%", "UpdateErrNotComplete", "UpdateErrNotMatch",
                           "UpdateErrNotSupport", "UpdateEnd"}),
              answers.texts());
    EXPECT_EQ(1, answers.shown[2].buttonType);
    EXPECT_EQ(0, answers.shown[0].buttonType);
    EXPECT_EQ(0, boxesAlive());
}

TEST_F(HomeNotices, TwoHundredProgressReportsNeitherNestNorLeakBoxes)
{
    DialogAnswers answers;
    int reports = 0;
    int mostAlive = 0;
    // Each report arrives while the box of the one before is up, as the daemon link delivers them.
    answers.byKey[3136].during = [&](QDialog*) {
        mostAlive = std::max(mostAlive, boxesAlive());
        if (++reports < 200)
            home().slot_update(0, static_cast<unsigned short>(reports * 50));
        else
            home().slot_update(1, 0);
    };
    // This call shows box 0, the first 199 callbacks report 50 to 9950 and the 200th reports the
    // end, so 200 progress boxes and one end box make 201. shown[199] is therefore the last
    // progress box, 9950 / 100 = 99%.
    home().slot_update(0, 0);
    ASSERT_EQ(201, answers.shown.size());
    EXPECT_EQ(1, answers.maxDepth());
    EXPECT_EQ(1, mostAlive);
    EXPECT_EQ("UpdateStart 99%", answers.shown[199].text);
    EXPECT_EQ("UpdateEnd", answers.shown.last().text);
    EXPECT_EQ(0, boxesAlive());
}

TEST_F(HomeNotices, UpgradeBoxesRunTheirOwnLoopsAndGiveWayToTheNextReport)
{
    // Reports queued as the daemon link's thread queues them; each ends the box before it.
    for (int i = 1; i <= 20; ++i)
        QMetaObject::invokeMethod(&home(), "slot_update", Qt::QueuedConnection, Q_ARG(unsigned char, 0),
                                  Q_ARG(unsigned short, static_cast<unsigned short>(i * 500)));
    QMetaObject::invokeMethod(&home(), "slot_update", Qt::QueuedConnection, Q_ARG(unsigned char, 1),
                              Q_ARG(unsigned short, 0));
    int mostAlive = 0;
    int mostDepth = 0;
    QStringList seen;
    // The last box has no button: it is ended here once it shows.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        mostAlive = std::max(mostAlive, boxesAlive());
        mostDepth = std::max(mostDepth, ModalDialog::depth());
        for (dialog_msgBox* box : home().findChildren<dialog_msgBox*>()) {
            // Ticks that find the same text again add nothing. A box replaced between two ticks
            // may go unseen, so only the last entry is checked at the end.
            if (seen.isEmpty() || seen.last() != box->message())
                seen.append(box->message());
            if (box->message() == "UpdateEnd")
                box->done(2);
        }
    });
    watch.start(0);
    QTimer deadline;
    deadline.setSingleShot(true);
    // A way out if the end box never comes: it closes whatever is open, so that the call below can
    // return and the test fails instead of hanging.
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        for (dialog_msgBox* box : home().findChildren<dialog_msgBox*>())
            box->done(2);
    });
    deadline.start(10000);
    // Blocks in the box's own loop until the chain of boxes is over; the 21 queued reports and
    // both timers run inside it.
    home().slot_update(0, 0);
    EXPECT_TRUE(deadline.isActive()) << "the last box was ended by the watch, not by the deadline";
    EXPECT_EQ(1, mostAlive);
    EXPECT_EQ(1, mostDepth);
    EXPECT_EQ("UpdateEnd", seen.value(seen.size() - 1));
    EXPECT_EQ(0, boxesAlive());
}

TEST_F(HomeNotices, UpgradeReportsDuringTheProductionTestShowNothing)
{
    DialogAnswers answers;
    Factory::m_cur_step = FACTORY_STEP_SELF_TEST;
    home().slot_update(0, 100);
    EXPECT_TRUE(answers.shown.isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Backup, restore, calibration, synchronisation and the other notices

struct NoticeCase {
    const char* name;
    std::function<void(MainWindow&)> report;
    // keys and texts run in parallel, one entry for each dialog in the order shown; both empty
    // means that the report must show nothing.
    QList<int> keys;
    QStringList texts;
};

// The test framework finds this by argument type and prints the case by name in failures;
// otherwise it would dump the bytes of the struct.
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class Notice : public HomeNotices, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(Notice, ShowsItsDialogsInOrder)
{
    const NoticeCase& c = GetParam();
    DialogAnswers answers;
    c.report(home());
    EXPECT_EQ(c.keys, answers.keys());
    EXPECT_EQ(c.texts, answers.texts());
    EXPECT_EQ(0, m_world->process.findChildren<dialog_msgBox*>().size()) << "every box is deleted";
}

// A finished backup, restore or reset shows two dialogs one after the other. Of the
// synchronisation reports here, those with mode "4" show a box: state 0 for no signal, state 3 for
// a mismatch.
const NoticeCase kNoticeCases[] = {
    {"BackupRunning", [](MainWindow& w) { w.slot_softDeviceBackup(1); }, {3400}, {"BackupInProgress"}},
    {"BackupFinished", [](MainWindow& w) { w.slot_softDeviceBackup(2); }, {3401, 3402},
     {"BackupOver", "BackupSucceed"}},
    {"BackupFailed", [](MainWindow& w) { w.slot_softDeviceBackup(3); }, {3403}, {"BackupFaild"}},
    {"BackupReport7ShowsNothing", [](MainWindow& w) { w.slot_softDeviceBackup(7); }, {}, {}},
    {"RestoreRunning", [](MainWindow& w) { w.slot_softDeviceRestore(1); }, {3404}, {"BackupFileInLoading"}},
    {"RestoreFinished", [](MainWindow& w) { w.slot_softDeviceRestore(2); }, {3405, 3406},
     {"BackupFileInLoadOver", "BackupFileLoadSucceed"}},
    {"RestoreFailed", [](MainWindow& w) { w.slot_softDeviceRestore(3); }, {3407}, {"BackupFileLoadFaild"}},
    {"RestoreReport0ShowsNothing", [](MainWindow& w) { w.slot_softDeviceRestore(0); }, {}, {}},
    {"FactoryReset", [](MainWindow& w) { w.slot_FactoryRest(); }, {3130, 3131}, {"IsResting", "ResetSucceed"}},
    {"Waiting", [](MainWindow& w) { w.slot_CreateDialog(); }, {3104}, {"Waiting"}},
    {"PopupByKey", [](MainWindow& w) { w.slot_popup_window(3100); }, {3100}, {"LodeSucceed"}},
    {"PopupOfARowWithoutItsFlag", [](MainWindow& w) { w.slot_popup_window(1000); }, {}, {}},
    {"PopupOfAKeyWithoutRow", [](MainWindow& w) { w.slot_popup_window(7); }, {}, {}},
    {"CalibrationEndWithoutItsStart", [](MainWindow& w) { w.slot_soft_calibrate(0); }, {}, {}},
    {"CalibrationReport5", [](MainWindow& w) { w.slot_soft_calibrate(5); }, {}, {}},
    {"SyncWithoutSignal", [](MainWindow& w) { w.slot_SetSynModeState(0, "4"); }, {3117}, {"SyncNoSignalTip"}},
    {"SyncMismatch", [](MainWindow& w) { w.slot_SetSynModeState(3, "4"); }, {3118}, {"SyncMismatchTip"}},
    {"SyncOtherStatesShowNothing", [](MainWindow& w) { w.slot_SetSynModeState(0, "1"); }, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Notice, ::testing::ValuesIn(kNoticeCases),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST_F(HomeNotices, CalibrationShowsItsBoxUntilItsEndThenTheEndNotice)
{
    DialogAnswers answers;
    answers.byKey[3409].during = [this](QDialog*) {
        home().slot_soft_calibrate(1); // a second start while the box is up: nothing new
        home().slot_soft_calibrate(0); // the end deletes the box
    };
    // The start returns only after the box has gone. The callback ends the calibration while the
    // box is still up, so the box is deleted from inside its own run, the shared pointer is
    // cleared and the end notice 3410 follows.
    home().slot_soft_calibrate(1);
    EXPECT_EQ(QList<int>({3409, 3410}), answers.keys());
    EXPECT_EQ(nullptr, MainWindow::CalibratingDialog);
    EXPECT_EQ(0, m_world->process.findChildren<dialog_msgBox*>().size());
}

TEST_F(HomeNotices, CalibrationAndSyncShowNothingOnAFibreConverter)
{
    DialogAnswers answers;
    // Item 3210 holds the device's mode, "1" a fibre converter. Both reports below show a dialog
    // in the other tests, so the empty list is due to this item.
    m_world->setItem(3210, "1");
    home().slot_soft_calibrate(1);
    home().slot_SetSynModeState(0, "4");
    EXPECT_TRUE(answers.shown.isEmpty());
}

TEST_F(HomeNotices, ASecondSyncReportOfTheSameKindReplacesTheBoxOnceAndAStableReportClosesIt)
{
    DialogAnswers answers;
    int shown = 0;
    answers.byKey[3117].during = [&](QDialog*) {
        if (++shown == 1)
            home().slot_SetSynModeState(0, "4"); // replaces the box
        else if (shown == 2)
            home().slot_SetSynModeState(0, "4"); // the same kind again: nothing
    };
    answers.byKey[3117].result = 0; // neither box is confirmed
    // The first call shows box one; its callback reports again and box two replaces it; the
    // callback of box two reports a third time and is ignored. Hence two keys, and one box left
    // because neither was confirmed.
    home().slot_SetSynModeState(0, "4");
    EXPECT_EQ(QList<int>({3117, 3117}), answers.keys());
    EXPECT_EQ(1, home().findChildren<dialog_msgBox*>().size()) << "the box on the screen is held";
    home().slot_SetSynModeState(0, "2");
    EXPECT_EQ(0, home().findChildren<dialog_msgBox*>().size());
}

TEST_F(HomeNotices, AConfirmedSyncBoxIsLetGo)
{
    DialogAnswers answers;
    answers.byKey[3118].result = 1;
    home().slot_SetSynModeState(3, "4");
    EXPECT_EQ(0, home().findChildren<dialog_msgBox*>().size());
    // The confirmed box is no longer held, so the same report counts as new and shows a box again.
    home().slot_SetSynModeState(3, "4");
    EXPECT_EQ(QList<int>({3118, 3118}), answers.keys());
}

TEST_F(HomeNotices, DuringTheProductionTestOnlyTheResultDialogIsMade)
{
    DialogAnswers answers;
    Factory::m_cur_step = FACTORY_STEP_PORT_TEST;
    // 3100 shows a dialog in normal use, as the table above has it; here only 3411 passes.
    home().slot_popup_window(3100);
    home().slot_popup_window(3411);
    EXPECT_EQ(QList<int>({3411}), answers.keys());
}

} // namespace
