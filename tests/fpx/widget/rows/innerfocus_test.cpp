// The rows of several parts: how a knob turn moves the focus inside the row and what it leaves to the page, for
// the button pair (two parts), the picture row (four) and the hot-backup row (its one stop); the part that has
// the keyboard focus; what OK then writes; and the picture row's stored choice.

#include "rowharness.h"

#include "typeapplyreset.h"
#include "typefourpic.h"
#include "typetwostringcombox.h"

#include <QPushButton>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// One knob turn and its expected outcome, used by the three row fixtures below. Parts count from
// 1, and 0 means no part has the focus. speedOut is what the turn leaves in the speed argument for
// the page. The step that leaves the row isn't taken off it: from the second of two parts, speed 1
// gives after 0 and speedOut 1.
struct FocusCase {
    const char* name;
    int before;        // the inner focus the row starts from
    bool down;         // knob right (DownEntry) or left (UpEntry)
    int speed;
    bool edge;         // the row is the page's last (down) or first (up)
    int after;
    int speedOut;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

// The part of a row that has the keyboard focus: 1 to n, 0 none.
template <class Parts>
int focusedPart(QWidget* row, const Parts& parts)
{
    // focusWidget() gives the child that last took the focus inside the row, so no active window
    // is needed. The result is the index plus one, so the order of the parts must follow the
    // numbering of currentItem().
    for (int k = 0; k < parts.size(); ++k) {
        if (row->focusWidget() == parts.at(k))
            return k + 1;
    }
    return 0;
}

template <class Row>
class InnerFocus : public RowTest, public ::testing::WithParamInterface<FocusCase> {
protected:
    // Brings the row's focus to `part` the way the page does: a row entered from above gets one step right,
    // then steps inside it.
    void reach(Row* row, ENUM_MenuIndex item, int part)
    {
        for (int k = 0; k < part; ++k) {
            // DownEntry takes the speed by reference and uses it up, so each pass needs a fresh 1;
            // a shared variable would hold 0 from the second step on.
            unsigned char one = 1;
            row->DownEntry(item, one, false);
        }
        ASSERT_EQ(part, row->currentItem());
    }
};

// TEST_P pastes the fixture's name into the names it generates, which a template with arguments
// doesn't allow, so each row type gets a plain class.
class ButtonPairFocus : public InnerFocus<typeapplyreset> {};
class PictureFocus : public InnerFocus<typefourpic> {};
class HotBackupFocus : public InnerFocus<typetwostringcombox> {};

TEST_P(ButtonPairFocus, MovesInsideTheRowThenLeavesIt)
{
    const FocusCase& c = GetParam();
    processor->useTable(2378);
    auto* row = make<typeapplyreset>(2378);
    layOut(row);
    reach(row, mi(2378), c.before);
    unsigned char speed = static_cast<unsigned char>(c.speed);
    if (c.down)
        row->DownEntry(mi(2378), speed, c.edge);
    else
        row->UpEntry(mi(2378), speed, c.edge);
    EXPECT_EQ(c.after, row->currentItem());
    EXPECT_EQ(c.speedOut, speed);
    const QList<QPushButton*> parts {row->firstButton(), row->secondButton()};
    EXPECT_EQ(c.after, focusedPart(row, parts));
}

// The worked table for a row that is neither the first nor the last of its page, and the edges.
const FocusCase kPairCases[] = {
    {"DownEntersOnTheFirst", 0, true, 1, false, 1, 0},
    {"DownFastEntryLeavesAgain", 0, true, 3, false, 0, 1},
    {"DownToTheSecond", 1, true, 1, false, 2, 0},
    {"DownLeavesFromTheSecond", 2, true, 1, false, 0, 1},
    {"DownFastFromTheFirst", 1, true, 4, false, 0, 3},
    {"UpEntersOnTheSecond", 0, false, 1, false, 2, 0},
    {"UpTwoEntersOnTheFirst", 0, false, 2, false, 1, 0},
    {"UpFastEntryLeavesAgain", 0, false, 4, false, 0, 2},
    {"UpToTheFirst", 2, false, 1, false, 1, 0},
    {"UpLeavesFromTheFirst", 1, false, 1, false, 0, 1},
    {"DownStopsOnTheLastPartOfTheLastRow", 2, true, 1, true, 2, 0},
    {"DownFromTheFirstPartOfTheLastRowMayLeave", 1, true, 3, true, 0, 2},
    {"UpStopsOnTheFirstPartOfTheFirstRow", 1, false, 5, true, 1, 0},
    {"UpFromTheSecondPartOfTheFirstRowMayLeave", 2, false, 3, true, 0, 2},
    {"NoStepMovesNothing", 0, false, 0, false, 0, 0},
    {"NoStepDownMovesNothing", 2, true, 0, false, 2, 0},
};

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores. In the table, speed 3 into an unfocused pair passes over both
// buttons and leaves with 1. An edge row holds the focus when the turn starts on its outer part;
// from the first button of the last row, speed 3 still leaves, with 2.
INSTANTIATE_TEST_SUITE_P(Rows, ButtonPairFocus, ::testing::ValuesIn(kPairCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PictureFocus, MovesInsideTheRowThenLeavesIt)
{
    const FocusCase& c = GetParam();
    processor->useTable(2334);
    auto* row = make<typefourpic>(2334);
    layOut(row, 108);
    reach(row, mi(2334), c.before);
    unsigned char speed = static_cast<unsigned char>(c.speed);
    if (c.down)
        row->DownEntry(mi(2334), speed, c.edge);
    else
        row->UpEntry(mi(2334), speed, c.edge);
    EXPECT_EQ(c.after, row->currentItem());
    EXPECT_EQ(c.speedOut, speed);
    EXPECT_EQ(c.after, focusedPart(row, row->slotWidgets()));
}

// With four slots, a downward turn leaves when before plus speed exceeds 4, and the excess is
// handed back: 0 + 6 gives 2. Upwards, a row without focus counts as position 5, so speed 1 lands
// on slot 4, while speed 7 takes four steps and hands back 3. On an edge row, a turn outwards from
// the outer slot is swallowed.
const FocusCase kPictureCases[] = {
    {"DownEntersOnTheFirstSlot", 0, true, 1, false, 1, 0},
    {"DownThreeSlots", 1, true, 3, false, 4, 0},
    {"DownLeavesFromTheLastSlot", 4, true, 2, false, 0, 2},
    {"DownFastEntry", 0, true, 6, false, 0, 2},
    {"UpEntersOnTheLastSlot", 0, false, 1, false, 4, 0},
    {"UpFastEntry", 0, false, 7, false, 0, 3},
    {"UpInside", 3, false, 2, false, 1, 0},
    {"UpLeavesFromTheFirstSlot", 1, false, 1, false, 0, 1},
    {"UpStopsOnTheFirstSlotOfTheFirstRow", 1, false, 1, true, 1, 0},
    {"DownStopsOnTheLastSlotOfTheLastRow", 4, true, 1, true, 4, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, PictureFocus, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(HotBackupFocus, OneStepEntersAndTheNextLeaves)
{
    const FocusCase& c = GetParam();
    processor->useTable(2342);
    auto* row = make<typetwostringcombox>(2342);
    layOut(row);
    // reach() doesn't fit here: one step takes this row from 0 straight to 2, and a second step
    // would leave it again.
    if (c.before != 0) {
        unsigned char one = 1;
        row->DownEntry(mi(2342), one, false);
    }
    ASSERT_EQ(c.before, row->currentItem());
    unsigned char speed = static_cast<unsigned char>(c.speed);
    if (c.down)
        row->DownEntry(mi(2342), speed, c.edge);
    else
        row->UpEntry(mi(2342), speed, c.edge);
    EXPECT_EQ(c.after, row->currentItem());
    EXPECT_EQ(c.speedOut, speed);
    const QList<QPushButton*> parts {row->leftFrame(), row->rightFrame()};
    EXPECT_EQ(c.after, focusedPart(row, parts)) << "only the right part takes the focus";
}

// Entering costs one step and ends the move, so speed 3 stops on the right part and hands back 2,
// where the button pair would go on. Leaving hands back the full 3. Speed 0 enters too, while the
// button pair stays put. An upward turn on the first row is swallowed without entering.
const FocusCase kHotBackupCases[] = {
    {"DownEntersTheRightPart", 0, true, 1, false, 2, 0},
    {"DownLeavesWithTheWholeSpeed", 2, true, 3, false, 0, 3},
    {"DownFastEntryKeepsTheRest", 0, true, 3, false, 2, 2},
    {"UpEntersTheRightPart", 0, false, 1, false, 2, 0},
    {"UpLeavesWithTheWholeSpeed", 2, false, 3, false, 0, 3},
    {"DownStopsOnTheLastRow", 2, true, 1, true, 2, 0},
    {"UpOnTheFirstRowNeitherEntersNorLeaves", 0, false, 1, true, 0, 0},
    {"NoStepEntersWithoutLeavingASpeed", 0, true, 0, false, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, HotBackupFocus, ::testing::ValuesIn(kHotBackupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------

TEST_F(RowTest, ButtonPairRefreshClearsTheDrawnFocusButKeepsItsPart)
{
    processor->useTable(2378);
    processor->useTable(2379);
    auto* row = make<typeapplyreset>(2378);
    layOut(row);
    PageDriver page(row, ENUM_CONTROL_APPLYRESET, 2378, this->page.get());
    page.run("R R");
    EXPECT_EQ(row->secondButton(), row->focusWidget());
    processor->records[mi(2378)].Enable = false;
    row->SetParaEntry(mi(-1), "x", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ(nullptr, row->focusWidget());
    EXPECT_TRUE(row->styleSheet().contains("color: #54535c;"));
    EXPECT_EQ("Apply|NetReset", shownTexts(row));
    // OK acts on the part number and not on the drawn focus: focusWidget() is null by now, yet the
    // writes go to 2379, the second button's record.
    page.ok();
    EXPECT_EQ((QStringList {"CalParaLimit(,2379)", "SetParaToXml(,2379,1)"}), processor->writes());
}

TEST_F(RowTest, ButtonPairLeavingLogsNoFailure)
{
    processor->useTable(2378);
    auto* row = make<typeapplyreset>(2378);
    layOut(row);
    LogCapture log;
    // R R reaches the second button, the step marked with a bar is held there by the edge and logs
    // the limit, and R2 then leaves the row.
    PageDriver(row, ENUM_CONTROL_APPLYRESET, 2378, page.get()).run("R R R| R2");
    EXPECT_EQ(1, log.count("Down is limit"));
    EXPECT_EQ(0, log.count("set focus faild!"));
    EXPECT_EQ(0, row->currentItem());
    EXPECT_EQ(1, log.count("typeapplyreset m_currentItem is invalid!")) << "leaving clears every part";
}

struct ChoiceCase {
    const char* name;
    const char* stored;
    int before;
    int after;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PictureChoice : public RowTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PictureChoice, RefreshFocusesTheStoredSlot)
{
    const ChoiceCase& c = GetParam();
    processor->useTable(2334).strCurValue = c.stored;
    auto* row = make<typefourpic>(2334);
    layOut(row, 108);
    // InnerFocus fixes its parameter type to FocusCase, so its reach() isn't available to this
    // fixture and the steps are made by hand.
    for (int k = 0; k < c.before; ++k) {
        unsigned char one = 1;
        row->DownEntry(mi(2334), one, false);
    }
    row->SetParaEntry(mi(-1), QString(), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(c.after, row->currentItem());
    EXPECT_EQ(c.after, focusedPart(row, row->slotWidgets()));
    EXPECT_TRUE(processor->writes().isEmpty());
}

const ChoiceCase kChoiceCases[] = {
    {"BuiltInRecord", "1", 3, 1},
    {"ThirdSlot", "3", 0, 3},
    {"NotANumberKeepsTheFocus", "x", 2, 2},
    {"OutsideTheSlotsKeepsTheFocus", "5", 4, 4},
    {"ZeroKeepsNoFocus", "0", 0, 0},
};

// A stored number from 1 to 4 moves the focus to that slot, so a stored 1 brings it from slot 3
// back to slot 1. Text that isn't a number, or a number outside the slots, leaves the focus where
// it was.
INSTANTIATE_TEST_SUITE_P(Rows, PictureChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowTest, PictureRowFromTheThirdSlot)
{
    processor->useTable(2334).strCurValue = "3";
    auto* row = make<typefourpic>(2334);
    layOut(row, 108);
    PageDriver page(row, ENUM_CONTROL_FOURPIC, 2334, this->page.get());
    page.run("S=/0");
    EXPECT_EQ(0, page.knob(true));
    EXPECT_EQ(4, row->currentItem());
    EXPECT_EQ(1, page.knob(true)) << "the next step leaves the row for the apply row below";
    EXPECT_EQ(0, row->currentItem());
    // The row has just been left, and two steps left from there would end on slot 3. The refresh
    // first puts the focus back on slot 3, from which they reach slot 1.
    page.run("S=/0 L L");
    LogCapture log;
    EXPECT_EQ(0, page.knob(false, 1, true));
    EXPECT_EQ(1, row->currentItem());
    EXPECT_TRUE(log.contains("up is limit"));
}

} // namespace
