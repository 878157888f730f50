// The action, sub-page, information, tip, apply and check rows refreshed from outside (the processor's
// SetParaEntry and UpdateALLUI, the page's UpdateTagName and ChangeStyleEntry), and the moment a check row shows
// its mark.

#include "rowharness.h"

#include "typeapply.h"
#include "typebutton.h"
#include "typecheckitem.h"
#include "typeinformation.h"
#include "typemainbutton.h"
#include "typetip.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

const QString kUsed = ":/resource/image/sceneSetting/sceneused.png";

// The null test comes first because a label without a picture returns a null pointer. The pixels
// are compared as images, since QPixmap has no equality operator of its own.
bool showsPicture(QLabel* label, const QString& path)
{
    return label->pixmap() != nullptr && label->pixmap()->toImage() == QPixmap(path).toImage();
}

// The record is changed behind the row's back after the row is made, so each new text or picture
// can only have come through the refresh call just before the check.
TEST_F(RowTest, ActionRowRefreshShowsTheGivenOrTheStoredValue)
{
    processor->useTable(1027);
    auto* row = make<typebutton>(1027);
    processor->records[mi(1027)].strCurValue = "Saved";
    processor->records[mi(1027)].Icon = kUsed;
    // Index -1 addresses the row's own item. An empty value makes the row fall back on the record,
    // hence "Saved".
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ("Preset2|Saved", shownTexts(row));
    EXPECT_TRUE(showsPicture(row->iconLabel(), kUsed));
    // The given value wins on screen but is not kept: the record still holds "Saved", which is why
    // the UpdateALLUI that follows brings it back.
    row->SetParaEntry(mi(1027), "Used", ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("Preset2|Used", shownTexts(row)) << "shown although the store holds another";
    row->UpdateALLUI(mi(1027));
    EXPECT_EQ("Preset2|Saved", shownTexts(row));
    // Only the caption changes here. The record's Tag stays as it was, so the next UpdateALLUI
    // replaces the file name with "Preset2" again.
    row->UpdateTagName(mi(1027), "cab_a.rcfgx");
    EXPECT_EQ("cab_a.rcfgx|Saved", shownTexts(row));
    row->UpdateALLUI(mi(1027));
    EXPECT_EQ("Preset2|Saved", shownTexts(row)) << "the stored text key again";
    processor->records[mi(1027)].Enable = false;
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_FALSE(row->isEnabled());
    EXPECT_TRUE(processor->writes().isEmpty());
}

// The row's item is -1, the same number that callers use for "your own item", so the index matches
// and the row still has to do nothing.
TEST_F(RowTest, RowWithoutItemIgnoresRefreshesOfItsOwnItem)
{
    auto* row = make<typebutton>(-1);
    // Making the row may already have read from the processor. Clearing the log here leaves only
    // the calls caused by the refresh.
    processor->log.clear();
    row->SetParaEntry(mi(-1), "Used", ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("", shownTexts(row));
    EXPECT_TRUE(processor->log.calls().isEmpty()) << "nothing is read";
}

TEST_F(RowTest, SubPageRowRefreshIgnoresTheValue)
{
    processor->useTable(1049);
    auto* row = make<typemainbutton>(1049);
    processor->records[mi(1049)].Tag = "InputBackup2";
    processor->records[mi(1049)].Enable = false;
    // The text "17" must not turn up anywhere: caption and enabled state are taken from the
    // changed record.
    row->SetParaEntry(mi(-1), "17", ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("InputBackup2", shownTexts(row));
    EXPECT_FALSE(row->isEnabled());
}

TEST_F(RowTest, InformationRowRefresh)
{
    processor->useTable(2364).strCurValue = "V2.1";
    auto* row = make<typeinformation>(2364);
    EXPECT_EQ("ProgramVersion|V2.1", shownTexts(row));
    // Showing "V3.0" leaves the record at "V2.1", so the store-only refresh below returns to the
    // older text.
    row->SetParaEntry(mi(-1), "V3.0", ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("ProgramVersion|V3.0", shownTexts(row));
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ("ProgramVersion|V2.1", shownTexts(row));
    // The row is called directly because PageDriver::ok never passes OK to an information row. The
    // limit check has to precede the store, and both carry an empty value.
    row->EnterEntry(mi(2364));
    EXPECT_EQ((QStringList {"CalParaLimit(,2364)", "SetParaToXml(,2364,1)"}), processor->writes())
        << "a caller other than the page gets the action";
}

// The language is read from the Choice of item 1070, not from the tip's own item: "1" gives the
// Arial style and "0" the Chinese font. Item 1070 therefore needs a record too.
TEST_F(RowTest, TipRowTakesTheLanguageOfTheInterfaceAtEachRefresh)
{
    processor->useTable(2370).Tag = "TipReset";
    processor->useTable(1070).Choice = "1";
    auto* row = make<typetip>(2370);
    // No style is set while the row is being made; the first refresh brings it.
    EXPECT_EQ("", row->textLabel()->styleSheet());
    LogCapture log;
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ("*{font-family: \"Arial\";font-size: 18px;color: #83818c;background-color:rgba(0,0,0,0);}",
              row->textLabel()->styleSheet());
    EXPECT_TRUE(log.contains("English"));
    processor->records[mi(1070)].Choice = "0";
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ("*{font-family: \"宋体\";font-size: 18px;color: #70739c;background-color:rgba(0,0,0,0);}",
              row->textLabel()->styleSheet());
    EXPECT_TRUE(log.contains("Chinese"));
}

TEST_F(RowTest, TipTextWrapsInsideItsRow)
{
    processor->useTable(1064).Tag = "A tip long enough to need more than one line of the row to be shown whole";
    auto* row = make<typetip>(1064);
    layOut(row, 72);
    // The row is 320 pixels wide and QRect::right() is left + width - 1, so 319 is the last column
    // inside it.
    EXPECT_LE(row->textLabel()->geometry().right(), 319);
    // The height needed at the label's real width is compared with a single line of its font, with
    // one pixel of tolerance.
    EXPECT_GT(row->textLabel()->heightForWidth(row->textLabel()->width()),
              row->textLabel()->fontMetrics().height() + 1)
        << "more than one line";
}

TEST_F(RowTest, ApplyRowTakesTheFocusWhileSelected)
{
    processor->useTable(2355);
    auto* row = make<typeapply>(2355);
    layOut(row);
    // Focus belongs to the active window, so the row is made active before it is asked to take the
    // focus.
    QApplication::setActiveWindow(row);
    row->ChangeStyleEntry(mi(2355), 1);
    EXPECT_EQ(row->button(), row->focusWidget());
    row->ChangeStyleEntry(mi(2355), 0);
    EXPECT_EQ(nullptr, row->focusWidget());
    processor->records[mi(2355)].Enable = false;
    processor->records[mi(2355)].Tag = "Reset";
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    // With Enable false the grey look comes from the style sheet alone, which is why isEnabled()
    // must still be true below.
    EXPECT_EQ("QPushButton{border-style: inset;border-radius:4px;color: #54535c; border: 1px solid #3939ad;}"
              "QPushButton:focus{background:#3939ad; color: #54535c;outline: none;}",
              row->button()->styleSheet());
    EXPECT_EQ("Reset", row->button()->text());
    EXPECT_TRUE(row->isEnabled()) << "the apply row is never a disabled widget";
}

// The check mark of the sending-card mode is shown before the processor runs the mode change, every other one
// after it; the processor's refresh then shows what the store holds.
struct MarkCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    int item;
    // The visibility expected inside the store callback, not after EnterEntry has returned.
    bool shownDuringTheStore;
};

class CheckMark : public RowTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CheckMark, ShownBeforeOrAfterTheStore)
{
    const MarkCase& c = GetParam();
    processor->useTable(c.item).Choice = "0";
    auto* row = make<typecheckitem>(c.item);
    // isVisibleTo(row) asks whether the mark would show if the row did. The row itself is never
    // shown here, so isVisible() would be false in every case.
    EXPECT_FALSE(row->checkLabel()->isVisibleTo(row));
    // Empty means that the callback never ran, which a plain bool could not tell from a hidden
    // mark.
    std::optional<bool> during;
    // The callback refers to locals of this test, so it is valid only while the test body runs.
    processor->afterStore = [&](const QString&, ENUM_MenuIndex, ENUM_MODE_SET_XML) {
        during = row->checkLabel()->isVisibleTo(row);
    };
    row->EnterEntry(mi(c.item));
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(c.shownDuringTheStore, *during);
    // Both orders end with a visible mark, although the record's Choice is still "0".
    EXPECT_TRUE(row->checkLabel()->isVisibleTo(row));
    // The store has not recorded the choice: the next refresh shows the store's answer.
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_FALSE(row->checkLabel()->isVisibleTo(row));
    // The choice is set by hand because the action stores an empty value and RowProcessor itself
    // only ever writes strCurValue.
    processor->records[mi(c.item)].Choice = "1";
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_TRUE(row->checkLabel()->isVisibleTo(row));
}

// For item 1069 the callback must already see the mark. For 1067 and 1022 it must see none, and
// the mark appears by the time EnterEntry returns.
const MarkCase kMarkCases[] = {
    {"SendingCardModeMarkedFirst", 1069, true},
    {"VideoControllerModeMarkedAfterwards", 1067, false},
    {"FreezeMarkedAfterwards", 1022, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, CheckMark, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
