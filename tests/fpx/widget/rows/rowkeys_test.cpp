// OK, the knob and ESC on every kind of row, as a page hands them on: exactly the limit checks and stores the
// row asks of the processor. And the rows without a processor, and the option rows asked to commit, move or
// close without an open pop-up.

#include "rowharness.h"

#include "stringcomboxtable.h"
#include "typeapply.h"
#include "typeapplyreset.h"
#include "typebutton.h"
#include "typecheckitem.h"
#include "typefloatadjust.h"
#include "typefourpic.h"
#include "typeicocombox.h"
#include "typeinformation.h"
#include "typeintadjust.h"
#include "typeipadjust.h"
#include "typemainbutton.h"
#include "typemosaic.h"
#include "typestringcombox.h"
#include "typetip.h"
#include "typetwostringcombox.h"

#include <QLabel>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

using Maker = std::function<ZorvUiObject*(RowTest&, int)>;

// Builds the log expected for complete writes, each a limit check followed by a store in mode 1.
// For example, writes("0.6", 1020, 2) gives four entries: check, store, check, store. A check
// without a store has to be listed by hand.
QStringList writes(const QString& value, int item, int times = 1)
{
    QStringList out;
    for (int i = 0; i < times; ++i) {
        out.append(QString("CalParaLimit(%1,%2)").arg(value).arg(item));
        out.append(QString("SetParaToXml(%1,%2,1)").arg(value).arg(item));
    }
    return out;
}

// One script for one row. The table mixes row classes, so each case carries its own maker.
struct KeyCase {
    const char* name;
    int item;
    // The driver decides from this type alone how keys are passed on, so it must fit the class
    // that make builds.
    ENUM_ControlType type;
    Maker make;
    // Keys in the notation of PageDriver::run.
    const char* script;
    // The complete write road in order. An empty list means that the script must cause neither a
    // check nor a store.
    QStringList expected;
};

// Without this overload GoogleTest would print the case as raw bytes. It is found by
// argument-dependent lookup, so it must stay in the namespace of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class RowKeys : public RowTest, public ::testing::WithParamInterface<KeyCase> {};

// A short name for the harness's maker, which keeps the tables below readable.
template <class Row>
Maker kind()
{
    return RowTest::kind<Row>();
}

// The lists are compared whole, so an extra, missing or reordered call fails as surely as a wrong
// value. Reads of the processor do not count, because writes() filters them out.
TEST_P(RowKeys, AskTheProcessorWhatThePageAsksOfThem)
{
    const KeyCase& c = GetParam();
    // The record must exist before the row is made. It holds the built-in values, and the numbers
    // expected in the table start from those.
    processor->useTable(c.item);
    ZorvUiObject* row = c.make(*this, c.item);
    // The local variable hides the fixture's page, even within its own initializer, so this-> is
    // needed to reach the widget.
    PageDriver page(row, c.type, c.item, this->page.get());
    page.run(c.script);
    EXPECT_EQ(c.expected, processor->writes()) << c.script;
}

// Values carry over from key to key. Item 2331 starts at 3: R stores 4, L3 stores 1, and ESC
// stores 1 once more. Digits 4 and 2 cause one lone check of 42 before the commit writes it. Item
// 2003 starts at 0, steps to 1 and 2, and ESC writes 0 back. For item 2377, OK writes the shown
// address, and digits 1 and 0 turn its first part into 10, written by ESC. The second button of a
// pair writes the next item, 2379 for row 2378, while a pair without focus writes nothing.
const KeyCase kKeyCases[] = {
    {"ActionRunsItsItem", 1026, ENUM_CONTROL_BUTTON, kind<typebutton>(), "OK", writes("", 1026)},
    {"ActionRunsAgainOnEveryOk", 1063, ENUM_CONTROL_BUTTON, kind<typebutton>(), "OK OK", writes("", 1063, 2)},
    {"ActionIgnoresTheKnob", 1063, ENUM_CONTROL_BUTTON, kind<typebutton>(), "L R ESC", {}},
    {"SubPageRowRunsItsItem", 1049, ENUM_CONTROL_MAINBUTTON, kind<typemainbutton>(), "OK", writes("", 1049)},
    {"InformationHasNoAction", 2365, ENUM_CONTROL_INFORMATION, kind<typeinformation>(), "OK L R ESC", {}},
    {"TipHasNoAction", 2363, ENUM_CONTROL_TIP, kind<typetip>(), "OK", {}},
    {"ApplyRunsItsItem", 2355, ENUM_CONTROL_APPLY, kind<typeapply>(), "OK", writes("", 2355)},
    {"CheckRunsItsItem", 1022, ENUM_CONTROL_CHECKITEM, kind<typecheckitem>(), "OK", writes("", 1022)},
    {"IntegerOkOpensAndOkCommits", 2331, ENUM_CONTROL_INTADJUST, kind<typeintadjust>(), "OK OK", writes("3", 2331)},
    {"IntegerStepsAreStoredAtOnce", 2331, ENUM_CONTROL_INTADJUST, kind<typeintadjust>(), "OK R L3 ESC",
     writes("4", 2331) + writes("1", 2331) + writes("1", 2331)},
    {"IntegerDigitsWaitForTheCommit", 2357, ENUM_CONTROL_INTADJUST, kind<typeintadjust>(), "OK d4 d2 OK",
     QStringList {"CalParaLimit(42,2357)"} + writes("42", 2357)},
    {"IntegerKnobBeforeOkIsNotForwarded", 2331, ENUM_CONTROL_INTADJUST, kind<typeintadjust>(), "R L", {}},
    {"DecimalStepsAndCommit", 1020, ENUM_CONTROL_FLOATADJUST, kind<typefloatadjust>(), "OK R d5 OK",
     writes("0.6", 1020, 2)},
    {"OptionUnchangedWritesNothing", 2102, ENUM_CONTROL_STRINGCOMBOX, kind<typestringcombox>(), "OK OK", {}},
    {"OptionCommitsTheHighlight", 2102, ENUM_CONTROL_STRINGCOMBOX, kind<typestringcombox>(), "OK R OK",
     writes("0", 2102)},
    {"OptionEscChangesNothing", 2102, ENUM_CONTROL_STRINGCOMBOX, kind<typestringcombox>(), "OK L L ESC", {}},
    {"ReversedOptionFirstListedIsOne", 2374, ENUM_CONTROL_STRINGCOMBOX, kind<typestringcombox>(), "OK L OK",
     writes("1", 2374)},
    {"ReversedOptionSecondListedIsZero", 2100, ENUM_CONTROL_STRINGCOMBOX, kind<typestringcombox>(), "OK R OK",
     writes("0", 2100)},
    {"FrameRateOptionsAreRecomputedAtOpening", 2015, ENUM_CONTROL_STRINGCOMBOX, kind<typestringcombox>(), "OK ESC",
     {"CalParaLimit(,2015)"}},
    {"IconOptionWritesAtCommitOnly", 3071, ENUM_CONTROL_ICOCOMBOX, kind<typeicocombox>(), "OK R OK",
     writes("0", 3071)},
    {"IconOptionCommitWritesAnUnchangedOption", 3071, ENUM_CONTROL_ICOCOMBOX, kind<typeicocombox>(), "OK OK",
     writes("1", 3071)},
    {"IconOptionEscWritesNothing", 3071, ENUM_CONTROL_ICOCOMBOX, kind<typeicocombox>(), "OK L ESC", {}},
    {"RoutingWayFollowsEachStepAndEscPutsItBack", 2003, ENUM_CONTROL_ICOCOMBOX, kind<typeicocombox>(),
     "OK R R ESC", writes("1", 2003) + writes("2", 2003) + writes("0", 2003)},
    {"RoutingWayEscRightAfterOpening", 2003, ENUM_CONTROL_ICOCOMBOX, kind<typeicocombox>(), "OK ESC", {}},
    {"TestPatternWrittenAtOpeningAndEachStep", 2327, ENUM_CONTROL_ICOCOMBOX, kind<typeicocombox>(), "OK R ESC",
     writes("0", 2327) + writes("1", 2327)},
    {"ButtonPairFirstButton", 2378, ENUM_CONTROL_APPLYRESET, kind<typeapplyreset>(), "R OK", writes("", 2378)},
    {"ButtonPairSecondButton", 2378, ENUM_CONTROL_APPLYRESET, kind<typeapplyreset>(), "R R| OK", writes("", 2379)},
    {"ButtonPairEnteredFromBelow", 2387, ENUM_CONTROL_APPLYRESET, kind<typeapplyreset>(), "L OK", writes("", 2388)},
    {"ButtonPairWithoutFocus", 2378, ENUM_CONTROL_APPLYRESET, kind<typeapplyreset>(), "OK", {}},
    {"HotBackupCommitsEvenAnUnchangedOption", 2341, ENUM_CONTROL_TWOSTRINGCOMBOX, kind<typetwostringcombox>(),
     "R OK OK", writes("0", 2341)},
    {"HotBackupCommitsTheHighlight", 2342, ENUM_CONTROL_TWOSTRINGCOMBOX, kind<typetwostringcombox>(), "OK R OK",
     writes("1", 2342)},
    {"HotBackupEsc", 2343, ENUM_CONTROL_TWOSTRINGCOMBOX, kind<typetwostringcombox>(), "OK R ESC", {}},
    {"PictureRowWritesItsOwnItem", 2334, ENUM_CONTROL_FOURPIC, kind<typefourpic>(), "R R R OK", writes("", 2334)},
    {"PictureRowWithoutFocus", 2334, ENUM_CONTROL_FOURPIC, kind<typefourpic>(), "OK", {}},
    {"AddressOkWritesTheShownAddress", 2375, ENUM_CONTROL_IPADJUST, kind<typeipadjust>(), "OK",
     writes("192.168.0.10", 2375)},
    {"AddressEscWithoutDigitsWritesNothing", 2376, ENUM_CONTROL_IPADJUST, kind<typeipadjust>(), "OK ESC",
     writes("255.255.255.0", 2376)},
    {"AddressDigitsWrittenByEsc", 2377, ENUM_CONTROL_IPADJUST, kind<typeipadjust>(), "OK d1 d0 ESC",
     writes("192.168.0.1", 2377) + writes("10.168.0.1", 2377)},
    {"AddressKnobWritesEachStep", 2377, ENUM_CONTROL_IPADJUST, kind<typeipadjust>(), "OK OK R R",
     writes("192.168.0.1", 2377, 2) + writes("192.169.0.1", 2377) + writes("192.170.0.1", 2377)},
    {"MosaicOkOkWritesTheStoredSource", 3074, ENUM_CONTROL_MOSAIC, kind<typemosaic>(), "OK OK", writes("2", 3074)},
    {"MosaicCommitsTheHighlight", 3074, ENUM_CONTROL_MOSAIC, kind<typemosaic>(), "OK R OK", writes("3", 3074)},
    {"MosaicEsc", 3074, ENUM_CONTROL_MOSAIC, kind<typemosaic>(), "OK R ESC", {}},
};

// The generator replaces the numeric suffix with the case name, so a failing test can be picked by
// name.
INSTANTIATE_TEST_SUITE_P(Rows, RowKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Without a parameter processor a row shows the default record and writes nothing, whatever keys it gets.

struct NoProcessorCase {
    const char* name;
    // Its record is put into the processor, although the row must not be able to reach it.
    int item;
    ENUM_ControlType type;
    Maker make;
    // The keys go through opening, steps and commits where the kind has them, so that each has a
    // chance to write.
    const char* script;
    // What shownTexts gives right after layout, before the first key.
    QString texts;
};

void PrintTo(const NoProcessorCase& c, std::ostream* os) { *os << c.name; }

class NoProcessor : public RowTest, public ::testing::WithParamInterface<NoProcessorCase> {};

// The processor object stays alive but unregistered, so its log can still prove that the row never
// reached it.
TEST_P(NoProcessor, ShowsTheDefaultRecordAndWritesNothing)
{
    const NoProcessorCase& c = GetParam();
    processor->useTable(c.item);
    // This has to happen before the row is made, so that the row cannot find the processor at any
    // time. It also drops the item store, which is therefore registered again below.
    resetRegistry();
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MENUANALYSIS, store.get()));
    ZorvUiObject* row = c.make(*this, c.item);
    layOut(row);
    EXPECT_EQ(c.texts, shownTexts(row));
    // Without a processor the row must still be usable, not greyed out.
    EXPECT_TRUE(row->isEnabled());
    // The temporary driver lives until the end of this statement, long enough for the whole
    // script.
    PageDriver(row, c.type, c.item, page.get()).run(c.script);
    // The whole log is checked here, not just writes(), so even a read would fail the test.
    EXPECT_TRUE(processor->log.calls().isEmpty()) << processor->log.calls().join(' ').toStdString();
}

// An empty text means that no label or button shows anything, since shownTexts leaves empty ones
// out. The address row is the exception that shows a full value: four numbers and three dots in
// separate widgets, joined as "127|.|0|.|0|.|1".
const NoProcessorCase kNoProcessorCases[] = {
    {"Action", 1026, ENUM_CONTROL_BUTTON, kind<typebutton>(), "OK", ""},
    {"Check", 1021, ENUM_CONTROL_CHECKITEM, kind<typecheckitem>(), "OK", ""},
    {"Integer", 2331, ENUM_CONTROL_INTADJUST, kind<typeintadjust>(), "OK R d7 OK", ""},
    {"Decimal", 1020, ENUM_CONTROL_FLOATADJUST, kind<typefloatadjust>(), "OK R ESC", ""},
    {"Option", 2102, ENUM_CONTROL_STRINGCOMBOX, kind<typestringcombox>(), "OK R OK ESC", ""},
    {"IconOption", 2003, ENUM_CONTROL_ICOCOMBOX, kind<typeicocombox>(), "OK R OK", ""},
    {"ButtonPair", 2378, ENUM_CONTROL_APPLYRESET, kind<typeapplyreset>(), "R OK", ""},
    {"HotBackup", 2341, ENUM_CONTROL_TWOSTRINGCOMBOX, kind<typetwostringcombox>(), "R OK OK", ""},
    {"Pictures", 2334, ENUM_CONTROL_FOURPIC, kind<typefourpic>(), "R OK", ""},
    {"AddressShowsTheLoopback", 2375, ENUM_CONTROL_IPADJUST, kind<typeipadjust>(), "OK R d3 ESC",
     "127|.|0|.|0|.|1"},
    {"Mosaic", 3074, ENUM_CONTROL_MOSAIC, kind<typemosaic>(), "OK ESC", "TotalResolution\r\n1920"},
};

INSTANTIATE_TEST_SUITE_P(Rows, NoProcessor, ::testing::ValuesIn(kNoProcessorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The option rows asked for a commit, a move or ESC while no pop-up is open change nothing; their commit check
// answers false then (the string and mosaic rows) or keeps the frame's true (icon and two-option rows).

struct ClosedCase {
    const char* name;
    int item;
    Maker make;
    // The answer expected from CurrentItemEnabled before anything has been opened.
    bool canCommit;
};

// Gives failure messages the case name, as for the other two tables.
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

class ClosedOptionRow : public RowTest, public ::testing::WithParamInterface<ClosedCase> {};

// The row is called directly because PageDriver would not send these calls: its first OK on an
// option row opens the pop-up, and it drops ESC while not editing.
TEST_P(ClosedOptionRow, ChangesNothing)
{
    const ClosedCase& c = GetParam();
    processor->useTable(c.item);
    ZorvUiObject* row = c.make(*this, c.item);
    layOut(row, 108);
    // Taken after layout and before the first call, so that the comparison at the end covers all
    // five calls.
    const QString before = shownTexts(row);
    EXPECT_EQ(c.canCommit, row->CurrentItemEnabled());
    // The 1 asks for a commit. It is sent even to the rows that answered true above, so those have
    // to turn it down themselves.
    row->EnterEntry(mi(c.item), page.get(), 1, 0);
    row->UpEntry(mi(c.item));
    row->DownEntry(mi(c.item));
    row->EscEntry(mi(c.item));
    // The second commit shows that the moves and ESC left no pending choice behind.
    row->EnterEntry(mi(c.item), page.get(), 1, 0);
    EXPECT_TRUE(processor->writes().isEmpty()) << processor->writes().join(' ').toStdString();
    EXPECT_EQ(before, shownTexts(row));
    // The page is the widget handed to EnterEntry and has no children in this test, so a pop-up
    // created on it would be found here.
    EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty()) << "no pop-up was made";
}

// One case for each kind that PageDriver::isOption accepts. The two answers differ, but the
// outcome must be the same: no write, no new text and no pop-up.
const ClosedCase kClosedCases[] = {
    {"TextOption", 2102, kind<typestringcombox>(), false},
    {"IconOption", 2003, kind<typeicocombox>(), true},
    {"HotBackup", 2341, kind<typetwostringcombox>(), true},
    {"Mosaic", 3074, kind<typemosaic>(), false},
};

// Runs under the same "Rows" prefix as the other suites; the fixture name keeps them apart.
INSTANTIATE_TEST_SUITE_P(Rows, ClosedOptionRow, ::testing::ValuesIn(kClosedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
