// The dialogs of the panel, each run with its own event loop and driven by the panel keys as the key driver
// posts them: the message box for every button type, the scene-operation choice with shielded entries, the
// first-start language choice and the wait notices; and the idle return, which leaves open dialogs alone.

#include "screens.h"

#include "dialog_factory.h"
#include "dialog_languageselect.h"
#include "dialog_msgbox.h"
#include "dialog_scene.h"
#include "dialog_wait_chinese.h"
#include "dialog_wait_english.h"
#include "globaltimer.h"
#include "menuconfig.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QTranslator>

#include <ostream>
#include <vector>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// One panel key event as runWithKeys posts it. For the knob codes 32 and 33 the `speed` byte
// carries the number of steps, so knob(true, 3) is {33, KEY_PRESS, 3}; the buttons here use 1.
struct Key {
    unsigned char code;
    KEY_TYPE type;
    unsigned char speed;
};

// The cases below end a dialog with a release or a long press of OK, or with a release of Esc. The
// plain presses are here to prove that they end nothing.
const Key kOkRelease {34, KEY_RELEASE, 1};
const Key kOkPress {34, KEY_PRESS, 1};
const Key kOkLong {34, KEY_LONG_PRESS, 1};
const Key kEscRelease {35, KEY_RELEASE, 1};
const Key kEscPress {35, KEY_PRESS, 1};
// The knob, unlike the buttons, acts on its press event: one kLeft or kRight is one step.
const Key kLeft {32, KEY_PRESS, 1};
const Key kRight {33, KEY_PRESS, 1};

// Posts the keys to the dialog once its loop runs, and ends it with -1 after them when they did not; the dialog
// is the active window, where the key driver would post them.
int runWithKeys(QDialog& dialog, const std::vector<Key>& keys)
{
    // Posted before the loop exists: the events wait in the queue until exec() runs and arrive in
    // this order. They are heap objects because the queue owns and deletes a posted event. The
    // last argument is true only for a long press.
    for (const Key& k : keys)
        QCoreApplication::postEvent(&dialog, new KeypadEvent(k.type, k.code, k.speed, k.type == KEY_LONG_PRESS));
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Posted after the keys: they have all been handled when this runs.
        QCoreApplication::postEvent(&dialog, new QEvent(QEvent::User));
    });
    // Ends the dialog when the marker event arrives. -1 is outside the results the dialogs give
    // themselves (0 to 4 in the cases here), so it can only mean that no key ended the dialog.
    // Without it a box that ignores its keys would keep exec() running and the test would hang.
    struct Ender : QObject {
        QDialog* d;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::User)
                d->done(-1);
            // Nothing is swallowed: the keys go on to the dialog's own handler, which is what the
            // tests examine.
            return false;
        }
    } ender;
    // Set before the filter is installed, because the filter uses it as soon as the marker comes.
    ender.d = &dialog;
    dialog.installEventFilter(&ender);
    const int result = dialog.exec();
    // The callers read the dialog after this returns, while `ender` ends here; the filter comes
    // off first.
    dialog.removeEventFilter(&ender);
    return result;
}

// Gives each test a fresh panel with an idle time of 60 s and an idle timer that points at this
// panel's home window. The tests change item 1058 when they need another time.
class Dialogs : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        // Built after the base fixture is up and, in TearDown, destroyed before it goes down.
        m_world.reset(new PanelWorld);
        m_world->setItem(1058, "60");
        // The timer is one shared object that outlives the panel of a test, so it has to be given
        // the new home window each time. One test below also moves it to another window.
        GlobalTimer::getInstance()->Initialize(m_world->home.get());
    }
    void TearDown() override
    {
        m_world.reset();
        FpxTest::TearDown();
    }
    std::unique_ptr<PanelWorld> m_world;
};

// ---------------------------------------------------------------------------------------------------------------
// Message box

struct BoxCase {
    const char* name;
    // Kept as an int and cast where it is used, so that the table can also hold 6, which is above
    // the types with a behaviour of their own.
    int buttonType;
    std::vector<Key> keys;
    int result; // -1: the keys did not end the box
};

// GoogleTest finds this by argument type and prints the case name in a failure; without it the
// struct would be dumped as bytes. It must stay in the namespace of the type.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// Joins the panel of Dialogs with a table row, so each row runs on its own new panel.
class MessageBox : public Dialogs, public ::testing::WithParamInterface<BoxCase> {};

// The box answers 1 for yes or check, 0 for no and 2 for an end without a choice; -1 comes from
// runWithKeys. The time of 0 ms matters only to the auto-closing type.
TEST_P(MessageBox, EndsAsItsButtonsSay)
{
    const BoxCase& c = GetParam();
    dialog_msgBox box(m_world->home.get(), "BackupOver", ENUM_MsgBoxBtnType(c.buttonType), 0, QString());
    EXPECT_EQ(c.result, runWithKeys(box, c.keys));
}

// With type 4 the focus starts on No and there are two buttons, so a step either way reaches Yes:
// {kLeft, OK} gives 1, while {kRight, kRight, OK} is back on No and gives 0. Esc gives 0 even
// after a step to Yes, so it does not take the focused button.
const BoxCase kBoxCases[] = {
    {"NoButtonsIgnoresOkEscAndTheKnob", 0, {kOkRelease, kOkLong, kEscRelease, kLeft, kRight}, -1},
    {"CheckConfirmsWithOk", 1, {kOkRelease}, 1},
    {"CheckConfirmsWithEscToo", 1, {kEscRelease}, 1},
    {"CheckConfirmsWithALongOk", 1, {kOkLong}, 1},
    {"APressEndsNothing", 1, {kOkPress, kEscPress}, -1},
    {"NoRefusesWithOk", 2, {kOkRelease}, 0},
    {"NoRefusesWithEsc", 2, {kEscRelease}, 0},
    {"CheckWithEscOutEndsWithoutAChoice", 3, {kEscRelease}, 2},
    {"CheckWithEscOutConfirmsWithOk", 3, {kOkRelease}, 1},
    {"NoYesStartsOnNo", 4, {kOkRelease}, 0},
    {"NoYesOneStepRightIsYes", 4, {kRight, kOkRelease}, 1},
    {"NoYesOneStepLeftIsYesToo", 4, {kLeft, kOkRelease}, 1},
    {"NoYesTwoStepsAreNoAgain", 4, {kRight, kRight, kOkRelease}, 0},
    {"NoYesEscRefuses", 4, {kRight, kEscRelease}, 0},
    {"AutoCloseIgnoresTheKeys", 5, {kOkRelease, kEscRelease}, 2}, // then closes by itself at once (0 ms)
    {"ATypeAbove5KeepsBothFormButtonsWithoutFocus", 6, {kEscRelease}, 2},
    {"ATypeAbove5EndsWithoutAChoiceOnOk", 6, {kOkRelease}, 2},
};

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBox, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// Checks the box as built, without showing it or running its loop. The children are found by
// object name, so renaming one in the form leaves a null pointer here.
TEST_F(Dialogs, MessageBoxLayoutByButtonType)
{
    // What one button type should look like. An empty `yes` or `no` stands for a hidden button,
    // not for a button without text.
    struct Look {
        int type;
        QRect info;
        bool buttons;
        const char* yes;
        const char* no;
    };
    // The text area is 176 high without buttons and 136 with them: the button row takes 40 pixels
    // from it. Type 6 shows both buttons with Chinese texts although no translator is installed.
    const Look looks[] = {
        {0, QRect(10, 16, 230, 176), false, "", ""}, {1, QRect(10, 16, 230, 136), true, "Check", ""},
        {2, QRect(10, 16, 230, 136), true, "", "No"}, {4, QRect(10, 16, 230, 136), true, "Yes", "No"},
        {5, QRect(10, 16, 230, 176), false, "", ""}, {6, QRect(10, 16, 230, 136), true, "是", "否"},
    };
    for (const Look& l : looks) {
        dialog_msgBox box(nullptr, "BackupOver", ENUM_MsgBoxBtnType(l.type), 2000, QString());
        auto* yes = box.findChild<QPushButton*>("btnYes");
        auto* no = box.findChild<QPushButton*>("btnNo");
        EXPECT_EQ(l.info, box.findChild<QLabel*>("lab_Info")->geometry()) << l.type;
        // isHidden() tells an explicit hide. isVisible() would be false for every child here,
        // because the box itself is never shown.
        EXPECT_EQ(l.buttons, !box.findChild<QWidget*>("horizontalLayoutWidget")->isHidden()) << l.type;
        EXPECT_EQ(l.yes, yes->isHidden() ? QString() : yes->text()) << l.type;
        EXPECT_EQ(l.no, no->isHidden() ? QString() : no->text()) << l.type;
        EXPECT_EQ(QRect(34, 17, 250, 206), box.geometry());
        EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(Qt::WindowModal, box.windowModality());
    }
}

// The first text is a key that is looked up in the translation; the second is appended as it
// stands, so "UpdateStart" and " 45%" give the Chinese text followed by " 45%".
TEST_F(Dialogs, MessageBoxTextIsTranslatedWithTheSecondTextAfterIt)
{
    QTranslator translator;
    // A failed load leaves the test here, before anything is installed in the application.
    ASSERT_TRUE(translator.load(QStringLiteral(FPX_QM_DIR "/fpx_ZH.qm")));
    QCoreApplication::installTranslator(&translator);
    dialog_msgBox box(nullptr, "UpdateStart", MSGBOX_NO_BUTTON, 0, " 45%");
    EXPECT_EQ(QString::fromUtf8("正在升级 45%"), box.message());
    dialog_msgBox yes(nullptr, "IfResetAll", MSGBOX_NO_YES, 0, QString());
    EXPECT_EQ(QString::fromUtf8("是"), yes.findChild<QPushButton*>("btnYes")->text());
    // Removed so that the boxes below are built without a translation and show what becomes of the
    // raw text.
    QCoreApplication::removeTranslator(&translator);

    // The text holds backslash, r, backslash, n as four characters, as a table row would; the
    // message must hold a real carriage return and line feed in their place.
    dialog_msgBox twoLines(nullptr, "first\\r\\nsecond", MSGBOX_CHECK, 0, "!");
    EXPECT_EQ("first\r\nsecond!", twoLines.message());
    // A key without a translation is shown itself.
    dialog_msgBox unknown(nullptr, "NoSuchKey", MSGBOX_CHECK, 0, QString());
    EXPECT_EQ("NoSuchKey", unknown.message());
}

// A box whose text has no translation shows its key ("IFSaveIPReset") to the person at the panel.
TEST(DialogTexts, EveryBoxOfTheDialogTableHasATextInBothLanguages)
{
    // Both files are loaded in turn and asked directly; the translator is not installed, so the
    // test needs no panel and leaves the application as it was.
    for (const char* language : {"EN", "ZH"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString(FPX_QM_DIR "/fpx_%1.qm").arg(language))) << language;
        QStringList missing;
        // A text made only of letters, digits and underscores counts as a key that needs a
        // translation. One space or dot is enough to make it a text of its own.
        static const QRegularExpression isKey(QStringLiteral("^[A-Za-z0-9_]+$"));
        for (auto it = g_dialogConfig.cbegin(); it != g_dialogConfig.cend(); ++it) {
            // A row that holds its text itself ("Please wait...") shows it as it stands.
            if (!isKey.match(it->text).hasMatch())
                continue;
            // Kept in a variable because constData() points into it during the lookup.
            const QByteArray key = it->text.toUtf8();
            // An empty result means that the file has no entry under the context "MainWindow"; the
            // context is part of the lookup, so the same key under another one does not count. A
            // key that several rows share is listed once.
            if (translator.translate("MainWindow", key.constData()).isEmpty() && !missing.contains(it->text))
                missing << it->text;
        }
        // Checked after the whole table, so that one run names every missing key of the language.
        EXPECT_TRUE(missing.isEmpty()) << language << ": " << missing.join(QStringLiteral(", ")).toStdString();
    }
}

// The language is switched between the two boxes, so each must pick its style when it is built.
// Only the start of the sheet is compared, which leaves the later rules free to change.
TEST_F(Dialogs, MessageBoxStyleFollowsTheLanguage)
{
    m_world->setEnglish(true);
    dialog_msgBox english(nullptr, "BackupOver", MSGBOX_CHECK, 0, QString());
    EXPECT_TRUE(english.styleSheet().startsWith("*{font-family:\"arial\";font-size:18px;color:#b8b4cc;"));
    m_world->setEnglish(false);
    dialog_msgBox chinese(nullptr, "BackupOver", MSGBOX_CHECK, 0, QString());
    EXPECT_TRUE(chinese.styleSheet().startsWith("*{font-family:\"宋体\";font-size:18px;"));
    EXPECT_TRUE(chinese.styleSheet().contains("QPushButton:focus{background-color:#3939ad;"));
}

TEST_F(Dialogs, AnAutoClosingBoxEndsByItselfAfterItsTime)
{
    dialog_msgBox box(nullptr, "BackupOver", MSGBOX_AUTO_CLOSE, 300, QString());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(2, box.exec());
    // 10 ms below the 300 asked for, as a timer may fire slightly early. There is no upper limit,
    // so a loaded machine does not fail the test.
    EXPECT_GE(clock.elapsed(), 290);
}

// The item is changed after the timer was started with 60 s, so an interval of 45000 shows that
// the key made the timer read the item again. The second value, 90, differs from both earlier
// ones, so the scene dialog cannot pass on what the message box left. Only the restart matters;
// the results of the loops are dropped.
TEST_F(Dialogs, EveryKeyOfADialogRestartsTheIdleTime)
{
    dialog_msgBox box(nullptr, "BackupOver", MSGBOX_NO_BUTTON, 0, QString());
    m_world->setItem(1058, "45");
    runWithKeys(box, {kLeft});
    EXPECT_EQ(45000, GlobalTimer::getInstance()->interval());
    Dialog_scene scene(nullptr, "Scene1", "", "Save", "", "Load", "", "Clear", "", "CopyTo", "", 1);
    m_world->setItem(1058, "90");
    runWithKeys(scene, {kRight});
    EXPECT_EQ(90000, GlobalTimer::getInstance()->interval());
}

// ---------------------------------------------------------------------------------------------------------------
// Scene choice

struct SceneCase {
    const char* name;
    // The numbers of the entries that cannot be chosen, with dots between them: "2.3.4" leaves
    // only entry 1. Empty elements, numbers outside 1 to 4 and other text shield nothing.
    const char* shield;
    // The entry focused at first, 1 to 4; 0 and 9 in the table both fall back to 1.
    unsigned char start;
    std::vector<Key> keys;
    int focusAfterKeys; // the entry focused when the keys are through (the last key may end the dialog)
    // The number of the entry taken, 0 for Esc, or -1 when the keys did not end the dialog.
    int result;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class SceneChoice : public Dialogs, public ::testing::WithParamInterface<SceneCase> {};

// The direction is in the key code and the step is a count. It passes through a signed char, so it
// must fit in -128 to 127; a step of -1 would travel as the byte 255.
Key knob(bool right, int step) { return Key {static_cast<unsigned char>(right ? 33 : 32), KEY_PRESS,
                                             static_cast<unsigned char>(static_cast<signed char>(step))}; }

TEST_P(SceneChoice, TheKnobMovesOverEnabledEntriesAndOkTakesOne)
{
    const SceneCase& c = GetParam();
    Dialog_scene dialog(nullptr, "Scene1", ":/resource/image/sceneSetting/save.png", "Save",
                        ":/resource/image/sceneSetting/load.png", "Load", ":/resource/image/sceneSetting/delete.png",
                        "Clear", ":/resource/image/sceneSetting/copy.png", "CopyTo", c.shield, c.start);
    EXPECT_EQ(c.result, runWithKeys(dialog, c.keys));
    EXPECT_EQ(c.focusAfterKeys, dialog.currentEntry());
    // The entry number and the keyboard focus are separate states and must agree. focusWidget()
    // still names the focused child of the dialog after its loop has ended.
    EXPECT_EQ(dialog.tile(c.focusAfterKeys), dialog.focusWidget());
}

// A step past either end stops at the entry there instead of counting on round: from 3, three
// steps right give 1 and not 2; from 2, three steps left give 4. Shielded entries are passed over:
// with "3" shielded, right from 2 gives 4. The shield bars only the knob, so a shielded start
// entry is still taken by OK.
const SceneCase kSceneCases[] = {
    {"AnEmptySceneOffersOnlySave", "2.3.4", 1, {kRight, kLeft, knob(true, 3), kOkRelease}, 1, 1},
    {"EscLeavesWithoutAChoice", "2.3.4", 1, {kEscRelease}, 1, 0},
    {"ASavedSceneStartsOnLoad", "", 2, {kOkRelease}, 2, 2},
    {"RightWrapsToTheFirst", "", 2, {kRight, kRight, kRight}, 1, -1},
    {"LeftFromTheFirstGoesToTheLast", "", 1, {kLeft}, 4, -1},
    {"ABigStepRightPastTheEndLandsOnTheFirst", "", 3, {knob(true, 3)}, 1, -1},
    {"ABigStepLeftPastTheStartLandsOnTheLast", "", 2, {knob(false, 3)}, 4, -1},
    {"AShieldedEntryIsSkippedOnwards", "3", 2, {kRight, kOkRelease}, 4, 4},
    {"AShieldedEntryIsSkippedBackwards", "3", 4, {kLeft, kOkLong}, 2, 2},
    {"AShieldedStartEntryIsStillTaken", "2", 2, {kOkRelease}, 2, 2},
    {"AStartOutsideTheEntriesStartsOnTheFirst", "", 9, {kOkRelease}, 1, 1},
    {"AStartOf0StartsOnTheFirst", "", 0, {kOkRelease}, 1, 1},
    {"OtherShieldElementsShieldNothing", "5..0.x", 1, {kRight, kOkRelease}, 2, 2},
    {"EveryEntryShieldedKeepsTheKnobWhereItIs", "1.2.3.4", 1, {kRight, kLeft, kOkRelease}, 1, 1},
    {"APressOfOkOrEscEndsNothing", "", 1, {kOkPress, kEscPress}, 1, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneChoice, ::testing::ValuesIn(kSceneCases),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

TEST_F(Dialogs, SceneChoiceShowsTitleNamesImagesAndGreysShieldedNames)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(FPX_QM_DIR "/fpx_EN.qm")));
    QCoreApplication::installTranslator(&translator);
    // The language and the translator are both set before the dialog is built: the one picks font
    // and layout, the other supplies the texts.
    m_world->setEnglish(true);
    Dialog_scene dialog(nullptr, "Scene1", ":/resource/image/sceneSetting/save.png", "Save",
                        ":/resource/image/sceneSetting/load.png", "Load", ":/resource/image/sceneSetting/delete.png",
                        "Clear", ":/resource/image/sceneSetting/copy.png", "CopyTo", "2.4", 1);
    // The labels already hold their translated texts, so the checks below do not need the
    // translator any more.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ("Copy to", dialog.nameLabel(4)->text());
    EXPECT_TRUE(dialog.nameLabel(4)->wordWrap());
    EXPECT_EQ("Save", dialog.nameLabel(1)->text());
    EXPECT_EQ("sceneSetting/delete.png", pixmapOf(dialog.imageLabel(3)));
    // The tile itself has no text; the name stands in a label of its own.
    EXPECT_EQ("", dialog.tile(1)->text());
    EXPECT_EQ(false, dialog.nameLabel(2)->property("useEnable").toBool());
    // An invalid value means that the property was never set: an entry that is not shielded
    // carries no `useEnable` at all, rather than one that is true.
    EXPECT_FALSE(dialog.nameLabel(3)->property("useEnable").isValid());
    EXPECT_EQ(QRect(17, 25, 286, 190), dialog.geometry());
    EXPECT_TRUE(dialog.styleSheet().startsWith("*{font-family:\"Arial\";font-size:20px;"));
    EXPECT_NE(nullptr, dialog.findChild<QLabel*>("labBg"));

    m_world->setEnglish(false);
    Dialog_scene chinese(nullptr, "Scene1", "", "Save", "", "Load", "", "Clear", "", "CopyTo", "", 1);
    EXPECT_EQ(Qt::AlignTop, chinese.nameLabel(4)->alignment());
    EXPECT_TRUE(chinese.styleSheet().contains("宋体"));
}

// ---------------------------------------------------------------------------------------------------------------
// Language choice and wait notices

struct LanguageCase {
    const char* name;
    std::vector<Key> keys;
    // 1 for English, 0 for Chinese, or -1 when the keys did not end the dialog.
    int result;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageChoice : public Dialogs, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, IsLeftOnlyWithOk)
{
    dialog_languageSelect dialog(nullptr);
    EXPECT_EQ(GetParam().result, runWithKeys(dialog, GetParam().keys));
}

// There are two choices and English is focused first, so one step either way is Chinese and two
// steps are English again. Esc has no effect, neither pressed nor released: a language has to be
// chosen.
const LanguageCase kLanguageCases[] = {
    {"OkAtOnceIsEnglish", {kOkPress, kOkRelease}, 1},
    {"OneStepRightIsChinese", {kRight, kOkRelease}, 0},
    {"OneStepLeftIsChinese", {kLeft, kOkRelease}, 0},
    {"TwoStepsAreEnglishAgain", {kLeft, kLeft, kOkLong}, 1},
    {"EscDoesNothing", {kEscRelease, kEscPress}, -1},
    {"APressOfOkDoesNothing", {kRight, kOkPress}, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageChoice, ::testing::ValuesIn(kLanguageCases),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST_F(Dialogs, TheLanguageChoiceLogsKeysItHasNoUseFor)
{
    dialog_languageSelect dialog(nullptr);
    // Starts after the dialog is built, so only what the keys cause is counted: one line for the
    // Esc release and one for key 5.
    LogCapture log;
    runWithKeys(dialog, {kEscRelease, {5, KEY_RELEASE, 1}});
    EXPECT_EQ(2, log.count("dialog no this handle!"));
    EXPECT_EQ("选择语言/Select Language", dialog.findChild<QLabel*>("label")->text());
    EXPECT_EQ(QRect(37, 142, 110, 32), dialog.findChild<QPushButton*>("btn_CH")->geometry());
}

TEST_F(Dialogs, TheWaitNoticesCloseThemselvesAfterASecond)
{
    Dialog_Wait_English english(nullptr);
    Dialog_Wait_Chinese chinese(nullptr);
    EXPECT_EQ("Please wait...", english.findChild<QLabel*>("label")->text());
    EXPECT_EQ("请稍等...", chinese.findChild<QLabel*>("label")->text());
    // Both notices are built before the first one runs. The second can still last its full second
    // only if its time starts when it is opened and not when it is built.
    for (QDialog* notice : {static_cast<QDialog*>(&english), static_cast<QDialog*>(&chinese)}) {
        QElapsedTimer clock;
        clock.start();
        // A key changes nothing: the notice takes none.
        QCoreApplication::postEvent(notice, new KeypadEvent(KEY_RELEASE, 34, 1, false));
        EXPECT_EQ(2, notice->exec());
        // Sound: its second, never early; the fault, a notice the key closed, ends at once.
        EXPECT_GE(clock.elapsed(), 990);
        // Sound: its second (1013 ms at a load of 30); a notice still open after 10 s was kept open by
        // something other than its own timer.
        EXPECT_LT(clock.elapsed(), 10000);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Idle return

class IdleReturn : public Dialogs {};

// Runs the whole way with the real timer: the item gives 1 s, the timer fires, the open page gets
// its ESC and then its layer LED update, and the home window comes up.
TEST_F(IdleReturn, AnUntouchedPageGoesBackAndTheHomeWindowComes)
{
    m_world->setItem(1058, "1"); // a short idle time, as a test's
    auto* page = m_world->pages.at(5).get();
    // The page needs a parent to go back to; here that is the home window itself.
    page->m_pparerentdirectory = m_world->home.get();
    m_world->activate(page);
    MenuDirectory::m_currentLayer = 2;
    // The timer reads the item only when it is restarted, so the new value of 1 has no effect
    // before this call.
    GlobalTimer::getInstance()->ResetReturnToMain();
    EXPECT_EQ(1000, GlobalTimer::getInstance()->interval());
    EXPECT_TRUE(waitFor([this] { return m_world->home->isVisible(); }, 5000));
    EXPECT_EQ(QStringList({"page5.ESC", "page5.UpdateLayerLedStatus(255)"}), journal().calls());
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(MenuDirectory::kNoLayer, MenuDirectory::m_currentLayer);
}

// Calls the slot directly, as the timer would, so there is nothing to wait for. An active dialog
// must stop the return.
TEST_F(IdleReturn, AnOpenDialogStaysAndTheHomeWindowIsNotShown)
{
    QDialog dialog;
    dialog.resize(100, 100);
    m_world->activate(&dialog);
    LogCapture log;
    GlobalTimer::getInstance()->slot_ReturnToMain();
    EXPECT_TRUE(log.contains("now in pDialog"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(m_world->home->isVisible());
}

TEST_F(IdleReturn, NothingReturnsDuringTheProductionTest)
{
    auto* page = m_world->pages.at(5).get();
    m_world->activate(page);
    // The step is a static member, so no production-test screen has to be built to be in the test.
    Factory::m_cur_step = FACTORY_STEP_PORT_TEST;
    LogCapture log;
    GlobalTimer::getInstance()->slot_ReturnToMain();
    EXPECT_TRUE(log.contains("slot_ReturnToMain!!!!!!"));
    // Neither of the two log texts contains the other, so this check shows that the slot stopped
    // between them.
    EXPECT_FALSE(log.contains("slot_ReturnToMain start!!!!!!"));
    EXPECT_TRUE(journal().calls().isEmpty());
    EXPECT_TRUE(page->isVisible());
}

TEST_F(IdleReturn, OnTheHomeWindowOnlyTheFirstLineIsWritten)
{
    m_world->activate(m_world->home.get());
    LogCapture log;
    GlobalTimer::getInstance()->slot_ReturnToMain();
    // Counts the part that both log lines share: 1 means that the second line was not reached.
    EXPECT_EQ(1, log.count("slot_ReturnToMain"));
}

TEST_F(IdleReturn, AChangedBrightnessIsSavedToTheCardsOnce)
{
    m_world->activate(m_world->pages.at(5).get());
    // A static flag that asks for one save. The return sends item 1002 and clears the flag, so the
    // next return does not send it again.
    MenuDirectory::bSetScreenBrightness = true;
    GlobalTimer::getInstance()->slot_ReturnToMain();
    EXPECT_EQ(QStringList({"slot_ValueChanged(,1002)"}), m_world->proto.log.calls());
    EXPECT_FALSE(MenuDirectory::bSetScreenBrightness);
}

TEST_F(IdleReturn, ItReturnsToTheHomeWindowItWasLastGiven)
{
    // Replaces the home window that SetUp gave the timer; the return must show the new one and
    // leave the old one hidden.
    GlobalTimer::getInstance()->ChangeMainWindow(m_world->fibre.get());
    m_world->activate(m_world->pages.at(6).get());
    GlobalTimer::getInstance()->slot_ReturnToMain();
    EXPECT_TRUE(m_world->fibre->isVisible());
    EXPECT_FALSE(m_world->home->isVisible());
}

struct IdleTimeCase {
    const char* name;
    const char* item;
    int intervalMs;
};

void PrintTo(const IdleTimeCase& c, std::ostream* os) { *os << c.name; }

class IdleTime : public Dialogs, public ::testing::WithParamInterface<IdleTimeCase> {};

TEST_P(IdleTime, IsTheItemInSeconds)
{
    m_world->setItem(1058, GetParam().item);
    GlobalTimer::getInstance()->ResetReturnToMain();
    EXPECT_EQ(GetParam().intervalMs, GlobalTimer::getInstance()->interval());
    // Shows that the timer was restarted and runs, not only that its interval is right. Up to 1 s
    // may have passed since: for 60000 more than 59000 must be left.
    EXPECT_GT(GlobalTimer::getInstance()->remainingTime(), GetParam().intervalMs - 1000);
}

// The item is in seconds and the interval in milliseconds, so "3600" gives 3600000. A text that is
// no number, "0" and an empty text all give 60000, because an interval of 0 would fire at every
// turn of the event loop.
const IdleTimeCase kIdleTimeCases[] = {
    {"TheDefault", "60", 60000},
    {"TheShortest", "30", 30000},
    {"TheLongest", "3600", 3600000},
    {"NoNumberKeepsTheDefaultRatherThanReturningAtEveryTurn", "abc", 60000},
    {"ZeroKeepsTheDefault", "0", 60000},
    {"EmptyKeepsTheDefault", "", 60000},
};

INSTANTIATE_TEST_SUITE_P(Cases, IdleTime, ::testing::ValuesIn(kIdleTimeCases),
                         [](const ::testing::TestParamInfo<IdleTimeCase>& info) { return info.param.name; });

} // namespace
