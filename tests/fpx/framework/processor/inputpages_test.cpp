// The input pages: test-pattern kinds and the page each brings, input hot backup and the Fn function, 3D with its
// bandwidth check, the 3D emitter, EDID pages and their Apply text, image-quality reset and the input mosaic.

#include "directoryengineer.h"
#include "keyevent.h"
#include "menudirectory.h"
#include "menutree.h"
#include "modeharness.h"
#include "proto3rdreceiveparse.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_SET_XML;
using ZORV::ENUM_MODE_USER_EDIT;

// Lets the tests name items by their plain number; the cast is not range-checked, so a wrong
// number compiles without complaint.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// Puts a fake menu builder in the pool as the directory engineer, so that a page the processor
// asks for is made by the fake. A test can then compare the buildMenu calls and the pages made
// with what the pool holds, without constructing a real menu.
class InputPages : public ModeHarness {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        builder = std::make_unique<FakeMenuBuilder>();
        // A failed registration ends the set-up here, and googletest then skips the test body
        // instead of running it against another builder.
        ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_DIRECTORY_ENGINEER, builder.get()));
    }
    void TearDown() override
    {
        // The pool holds plain pointers to the builder and to the pages it made, so it is emptied
        // before the builder is freed. The other order would leave the pool with dangling pointers
        // while the base class tears down.
        resetRegistry();
        builder.reset();
        ModeHarness::TearDown();
    }
    // edit() and report() take the same path into the processor and differ only in the mode. An
    // edit is a change by the user and may be sent to the device; a report came from the device
    // and is not sent back.
    void edit(int index, const QString& v) { processor->SetParaToXml(v, item(index), ENUM_MODE_USER_EDIT); }
    void report(int index, const QString& v) { processor->SetParaToXml(v, item(index), ENUM_MODE_DEVICE_REPORT); }
    ZORV::ZorvObject* pool(int object)
    {
        return ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(object));
    }
    // An input slot k with source code `code` and timing state `state`.
    void input(unsigned char k, unsigned char code, const char* state)
    {
        // The slot table is a static of the parser, so this writes into state shared with the
        // processor. The timing state of slot k is item 3249 + 7 * k: slot 0 uses 3249, slot 1
        // uses 3256 and slot 3 uses 3270.
        ZORV::Proto3rdReceiveParse::inputSourceCode[k] = ZORV::inputSource {k, code};
        set(3249 + 7 * k, state);
    }

    // Owns the fake; the pages it builds are kept in its built list and go with it, while the pool
    // only borrows them.
    std::unique_ptr<FakeMenuBuilder> builder;
};

// --- Test patterns -------------------------------------------------------------------------------------------

struct KindCase {
    const char* name;
    // Kept as text because the reading of the text is under test too: "03" and "x" are among the
    // cases.
    const char* value;
    ZORV::ENUM_MODE_SET_XML mode;
    int config;         // the page built; 0 none
    QStringList sent;
    const char* group;  // 3391 after
};

// googletest prints a parameter through this operator, so a failure names the case instead of
// dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.name; }

class PatternKinds : public InputPages, public ::testing::WithParamInterface<KindCase> {};

// Pool entry 107 is the slot the kind pages share, and page 28 is the page ESC should lead back
// to. The test checks both the hand-over of the slot and the order in which the stored pattern and
// the kind are sent.
TEST_P(PatternKinds, TheKindsPageTakesThePlaceOfTheTestPatternPageUnderDisplayControl)
{
    const KindCase& c = GetParam();
    // Items are forwarded through their rows: 198 belongs to the kind 2325, and 199 to 201 belong
    // to the patterns 2326 to 2328. Without them the expected sends would not appear.
    for (int r : {198, 199, 200, 201})
        row(r);
    set(2326, "5");
    set(2327, "6");
    set(2328, "2");
    FakePage& old = page(107);
    FakePage& display = page(28);
    old.show();
    // Registering and showing the pages may leave log entries, so the logs are emptied to hold
    // only what the call under test causes.
    clearLogs();

    processor->SetParaToXml(c.value, item(2325), c.mode);

    EXPECT_EQ(c.sent, sent());
    EXPECT_EQ(c.group, value(3391).toStdString());
    EXPECT_TRUE(display.isHidden());
    if (c.config == 0) {
        EXPECT_TRUE(builder->log.calls().isEmpty());
        ASSERT_EQ(&old, pool(107)); // an invalid kind shows the page in use again
        EXPECT_TRUE(old.isVisible());
        EXPECT_EQ(&display, old.parentPage);
        return;
    }
    EXPECT_TRUE(old.isHidden());
    EXPECT_EQ(QStringList {QStringLiteral("buildMenu(%1)").arg(c.config)}, builder->log.calls());
    // Must hold before front() is used below, since front() on an empty list is undefined.
    ASSERT_EQ(1u, builder->built.size());
    FakePage* built = builder->built.front().get();
    EXPECT_EQ(built, pool(107));
    EXPECT_TRUE(built->isVisible());
    EXPECT_EQ(&display, built->parentPage);
}

// Kind k from 0 to 4 builds configuration 29 + k. Kinds 0 to 2 first send the stored pattern of
// item 2326 + k, so kind 1 with "6" in 2327 gives 6@2327 and then 1@2325. Kinds 3 and 4 have no
// such item. The text is read as a number: "03" goes out as 3 and "x" counts as 0. Kind 7 builds
// nothing, yet it is stored as the group and sent.
const KindCase kKinds[] = {
    {"PureColourSendsItsPatternThenTheKind", "0", ENUM_MODE_USER_EDIT, 29, {"5@2326", "0@2325"}, "0"},
    {"GradientSendsItsPattern", "1", ENUM_MODE_USER_EDIT, 30, {"6@2327", "1@2325"}, "1"},
    {"GridSendsItsPattern", "2", ENUM_MODE_USER_EDIT, 31, {"2@2328", "2@2325"}, "2"},
    {"LeadingZeroReadsAsItsNumber", "03", ENUM_MODE_USER_EDIT, 32, {"3@2325"}, "3"},
    {"CustomSendsNoPattern", "4", ENUM_MODE_USER_EDIT, 33, {"4@2325"}, "4"},
    {"ReportedKindSendsNothing", "1", ENUM_MODE_DEVICE_REPORT, 30, {}, "1"},
    {"UnknownKindKeepsThePageInUse", "7", ENUM_MODE_USER_EDIT, 0, {"7@2325"}, "7"},
    {"UnreadableKindIsPureColour", "x", ENUM_MODE_USER_EDIT, 29, {"5@2326", "0@2325"}, "0"},
};

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, PatternKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed build must not cost the user the page in use: the slot keeps its old page, while the
// group and the forwarding go on as if the build had worked.
TEST_F(InputPages, AKindPageThatCannotBeBuiltLeavesThePageInUseAndStillForwards)
{
    row(198);
    FakePage& old = page(107);
    page(28);
    builder->fails = true;
    edit(2325, "1");
    EXPECT_EQ(&old, pool(107));
    // Only the kind is sent, because the gradient's pattern row 200 is not registered in this
    // test.
    EXPECT_EQ(QStringList {"1@2325"}, sent());
    EXPECT_EQ("1", value(3391));
}

// Row 198 exists here but page 28 does not. Building and registering come before the parent page
// is needed, so they still take effect, while showing and sending do not.
TEST_F(InputPages, WithoutDisplayControlTheKindIsRegisteredButNotForwarded)
{
    row(198);
    edit(2325, "2");
    ASSERT_EQ(1u, builder->built.size());
    EXPECT_EQ(builder->built.front().get(), pool(107));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ("2", value(3391));
}

// A pattern item sets the group to its distance from 2326, so 2328 gives "2". The report of 2327
// moves the group to "1" as well, but it only refreshes row 200 and adds nothing to what is sent.
TEST_F(InputPages, APatternNamesItsGroupAndIsSent)
{
    for (int r : {199, 200, 201})
        row(r);
    edit(2326, "5");
    EXPECT_EQ("0", value(3391));
    edit(2328, "3");
    EXPECT_EQ("2", value(3391));
    report(2327, "4");
    EXPECT_EQ("1", value(3391));
    EXPECT_EQ((QStringList {"5@2326", "3@2328"}), sent());
    EXPECT_EQ(QStringList {"SetParaEntry(2327,4,0)"}, row(200).log.calls());
}

// Unlike the kind pages, the storage page is kept: the first capture builds it and registers it as
// 210, and a later one finds it in the pool.
TEST_F(InputPages, CaptureBuildsTheStoragePageOnceAndShowsItOverTheCustomPage)
{
    FakePage& custom = page(204);
    custom.show();
    edit(2335, "1");
    ASSERT_EQ(1u, builder->built.size());
    FakePage* storage = builder->built.front().get();
    EXPECT_EQ(storage, pool(210));
    EXPECT_TRUE(storage->isVisible());
    EXPECT_TRUE(custom.isHidden());
    EXPECT_EQ(&custom, storage->parentPage);
    // Puts the pages as they are after leaving the storage page, so that the second capture has
    // something to show again.
    storage->hide();
    custom.show();
    edit(2335, "1");
    // Still one page built, which proves that the second capture reused the registered one.
    EXPECT_EQ(1u, builder->built.size());
    EXPECT_TRUE(storage->isVisible());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(InputPages, AStorageButtonClosesTheActivePageWithEsc)
{
    FakePage& storage = page(210);
    FakePage& custom = page(204);
    storage.SetParentPage(&custom);
    storage.show();
    // The key goes to the active window, so the storage page must be active before the edit; the
    // assertion after this stops the test where activation did not take effect.
    QApplication::setActiveWindow(&storage);
    ASSERT_EQ(&storage, QApplication::activeWindow());
    // Showing and activating the page can log calls of their own, which would spoil the exact
    // comparison below.
    storage.log.clear();
    edit(2337, "1");
    EXPECT_TRUE(storage.log.calls().isEmpty()); // posted: handled once the call has returned
    // Delivers the posted key events, which no running event loop would do here. The page then
    // handles Esc and brings its parent page back.
    QCoreApplication::processEvents();
    EXPECT_EQ((QStringList {"Key(1,35)", "Esc(key)"}), storage.log.calls());
    EXPECT_TRUE(custom.isVisible());
    EXPECT_TRUE(sent().isEmpty());
}

// Pages swapped at run time on the menu as the builder makes it: the new page takes the object and its rows, ESC
// leads to the page it was entered from, and the page it replaces is freed with its rows.
class RealPages : public StoreHarness {
protected:
    void TearDown() override
    {
        // The real pages are deleted first, while the objects that the store harness takes down
        // next still exist.
        deleteMenus();
        StoreHarness::TearDown();
    }
    // Searches the configuration table backwards, from a page object to the configuration that
    // builds it, and takes the first match in iteration order. If there is none it returns -1 as a
    // marker, which is not a usable configuration.
    static ZORV::ENUM_ConfigIndex configOf(int pageObject)
    {
        for (auto it = ZORV::g_config.cbegin(); it != ZORV::g_config.cend(); ++it) {
            if (it.value().pageObjectIndex == pageObject)
                return it.key();
        }
        return static_cast<ZORV::ENUM_ConfigIndex>(-1);
    }
    // Builds a real page and enters it in the pool. The check is an EXPECT because googletest's
    // ASSERT macros return without a value and do not compile in a function that returns a
    // pointer; callers test the page for null themselves.
    ZORV::MenuDirectory* registerPage(int object, int config)
    {
        ZORV::MenuDirectory* page = ZORV::DirectoryEngineer::buildMenu(static_cast<ZORV::ENUM_ConfigIndex>(config));
        EXPECT_TRUE(ZORV::DirectoryEngineer::RegisterPage(static_cast<ZORV::ENUM_ObjectIndex>(object), page));
        return page;
    }
    // The cast yields null for an object that is not a menu page, so callers check the result
    // before they use it.
    static ZORV::MenuDirectory* pageAt(int object)
    {
        return dynamic_cast<ZORV::MenuDirectory*>(
            ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(object)));
    }
    // Returns whatever row is registered at this moment. After a swap it should be the row on the
    // new page, which the isAncestorOf checks establish.
    static QWidget* rowAt(int object)
    {
        return ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(object));
    }
};

TEST_F(RealPages, AKindChosenAtRunTimeFreesThePageItReplaces)
{
    ZORV::MenuDirectory* display = registerPage(28, configOf(28));
    // A QPointer turns null when its object is deleted, so the test can ask whether the old page
    // is gone without touching freed memory.
    QPointer<ZORV::MenuDirectory> first = registerPage(107, 29);
    ASSERT_TRUE(display != nullptr && first != nullptr);
    first->show();
    processor->SetParaToXml("1", item(2325), ENUM_MODE_USER_EDIT);
    ZORV::MenuDirectory* gradient = pageAt(107);
    ASSERT_NE(nullptr, gradient);
    EXPECT_NE(first.data(), gradient);
    EXPECT_EQ(display, gradient->m_pparerentdirectory);
    EXPECT_TRUE(gradient->isVisible());
    EXPECT_TRUE(display->isHidden());
    // The new page has its own rows for the same objects. This shows that the pool now leads to
    // those rows and not to the ones on the page about to be freed.
    EXPECT_TRUE(gradient->isAncestorOf(rowAt(200)));
    EXPECT_TRUE(gradient->isAncestorOf(rowAt(198)));
    // The old page is deleted through deleteLater, which waits for an event loop. None runs in the
    // test, so the deferred deletions are delivered by hand; before this line the old page is
    // still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// Goes from the standard variant to the custom one and back, because each direction must free the
// page it replaces and register the rows of the new one.
TEST_F(RealPages, AnEdidVariantTakesTheSlotUnderItsInputPageAndFreesTheOldOne)
{
    ZORV::MenuDirectory* input = registerPage(61, configOf(61));
    QPointer<ZORV::MenuDirectory> standard = registerPage(297, 48);
    ASSERT_TRUE(input != nullptr && standard != nullptr);
    processor->SetParaToXml("1", item(3018), ENUM_MODE_USER_EDIT);
    ZORV::MenuDirectory* custom = pageAt(297);
    ASSERT_NE(nullptr, custom);
    EXPECT_NE(standard.data(), custom);
    EXPECT_EQ(input, custom->m_pparerentdirectory);
    EXPECT_TRUE(custom->isVisible());
    EXPECT_TRUE(custom->isAncestorOf(rowAt(306)));
    EXPECT_TRUE(custom->isAncestorOf(rowAt(310))); // the custom width
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(standard.isNull());

    processor->SetParaToXml("0", item(3018), ENUM_MODE_USER_EDIT);
    // The custom page has been replaced by now, but its deletion is only posted, so it is still
    // alive and can be watched from here.
    QPointer<ZORV::MenuDirectory> replaced = custom;
    ASSERT_NE(nullptr, pageAt(297));
    EXPECT_TRUE(pageAt(297)->isAncestorOf(rowAt(307))); // the standard resolution
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(replaced.isNull());
}

// --- Hot backup and Fn -----------------------------------------------------------------------------------------

struct BackupCase {
    const char* name;
    int index;
    const char* value;
    std::vector<std::pair<unsigned char, const char*>> inputs; // source code, timing state
    // The expected argument of setTwoArrow, as the fake row writes it into its log.
    const char* arrow;
};

std::ostream& operator<<(std::ostream& os, const BackupCase& c) { return os << c.name; }

class HotBackup : public InputPages, public ::testing::WithParamInterface<BackupCase> {};

// The mark combines the choice itself with the signals: it is set only if the choice is on and all
// inputs it relies on report a signal. The choice is sent whatever the mark turns out to be.
TEST_P(HotBackup, TheMarkShowsWhetherEveryInputOfTheChoiceHasASignal)
{
    const BackupCase& c = GetParam();
    unsigned char k = 0;
    for (const auto& in : c.inputs)
        input(k++, in.first, in.second);
    // Items 2341 to 2343 have the rows 216 to 218 in the same order, so 2342 uses row 217.
    FakeRow& own = row(216 + c.index - 2341);
    edit(c.index, c.value);
    // value(0) gives an empty string for an empty log, so a missing call fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(QStringLiteral("setTwoArrow(%1)").arg(c.arrow), own.log.calls().value(0));
    EXPECT_EQ(QStringList {QStringLiteral("%1@%2").arg(c.value).arg(c.index)}, sent());
}

// HDMI relies on the source codes 97 and 98, DVI on 105 and 106 in whichever slots they stand, and
// the mosaic on all four. Timing state "3" counts as a signal, "0" and "1" do not, and a source
// that no slot reports counts as having none.
const BackupCase kBackups[] = {
    {"HdmiWithBothSignals", 2341, "1", {{97, "3"}, {98, "3"}}, "true"},
    {"HdmiWithOneInputWithoutSignal", 2341, "1", {{97, "3"}, {98, "1"}}, "false"},
    {"HdmiOffWhateverTheSignals", 2341, "0", {{97, "3"}, {98, "3"}}, "false"},
    {"DviNotReported", 2342, "1", {{97, "3"}, {98, "3"}}, "false"},
    {"DviWithBothSignals", 2342, "1", {{106, "3"}, {105, "3"}}, "true"},
    {"MosaicNeedsAllFour", 2343, "1", {{97, "3"}, {98, "3"}, {105, "3"}, {106, "0"}}, "false"},
    {"MosaicWithAllFour", 2343, "1", {{97, "3"}, {98, "3"}, {105, "3"}, {106, "3"}}, "true"},
};

INSTANTIATE_TEST_SUITE_P(Choices, HotBackup, ::testing::ValuesIn(kBackups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputPages, ABackupChoiceWithoutItsRowShowsAndSendsNothing)
{
    edit(2342, "1");
    EXPECT_TRUE(sent().isEmpty());
}

// The reset covers the items 2340 to 2343 with the rows 215 to 218. An item without a row is still
// cleared in the store but is not sent, which is why 2342 is absent from the list. The arrow mark
// is cleared on the backup rows, not on row 215.
TEST_F(InputPages, BackupResetClearsAndSendsTheFourItemsWithTheNormalMark)
{
    for (int i = 2340; i <= 2343; ++i)
        set(i, "1");
    for (int r : {215, 216, 218}) // the DVI row is not built
        row(r);
    edit(2344, "1");
    for (int i = 2340; i <= 2343; ++i)
        EXPECT_EQ("0", value(i)) << i;
    EXPECT_EQ((QStringList {"0@2340", "0@2341", "0@2343"}), sent());
    EXPECT_EQ(QStringList {"UpdateALLUI(2340)"}, row(215).log.calls());
    EXPECT_EQ((QStringList {"UpdateALLUI(2343)", "setTwoArrow(false)"}), row(218).log.calls());
}

struct FnCase {
    const char* name;
    int index;
    const char* display; // 3390
    char led;
};

std::ostream& operator<<(std::ostream& os, const FnCase& c) { return os << c.name; }

class FnKey : public InputPages, public ::testing::WithParamInterface<FnCase> {};

// The five functions exclude one another, so choosing one clears the marks of the others that have
// rows. The choice is local to the panel: nothing is sent.
TEST_P(FnKey, TheFunctionIsStoredTheOtherMarksClearedAndTheLedFollowsTheDisplay)
{
    const FnCase& c = GetParam();
    for (int r = 220; r <= 222; ++r)
        row(r);
    // All marks start set, a state the panel would not show itself, so that every mark the code
    // clears becomes visible.
    for (int i = 2345; i <= 2349; ++i)
        store->UpdataItemCurChoice(item(i), "1");
    set(3390, c.display);
    // The LED starts in the opposite state, so an LED command that is never given makes the test
    // fail.
    KeyEvent::SendLedCommand(11, c.led == '1' ? ZORV::LED_OFF : ZORV::LED_ON);
    edit(c.index, "1");
    // The stored function is the item's distance from 2345, for example 2348 gives "3".
    EXPECT_EQ(QString::number(c.index - 2345), value(3208));
    EXPECT_EQ(c.led, led(11));
    for (int i = 2345; i <= 2347; ++i) {
        const bool other = i != c.index;
        EXPECT_EQ(other ? "0" : "1", record(i).Choice) << i;
        // The other rows are redrawn with mode 2, as dependents. The row that was chosen gets no
        // call, since the edit came from it.
        EXPECT_EQ(other ? QStringList {QStringLiteral("SetParaEntry(%1,,2)").arg(i)} : QStringList {},
                  row(220 + i - 2345).log.calls());
    }
    if (c.index != 2348) {
        EXPECT_NE("0", record(2348).Choice); // without a row its mark is left alone
    }
    EXPECT_TRUE(sent().isEmpty());
}

// The LED lights only when the chosen function is the display mode now active: function 2 with
// display 2, function 3 with display 1, and function 4 with display 3. Functions 0 and 1 have no
// display mode of their own and darken it, whatever 3390 holds.
const FnCase kFns[] = {
    {"SynchronisationDarkensTheLed", 2345, "2", '0'},
    {"HdmiOutputDarkensTheLed", 2346, "1", '0'},
    {"FadeToBlackWhileFadedLights", 2347, "2", '1'},
    {"FadeToBlackWhileFrozenDarkens", 2347, "1", '0'},
    {"FreezeWhileFrozenLights", 2348, "1", '1'},
    {"TestPatternWhileShownLights", 2349, "3", '1'},
    {"TestPatternWhileNormalDarkens", 2349, "0", '0'},
};

INSTANTIATE_TEST_SUITE_P(Functions, FnKey, ::testing::ValuesIn(kFns),
                         [](const auto& info) { return std::string(info.param.name); });

// --- 3D --------------------------------------------------------------------------------------------------------

struct ThreeDCase {
    const char* name;
    int index;
    const char* value;
    ZORV::ENUM_MODE_SET_XML mode;
    const char* hdmiMode; // 2352; "1": 2353 "7" (1920*1080) and 2354 as `hdmiRate`
    const char* hdmiRate;
    const char* output;   // 3237 x 3238 @ 3241
    const char* status;   // 2359 before
    const char* format;   // 2360 before
    // The resolution label expected on the main window; a refused change must leave the label
    // alone.
    const char* label;    // SetScreenRes; empty for none
    QStringList shown;
    QStringList sent;
    // Differs from the value written when the change is refused, because the item then goes back
    // to what it was.
    const char* after;    // the item's value after
};

std::ostream& operator<<(std::ostream& os, const ThreeDCase& c) { return os << c.name; }

class ThreeD : public InputPages, public ::testing::WithParamInterface<ThreeDCase> {};

// Covers the on/off item 2359 and the format item 2360, which share one calculation: take the
// output's rate, double it if the format requires it, check the bandwidth, then either show and
// send or go back.
TEST_P(ThreeD, TheRateIsDoubledCheckedAndShown)
{
    const ThreeDCase& c = GetParam();
    for (int r : {235, 236, 403})
        row(r);
    // The order is width, height, rate, with the rate in hundredths of a hertz, so 6000 is 60 Hz.
    const QStringList out = QString(c.output).split(',');
    set(3237, out[0]);
    set(3238, out[1]);
    set(3241, out[2]);
    set(2352, c.hdmiMode);
    set(2353, "7");
    set(2354, c.hdmiRate);
    set(2359, c.status);
    set(2360, c.format);
    set(2110, "0");
    set(2120, "0");
    clearLogs();
    processor->SetParaToXml(c.value, item(c.index), c.mode);
    QStringList labels;
    for (const QString& call : window->log.calls()) {
        // "SetScreenRes(" has 13 characters; dropping them and the closing bracket leaves the bare
        // label.
        if (call.startsWith("SetScreenRes("))
            labels << call.mid(13).chopped(1);
    }
    EXPECT_EQ(QString(c.label).isEmpty() ? QStringList {} : QStringList {c.label}, labels);
    EXPECT_EQ(c.shown, shown());
    // Switching 3D or its format also sends other items, such as the right-eye start, so only the
    // two items under test are compared.
    EXPECT_EQ(c.sent, sent().filter(QRegularExpression(QStringLiteral("@(2359|2360)$"))));
    EXPECT_EQ(c.after, value(c.index).toStdString());
}

const ThreeDCase kThreeD[] = {
    {"OnDoublesTheReportedRate", 2359, "1", ENUM_MODE_USER_EDIT, "0", "8", "1920,1080,6000", "0", "0",
     "1920x1080@120", {"Open3DOnlyMainLayerEffectTip"}, {"1@2359"}, "1"},
    {"OnFrameSequentialKeepsTheRate", 2359, "1", ENUM_MODE_USER_EDIT, "0", "8", "3840,2160,6000", "0", "2",
     "3840x2160@60", {"Open3DOnlyMainLayerEffectTip"}, {"1@2359"}, "1"},
    {"OnOverTheBandwidthIsRefused", 2359, "1", ENUM_MODE_USER_EDIT, "0", "8", "3840,2160,6000", "0", "0", "",
     {"OverLoad"}, {}, "0"},
    {"OnReportedOverTheBandwidthIsAccepted", 2359, "1", ENUM_MODE_DEVICE_REPORT, "0", "8", "3840,2160,6000", "0",
     "0", "3840x2160@120", {}, {}, "1"},
    {"OnWithTheHdmiOutputsChosenRate", 2359, "1", ENUM_MODE_USER_EDIT, "1", "7", "800,600,5000", "0", "1",
     "1920x1080@119.88", {"Open3DOnlyMainLayerEffectTip"}, {"1@2359"}, "1"},
    {"OffShowsTheSingleRate", 2359, "0", ENUM_MODE_USER_EDIT, "0", "8", "1920,1080,6000", "1", "0",
     "1920x1080@60", {}, {"0@2359"}, "0"},
    {"FormatWhileOnOverTheBandwidthGoesBack", 2360, "1", ENUM_MODE_USER_EDIT, "0", "8", "3840,2160,6000", "1",
     "2", "", {"OverLoad"}, {}, "2"},
    {"FormatFrameSequentialWhileOn", 2360, "2", ENUM_MODE_USER_EDIT, "0", "8", "3840,2160,6000", "1", "0",
     "3840x2160@60", {}, {"2@2360"}, "2"},
    {"FormatWhileOff", 2360, "0", ENUM_MODE_USER_EDIT, "0", "8", "3840,2160,6000", "0", "2", "3840x2160@60", {},
     {"0@2360"}, "0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ThreeD, ::testing::ValuesIn(kThreeD),
                         [](const auto& info) { return std::string(info.param.name); });

// Turning 3D on first switches off what cannot run beside it and only then sends 3D itself, and
// the order of the sent list fixes this.
TEST_F(InputPages, ThreeDOnLeavesOnlyTheMainLayerWithoutTransition)
{
    for (int r : {100, 101, 166, 176, 187, 235})
        row(r);
    set(3237, "1920");
    set(3238, "1080");
    set(3241, "6000");
    set(2352, "0");
    set(2360, "0");
    set(2110, "1");
    set(2120, "0");
    ZORV::ST_ItemInfo source = record(2101);
    source.Params1["7"] = "Disable";
    // Option 7 of the main source and the item 2110 start disabled, so that the test can see 3D
    // giving them back.
    store->updataMenuItem(item(2101), source);
    store->UpdataItemEnable(item(2110), false);
    clearLogs();
    edit(2359, "1");
    // 1019 goes to "1" and is then locked together with 1020. Layer item 2110 was on and is
    // switched off; 2120 was already off, so it is not sent and its window state is not touched.
    EXPECT_EQ((QStringList {"1@1019", "0@2110", "1@2359"}), sent());
    EXPECT_FALSE(record(1019).Enable);
    EXPECT_FALSE(record(1020).Enable);
    EXPECT_TRUE(record(2110).Enable);
    EXPECT_EQ("Enable", record(2101).Params1.value("7"));
    EXPECT_TRUE(window->log.calls().contains("SetWindowState(1,1)"));
    EXPECT_FALSE(window->log.calls().contains("SetWindowState(2,1)"));
    EXPECT_EQ(QStringList {"SetParaEntry(1019,1,2)"}, row(100).log.calls());
    EXPECT_EQ(QStringList {"SetParaEntry(2101,,2)"}, row(166).log.calls());
}

// The same call is made three times with a different reason to hold the transition off: first the
// open layer 2110, then the mosaic as main source, and last neither. Only the last call may enable
// 1019 and 1020 again.
TEST_F(InputPages, ThreeDOffGivesTheTransitionBackOnlyWhenNothingElseHoldsItOff)
{
    for (int r : {100, 101, 235})
        row(r);
    set(2352, "0");
    set(2120, "0");
    set(3210, "0");
    // Disabled as 3D leaves them; otherwise the checks for a later release would prove nothing.
    store->UpdataItemEnable(item(1019), false);
    store->UpdataItemEnable(item(1020), false);
    set(2110, "1");
    edit(2359, "0");
    EXPECT_FALSE(record(1019).Enable);
    set(2110, "0");
    set(2101, "7"); // the mosaic source
    edit(2359, "0");
    EXPECT_FALSE(record(1019).Enable);
    set(2101, "2");
    edit(2359, "0");
    EXPECT_TRUE(record(1019).Enable);
    EXPECT_TRUE(record(1020).Enable);
}

// Side by side (format 0) and top and bottom (format 1) each remember their own start, in 3213 and
// 3214. Frame sequential (format 2) has no second half in the picture, so the start item 3077 is
// disabled.
TEST_F(InputPages, TheFormatBringsBackTheRightEyeStartOfThatFormat)
{
    row(403);
    row(236);
    set(2352, "0");
    set(2359, "0");
    set(3213, "960");
    set(3214, "540");
    edit(2360, "1");
    EXPECT_TRUE(record(3077).Enable);
    // The start of the new format goes out before the format itself.
    EXPECT_EQ((QStringList {"540@3077", "1@2360"}), sent());
    clearLogs();
    edit(2360, "2");
    EXPECT_FALSE(record(3077).Enable);
    clearLogs();
    // A reported format restores the start on the panel only: row 403 shows 960 as a dependent,
    // and neither value is sent.
    report(2360, "0");
    EXPECT_TRUE(record(3077).Enable);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ((QStringList {"SetParaEntry(3077,960,2)"}), row(403).log.calls());
}

// --- 3D emitter ------------------------------------------------------------------------------------------------

struct EmitterCase {
    const char* name;
    int index;
    const char* value;
    ZORV::ENUM_MODE_SET_XML mode;
    const char* format;
    const char* sideBySide; // 3213 after (before: 960)
    const char* topBottom;  // 3214 after (before: 540)
    QStringList sent;
};

std::ostream& operator<<(std::ostream& os, const EmitterCase& c) { return os << c.name; }

class Emitter : public InputPages, public ::testing::WithParamInterface<EmitterCase> {};

TEST_P(Emitter, TheRightEyeStartIsKeptForItsFormatAndReportsAreOnlyShown)
{
    const EmitterCase& c = GetParam();
    // Rows 403 to 405 belong to the items 3077 to 3079 in order.
    FakeRow& own = row(403 + c.index - 3077);
    set(2360, c.format);
    set(3213, "960");
    set(3214, "540");
    processor->SetParaToXml(c.value, item(c.index), c.mode);
    EXPECT_EQ(c.sideBySide, value(3213).toStdString());
    EXPECT_EQ(c.topBottom, value(3214).toStdString());
    EXPECT_EQ(c.sent, sent());
    // A report has to be drawn in its own row, with mode 0; after an edit the row already shows
    // the value and gets no call.
    EXPECT_EQ(c.mode == ENUM_MODE_DEVICE_REPORT
                  ? QStringList {QStringLiteral("SetParaEntry(%1,%2,0)").arg(c.index).arg(c.value)}
                  : QStringList {},
              own.log.calls());
}

// Item 3077 writes its value to 3213 in format 0, to 3214 in format 1 and to neither in format 2,
// and a report is remembered the same way. The items 3078 and 3079 leave both memories alone.
const EmitterCase kEmitters[] = {
    {"TopAndBottomStart", 3077, "600", ENUM_MODE_USER_EDIT, "1", "960", "600", {"600@3077"}},
    {"SideBySideStart", 3077, "1000", ENUM_MODE_USER_EDIT, "0", "1000", "540", {"1000@3077"}},
    {"FrameSequentialKeepsBoth", 3077, "700", ENUM_MODE_USER_EDIT, "2", "960", "540", {"700@3077"}},
    {"ReportedStartIsKept", 3077, "500", ENUM_MODE_DEVICE_REPORT, "0", "500", "540", {}},
    {"DelaySent", 3078, "5000", ENUM_MODE_USER_EDIT, "0", "960", "540", {"5000@3078"}},
    // A reported value came from the device: sending it back would echo it as a user's change.
    {"ReportedDelayIsNotSentBack", 3078, "5000", ENUM_MODE_DEVICE_REPORT, "0", "960", "540", {}},
    {"ReportedEmitterIsNotSentBack", 3079, "1", ENUM_MODE_DEVICE_REPORT, "0", "960", "540", {}},
};

INSTANTIATE_TEST_SUITE_P(Items, Emitter, ::testing::ValuesIn(kEmitters),
                         [](const auto& info) { return std::string(info.param.name); });

// --- EDID ------------------------------------------------------------------------------------------------------

TEST_F(InputPages, AResolutionLoadsItsFrameRatesAndApplySendsTheComposedText)
{
    for (int r : {308, 309})
        row(r);
    set(3018, "0");
    // Option 15 has a single rate, so the list shrinks to key "0" with the label 30, and "0"
    // becomes the chosen key. Apply therefore sends 3840x2160x30.
    edit(3019, "15");
    ZORV::ST_ItemInfo rates = record(3020);
    EXPECT_EQ("0", rates.strCurValue);
    EXPECT_EQ((QMap<QString, QString> {{"0", "30"}}), rates.Params);
    EXPECT_EQ(QStringList {"SetParaEntry(3020,,2)"}, row(308).log.calls());
    edit(3021, "1");
    EXPECT_EQ(QStringList {"3840x2160x30@3021"}, sent());
    EXPECT_EQ(QStringList {"Waiting"}, shown());

    edit(3019, "7");
    // Option 7 brings nine rates and selects key 8, whose label is 60, as the text sent below
    // shows.
    EXPECT_EQ("8", record(3020).strCurValue);
    EXPECT_EQ(9, record(3020).Params.size());
    EXPECT_EQ("23.98", record(3020).Params.value("0"));
    clearLogs();
    edit(3021, "1");
    EXPECT_EQ(QStringList {"1920x1080x60@3021"}, sent());
}

TEST_F(InputPages, ApplyOfTheCustomVariantOfDviTwoSendsWidthHeightAndItsRate)
{
    row(375);
    set(3054, "1");
    set(3058, "2560");
    set(3059, "1440");
    set(3060, "8");
    // Key 8 stands for 59.94 in this item's list, although it means 60 in the list loaded above,
    // so the label must come from the rate item of the same page.
    edit(3057, "1");
    EXPECT_EQ(QStringList {"2560x1440x59.94@3057"}, sent());
}

// The dialog does not depend on the row, but sending does. A reported Apply is drawn in the row
// and must not start another Apply on the device.
TEST_F(InputPages, ApplyWithoutItsRowShowsTheDialogAndSendsNothing)
{
    edit(3033, "1");
    EXPECT_EQ(QStringList {"Waiting"}, shown());
    EXPECT_TRUE(sent().isEmpty());
    row(331);
    report(3033, "1");
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(QStringList {"SetParaEntry(3033,1,0)"}, row(331).log.calls());
}

TEST_F(InputPages, AResolutionWithoutTheFrameRateRowCopiesNothing)
{
    // A copy taken before the edit, so that the later comparison does not read the same changed
    // record twice.
    const ZORV::ST_ItemInfo before = record(3020);
    edit(3019, "15");
    EXPECT_EQ(before.Params, record(3020).Params);
    row(308);
    edit(3019, "99"); // beyond the templates: option 0's rates, never an item after them
    // Item 3216 holds the rates for option 0, which serve as the fallback for an option outside
    // the templates.
    EXPECT_EQ(record(3216).Params, record(3020).Params);
}

// A variant page is not reused: going back to a variant builds it again, so three changes give
// three builds. "1" builds 55 and "0" builds 54, and the last page built is the one registered and
// visible.
TEST_F(InputPages, ModeBuildsAFreshVariantPageEachTimeUnderTheInputPage)
{
    FakePage& inputPage = page(63);
    FakePage& slot = page(319);
    slot.show();
    edit(3030, "1");
    edit(3030, "0");
    edit(3030, "1");
    EXPECT_EQ((QStringList {"buildMenu(55)", "buildMenu(54)", "buildMenu(55)"}), builder->log.calls());
    ASSERT_EQ(3u, builder->built.size());
    FakePage* last = builder->built.back().get();
    EXPECT_EQ(last, pool(319));
    EXPECT_TRUE(last->isVisible());
    // The fake keeps replaced pages in its list, so the earlier page can still be examined after
    // it has lost the slot.
    EXPECT_TRUE(builder->built[1]->isHidden());
    EXPECT_TRUE(slot.isHidden());
    EXPECT_TRUE(inputPage.isHidden());
    EXPECT_EQ(&inputPage, last->parentPage);
    EXPECT_TRUE(sent().isEmpty());

    edit(3030, "5"); // neither variant: the page in use again
    EXPECT_EQ(3u, builder->built.size());
    EXPECT_EQ(last, pool(319));
    EXPECT_TRUE(last->isVisible());
}

// The input page is needed as the parent to return to. Without it the new variant only takes its
// slot and stays hidden.
TEST_F(InputPages, WithoutTheInputPageTheVariantIsRegisteredButNotShown)
{
    edit(3018, "1");
    ASSERT_EQ(1u, builder->built.size());
    EXPECT_EQ(builder->built.front().get(), pool(297));
    EXPECT_TRUE(builder->built.front()->isHidden());
}

// --- Image quality ---------------------------------------------------------------------------------------------

TEST_F(InputPages, ResetPutsTheFourAdjustmentsToNeutralAndSendsOnlyItself)
{
    storingRows(392, 396);
    for (int i = 3066; i <= 3069; ++i)
        set(i, "17");
    edit(3070, "1");
    EXPECT_EQ((std::vector<std::string> {"50", "50", "50", "0"}),
              (std::vector<std::string> {value(3066).toStdString(), value(3067).toStdString(),
                                         value(3068).toStdString(), value(3069).toStdString()}));
    EXPECT_EQ(QStringList {"1@3070"}, sent());

    // Rows 335 to 338 carry the four HDMI2 adjustments. The reported reset still puts 3037 back to
    // 50, and the list of sent items stays as it was because a report is not echoed.
    storingRows(335, 338); // HDMI2 without its reset row
    set(3037, "10");
    report(3041, "1");
    EXPECT_EQ("50", value(3037));
    EXPECT_EQ(QStringList {"1@3070"}, sent());
}

// The sign must survive on the way to the device: -180 is sent as text, unchanged.
TEST_F(InputPages, AnAdjustmentIsSentAsItIs)
{
    row(360);
    edit(3052, "-180");
    EXPECT_EQ(QStringList {"-180@3052"}, sent());
}

// --- Input mosaic ----------------------------------------------------------------------------------------------

struct MosaicCase {
    const char* name;
    const char* layout;  // 3071 before
    // The total size as text, width x height, which the code takes apart and puts together again
    // when one part changes.
    const char* pix;     // 3074's strPixValue before
    int index;
    const char* value;
    ZORV::ENUM_MODE_SET_XML mode;
    const char* pixAfter;
    std::vector<std::pair<int, const char*>> stored; // items and their values after
    const char* perBase;                             // 3074's strPerBase after
};

std::ostream& operator<<(std::ostream& os, const MosaicCase& c) { return os << c.name; }

class InputMosaic : public InputPages, public ::testing::WithParamInterface<MosaicCase> {};

// Each layout remembers its own part size and arrangement: 3201, 3202 and 3206 for side by side,
// 3204, 3205 and 3203 for stacked. Changes are only collected on the panel, so nothing is sent
// here; that is left to Apply.
TEST_P(InputMosaic, TheTotalThePartnerAndThePerLayoutMemory)
{
    const MosaicCase& c = GetParam();
    for (int r = 397; r <= 400; ++r)
        row(r);
    set(3071, c.layout);
    set(3201, "1000");
    set(3202, "500");
    set(3204, "1280");
    set(3205, "720");
    ZORV::ST_ItemInfo arrangement = record(3074);
    arrangement.strPixValue = c.pix;
    arrangement.strPerBase = "3";
    // The total and the partner are separate fields of the record rather than its current value,
    // so they are written by changing a copy and storing it whole.
    store->updataMenuItem(item(3074), arrangement);
    clearLogs();
    processor->SetParaToXml(c.value, item(c.index), c.mode);
    EXPECT_EQ(c.pixAfter, record(3074).strPixValue.toStdString());
    EXPECT_EQ(c.perBase, record(3074).strPerBase.toStdString());
    for (const auto& s : c.stored)
        EXPECT_EQ(s.second, value(s.first).toStdString()) << s.first;
    EXPECT_TRUE(sent().isEmpty());
}

// Side by side doubles the width, so 1920 gives 3840; stacked doubles the height, so 1080 gives
// 2160. Layout 5 doubles neither. Changing the layout recalls its sizes: 1280 and 720 become
// 1280x1440 when stacked, 1000 and 500 become 2000x500 side by side. An edited arrangement takes
// its partner from its pair, 4 with 5 and 1 with 0. A report such as "2/3" names both, and without
// a slash the partner stays as it was.
const MosaicCase kMosaics[] = {
    {"SideBySideWidthDoubles", "1", "3840x1080", 3072, "1920", ENUM_MODE_USER_EDIT, "3840x1080", {{3201, "1920"}},
     "3"},
    {"StackedWidthAsItIs", "0", "1280x1440", 3072, "1024", ENUM_MODE_USER_EDIT, "1024x1440",
     {{3204, "1024"}, {3201, "1000"}}, "3"},
    {"StackedHeightDoubles", "0", "1920x1080", 3073, "1080", ENUM_MODE_USER_EDIT, "1920x2160", {{3205, "1080"}},
     "3"},
    {"SideBySideHeightAsItIs", "1", "3840x1080", 3073, "600", ENUM_MODE_DEVICE_REPORT, "3840x600",
     {{3202, "600"}}, "3"},
    {"OtherLayoutIsStackedForTheWidth", "5", "100x100", 3072, "640", ENUM_MODE_USER_EDIT, "640x100",
     {{3204, "640"}}, "3"},
    {"OtherLayoutIsSideBySideForTheHeight", "5", "100x100", 3073, "640", ENUM_MODE_USER_EDIT, "100x640",
     {{3202, "640"}}, "3"},
    {"LargestPartsSideBySide", "1", "4096x2048", 3072, "2048", ENUM_MODE_USER_EDIT, "4096x2048",
     {{3201, "2048"}}, "3"},
    {"ToStackedRestoresItsSizes", "1", "3840x1080", 3071, "0", ENUM_MODE_USER_EDIT, "1280x1440",
     {{3072, "1280"}, {3073, "720"}}, "3"},
    {"ToSideBySideRestoresItsSizes", "0", "1280x1440", 3071, "1", ENUM_MODE_DEVICE_REPORT, "2000x500",
     {{3072, "1000"}, {3073, "500"}}, "3"},
    {"ArrangementTakesThePartner", "1", "3840x1080", 3074, "4", ENUM_MODE_USER_EDIT, "3840x1080",
     {{3206, "4"}}, "5"},
    {"ArrangementOfHdmiTwo", "0", "3840x1080", 3074, "1", ENUM_MODE_USER_EDIT, "3840x1080", {{3203, "1"}}, "0"},
    {"ReportedArrangementSplits", "0", "3840x1080", 3074, "2/3", ENUM_MODE_DEVICE_REPORT, "3840x1080",
     {{3203, "2"}, {3074, "2"}}, "3"},
    {"ReportedArrangementWithTheOtherOrder", "1", "3840x1080", 3074, "1/0", ENUM_MODE_DEVICE_REPORT,
     "3840x1080", {{3206, "1"}, {3074, "1"}}, "0"},
    {"ReportedArrangementWithoutPartner", "1", "3840x1080", 3074, "5", ENUM_MODE_DEVICE_REPORT, "3840x1080",
     {{3206, "5"}, {3074, "5"}}, "3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, InputMosaic, ::testing::ValuesIn(kMosaics),
                         [](const auto& info) { return std::string(info.param.name); });

// The mosaic row has to learn the layout before the total size. For two stacked parts of 1920x1080
// the total is 1920x2160.
TEST_F(InputPages, TheLayoutRedrawsTheMosaicRow)
{
    for (int r = 397; r <= 400; ++r)
        row(r);
    set(3204, "1920");
    set(3205, "1080");
    report(3071, "0");
    EXPECT_EQ((QStringList {"updateSplite(0)", "updatePixValue(1920x2160)"}), row(400).log.calls());
    EXPECT_EQ(QStringList {"SetParaEntry(3071,0,0)"}, row(397).log.calls());
    // The width row is redrawn as a dependent (2), while the layout row shows the reported value
    // itself (0).
    EXPECT_EQ(QStringList {"SetParaEntry(3072,,2)"}, row(398).log.calls());
}

// The value handed to Apply does not matter: "0" is sent as 1 while the main source is 7, and "1"
// is sent as 0 once the source is 2. The source is considered only if its row 166 exists.
TEST_F(InputPages, ApplySendsWhetherTheMainLayerShowsTheMosaic)
{
    row(401);
    set(2101, "7");
    edit(3075, "0");
    EXPECT_EQ(QStringList {"0@3075"}, sent()); // without the source row the main layer counts as not
    row(166);
    clearLogs();
    edit(3075, "0");
    EXPECT_EQ(QStringList {"1@3075"}, sent());
    EXPECT_EQ(QStringList {"Waiting"}, shown());
    set(2101, "2");
    clearLogs();
    edit(3075, "1");
    EXPECT_EQ(QStringList {"0@3075"}, sent());
}

TEST_F(InputPages, ResetPutsTheMosaicDefaultsOnThePanel)
{
    storingRows(397, 400);
    set(3071, "0");
    // Every size starts at 64, which is no default, so one that the reset forgets stands out.
    for (int i : {3072, 3073, 3201, 3202, 3204, 3205})
        set(i, "64");
    set(3203, "0");
    set(3206, "0");
    clearLogs();
    edit(3076, "1");
    // The defaults are side by side, two parts of 1920x1080 and arrangement 2 with partner 3. The
    // memories of both layouts are reset too; otherwise a later change of layout would bring an
    // old size back.
    const std::vector<std::pair<int, const char*>> expected = {
        {3071, "1"}, {3072, "1920"}, {3073, "1080"}, {3201, "1920"}, {3204, "1920"}, {3202, "1080"},
        {3205, "1080"}, {3074, "2"}, {3203, "2"}, {3206, "2"}};
    for (const auto& e : expected)
        EXPECT_EQ(e.second, value(e.first).toStdString()) << e.first;
    EXPECT_EQ("3840x1080", record(3074).strPixValue);
    EXPECT_EQ("3", record(3074).strPerBase);
    EXPECT_EQ("updateSplite(1)", row(400).log.calls().value(1));
    // The reset stays on the panel until the user applies it.
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
