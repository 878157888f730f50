// The option rows with their pop-ups: values applied from outside (reports, keys, stores) with what is shown and
// written back; where the pop-up opens; refreshes and stores that call back into a row while it commits; the
// choices that cannot be committed; and what the mosaic and hot-backup rows show besides their option.

#include "rowharness.h"

#include "icocomboxtable.h"
#include "stringcomboxtable.h"
#include "typeicocombox.h"
#include "typemosaic.h"
#include "typestringcombox.h"
#include "typetwostringcombox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// The limit call and the store are built separately here, because a value that the limit changes
// differs between the two: limit("1") is followed by kept("3").
QString limit(const QString& v, int item) { return QString("CalParaLimit(%1,%2)").arg(v).arg(item); }
QString kept(const QString& v, int item, int mode)
{
    return QString("SetParaToXml(%1,%2,%3)").arg(v).arg(item).arg(mode);
}

struct ApplyCase {
    const char* name;
    const char* value;
    // 0 in the cases of reports, 1 in those of keys and 2 in those of stores; the tests cast it to
    // the mode enumeration.
    int mode;
    bool limited; // the processor's limit turns "1" into "3"
    // The option's text for the text and mosaic rows, and the option's number, which selects the
    // image, for the icon row.
    QString shown;
    QStringList writes;
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

// Changes one option into another that also exists, so a row that showed the value it was given
// would be told apart from one that shows the corrected value.
QString oneBecomesThree(const QString& v) { return v == "1" ? "3" : v; }

class TextOptionApplied : public RowTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(TextOptionApplied, ShowsAndWritesBack)
{
    const ApplyCase& c = GetParam();
    // The record starts on "2", whose text is DVI1. The empty value must show exactly that, and
    // the other cases move away from it.
    processor->useTable(2101).strCurValue = "2";
    if (c.limited)
        processor->limits[2101] = oneBecomesThree;
    auto* row = make<typestringcombox>(2101);
    row->SetParaEntry(mi(-1), c.value, static_cast<ENUM_MODE_SET_XML>(c.mode));
    EXPECT_EQ("InputSource|" + c.shown, shownTexts(row));
    EXPECT_EQ(c.writes, processor->writes());
}

// An option that stands is stored in the mode it came with, and a report is not stored at all.
// Once the value has to change, the mode given no longer matters and the store is made in mode 1.
// A value that is no option, be it "8" or "x", is replaced by "0" before the limit is asked, so
// the log never mentions it.
const ApplyCase kTextOptionCases[] = {
    {"EmptyOnlyRefreshes", "", 0, false, "DVI1", {}},
    {"ReportOfAnOption", "0", 0, false, "HDMI1", {limit("0", 2101)}},
    {"KeyOfAnOption", "0", 1, false, "HDMI1", {limit("0", 2101), kept("0", 2101, 1)}},
    {"StoreOfAnOption", "5", 2, false, "OPT1-1", {limit("5", 2101), kept("5", 2101, 2)}},
    {"ReportTheLimitsChange", "1", 0, true, "DVI2", {limit("1", 2101), kept("3", 2101, 1)}},
    {"StoreTheLimitsChange", "1", 2, true, "DVI2", {limit("1", 2101), kept("3", 2101, 1)}},
    {"ReportOfNoOption", "8", 0, false, "HDMI1", {limit("0", 2101), kept("0", 2101, 1)}},
    {"ReportOfNoOptionAtAll", "x", 2, false, "HDMI1", {limit("0", 2101), kept("0", 2101, 1)}},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextOptionApplied, ::testing::ValuesIn(kTextOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MosaicApplied : public RowTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(MosaicApplied, ShowsAndWritesBack)
{
    const ApplyCase& c = GetParam();
    processor->useTable(3074);
    if (c.limited)
        processor->limits[3074] = oneBecomesThree;
    auto* row = make<typemosaic>(3074);
    // Begins after the row is built, so the line looked for below comes from the call under test
    // and not from the construction.
    LogCapture log;
    row->SetParaEntry(mi(-1), c.value, static_cast<ENUM_MODE_SET_XML>(c.mode));
    // Only the first box follows the value; the total resolution and the second box keep what the
    // record gives them.
    EXPECT_EQ("TotalResolution\r\n3840x1080|" + c.shown + "|HDMI2", shownTexts(row));
    EXPECT_EQ(c.writes, processor->writes());
    EXPECT_TRUE(log.contains("sourceLable1->setText " + c.shown));
}

// The numbers belong to this item: OPT1-1 is 4 here but 5 for item 2101. The empty value comes
// with mode 1 and still writes nothing.
const ApplyCase kMosaicCases[] = {
    {"EmptyOnlyRefreshes", "", 1, false, "DVI1", {}},
    {"ReportOfASource", "4", 0, false, "OPT1-1", {limit("4", 3074)}},
    {"SourceKeyWritesAtOnce", "5", 1, false, "OPT1-2", {limit("5", 3074), kept("5", 3074, 1)}},
    {"StoreOfASource", "3", 2, false, "DVI2", {limit("3", 3074), kept("3", 3074, 2)}},
    {"ReportTheLimitsChange", "1", 0, true, "DVI2", {limit("1", 3074), kept("3", 3074, 1)}},
    {"ReportOfNoSource", "9", 0, false, "HDMI1", {limit("0", 3074), kept("0", 3074, 1)}},
};

INSTANTIATE_TEST_SUITE_P(Rows, MosaicApplied, ::testing::ValuesIn(kMosaicCases),
                         [](const auto& info) { return std::string(info.param.name); });

class IconOptionApplied : public RowTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(IconOptionApplied, ShowsAndWritesBack)
{
    const ApplyCase& c = GetParam();
    processor->useTable(2003).strCurValue = "2";
    if (c.limited)
        processor->limits[2003] = oneBecomesThree;
    auto* row = make<typeicocombox>(2003);
    row->SetParaEntry(mi(-1), c.value, static_cast<ENUM_MODE_SET_XML>(c.mode));
    // The 0 before the placeholder is part of the file name, so option 6 uses RoutingWay_06.png.
    const QString path = QString(":/resource/image/screen/RoutingWay/RoutingWay_0%1.png").arg(c.shown);
    // Compared as images, because QPixmap has no comparison by content.
    EXPECT_EQ(QPixmap(path).toImage(), row->valueLabel()->pixmap()->toImage()) << c.shown.toStdString();
    EXPECT_EQ(c.shown, row->lastValue());
    EXPECT_EQ(c.writes, processor->writes());
}

// "12" is no option of this row and falls back to "0", image included, with the correction stored
// in mode 1.
const ApplyCase kIconOptionCases[] = {
    {"EmptyOnlyRefreshes", "", 0, false, "2", {}},
    {"ReportOfAnOption", "6", 0, false, "6", {limit("6", 2003)}},
    {"KeyOfAnOption", "6", 1, false, "6", {limit("6", 2003), kept("6", 2003, 1)}},
    {"ReportTheLimitsChange", "1", 0, true, "3", {limit("1", 2003), kept("3", 2003, 1)}},
    {"ReportOfNoOption", "12", 0, false, "0", {limit("0", 2003), kept("0", 2003, 1)}},
};

INSTANTIATE_TEST_SUITE_P(Rows, IconOptionApplied, ::testing::ValuesIn(kIconOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Every option row opens its pop-up over the right-hand part of the page, under the title line.

struct OpenCase {
    const char* name;
    int item;
    std::function<ZorvUiObject*(RowTest&, int)> make;
    // Each row type has its own popup(), so a case casts the row back to its type. The static_cast
    // is valid only while make in the same case builds that very type.
    std::function<QWidget*(ZorvUiObject*)> popup;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class PopupOpened : public RowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PopupOpened, OverTheRightOfThePage)
{
    const OpenCase& c = GetParam();
    processor->useTable(c.item);
    ZorvUiObject* row = c.make(*this, c.item);
    EXPECT_EQ(nullptr, c.popup(row));
    row->EnterEntry(mi(c.item), page.get(), 0, 0);
    QWidget* popup = c.popup(row);
    ASSERT_NE(nullptr, popup);
    // The pop-up is a child of the page and not of the row, so it can cover its neighbours and is
    // deleted together with the page.
    EXPECT_EQ(page.get(), popup->parentWidget());
    // Covers x from 130 to 319 and y from 24 to 239, which leaves the top 24 pixels free.
    EXPECT_EQ(QRect(130, 24, 190, 216), popup->geometry());
    EXPECT_TRUE(popup->isVisibleTo(page.get()));
    row->EnterEntry(mi(c.item), page.get(), 0, 0);
    EXPECT_EQ(popup, c.popup(row)) << "a second opening keeps the open pop-up";
    // Counts the direct children as well, since a second pop-up could lie on the page although
    // popup() still returns the first.
    EXPECT_EQ(1, page->findChildren<ZorvUiObject*>(QString(), Qt::FindDirectChildrenOnly).size());
    row->EscEntry(mi(c.item));
    // Both views must agree right after the call: the row has forgotten the pop-up and the page no
    // longer has it as a child. No event loop runs here, so a postponed deletion would still be
    // found.
    EXPECT_EQ(nullptr, c.popup(row));
    EXPECT_TRUE(page->findChildren<ZorvUiObject*>().isEmpty()) << "closing deletes it";
}

const OpenCase kOpenCases[] = {
    {"TextOption", 2102, RowTest::kind<typestringcombox>(),
     [](ZorvUiObject* r) -> QWidget* { return static_cast<typestringcombox*>(r)->popup(); }},
    {"IconOption", 3071, RowTest::kind<typeicocombox>(),
     [](ZorvUiObject* r) -> QWidget* { return static_cast<typeicocombox*>(r)->popup(); }},
    {"HotBackup", 2341, RowTest::kind<typetwostringcombox>(),
     [](ZorvUiObject* r) -> QWidget* { return static_cast<typetwostringcombox*>(r)->popup(); }},
    {"Mosaic", 3074, RowTest::kind<typemosaic>(),
     [](ZorvUiObject* r) -> QWidget* { return static_cast<typemosaic*>(r)->popup(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, PopupOpened, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------

TEST_F(RowTest, RefreshDuringTheCommitReachesTheOpenPopup)
{
    processor->useTable(2102).strCurValue = "2";
    auto* row = make<typestringcombox>(2102);
    PageDriver page(row, ENUM_CONTROL_STRINGCOMBOX, 2102, this->page.get());
    QString during;
    // Runs inside the store, while the commit that caused it has not yet returned, and notes what
    // the row's pop-up looks like at that moment.
    processor->afterStore = [&](const QString&, ENUM_MenuIndex index, ENUM_MODE_SET_XML) {
        row->UpdateALLUI(index);
        during = row->popup() == nullptr ? "closed" : row->popup()->strCurValue;
    };
    // Opens on "2", moves up to "1" and commits. The hook must still find the pop-up open on "1";
    // it is closed only after the store has returned.
    page.run("OK L OK");
    EXPECT_EQ("1", during) << "the store's refresh met the open pop-up";
    EXPECT_EQ(nullptr, row->popup());
    EXPECT_EQ("ScalingMode|PixeltoPixel", shownTexts(row));
}

TEST_F(RowTest, StoreThatClosesThePopupDuringTheCommit)
{
    // A side effect may make the page go back, which closes an open pop-up first.
    struct Case {
        int item;
        std::function<ZorvUiObject*(RowTest&, int)> make;
        ENUM_ControlType type;
    };
    const Case cases[] = {{2102, RowTest::kind<typestringcombox>(), ENUM_CONTROL_STRINGCOMBOX},
                          {3071, RowTest::kind<typeicocombox>(), ENUM_CONTROL_ICOCOMBOX},
                          {2341, RowTest::kind<typetwostringcombox>(), ENUM_CONTROL_TWOSTRINGCOMBOX},
                          {3074, RowTest::kind<typemosaic>(), ENUM_CONTROL_MOSAIC}};
    for (const Case& c : cases) {
        processor->useTable(c.item);
        ZorvUiObject* row = c.make(*this, c.item);
        // Closes the pop-up in the middle of the commit, so the row must not use the pop-up again
        // once the store returns. The row pointer is captured by value because each pass makes
        // another row.
        processor->afterStore = [row](const QString&, ENUM_MenuIndex index, ENUM_MODE_SET_XML) {
            row->EscEntry(index);
        };
        PageDriver(row, c.type, c.item, page.get()).run("OK R OK");
        EXPECT_TRUE(page->findChildren<ZorvUiObject*>().isEmpty()) << c.item;
        // One limit call and one store: closing early neither drops the commit nor repeats it.
        EXPECT_EQ(2, processor->writes().size()) << c.item;
        // The rows share one log, and the count above is meant for a single row.
        processor->log.clear();
    }
    // The hook holds a pointer to the last row, so it is removed before the test ends.
    processor->afterStore = nullptr;
}

TEST_F(RowTest, PopupGoneWithItsPageLeavesTheRowClosed)
{
    processor->useTable(2102);
    auto* row = make<typestringcombox>(2102);
    auto gone = std::make_unique<QWidget>();
    row->EnterEntry(mi(2102), gone.get(), 0, 0);
    ASSERT_NE(nullptr, row->popup());
    // Deleting a widget deletes its children, so the pop-up disappears without EscEntry being
    // called. The row must then answer null instead of keeping a pointer to the deleted object.
    gone.reset();
    EXPECT_EQ(nullptr, row->popup());
    row->EnterEntry(mi(2102), page.get(), 1, 0);
    row->DownEntry(mi(2102));
    EXPECT_TRUE(processor->writes().isEmpty());
}

TEST_F(RowTest, DisabledCurrentOptionCannotBeCommitted)
{
    ST_ItemInfo& r = processor->useTable(2102);
    r.strCurValue = "1";
    // Params1 holds the states of the options by their key, and "Disable" here hits the very
    // option that is current.
    r.Params1.insert("1", "Disable");
    auto* row = make<typestringcombox>(2102);
    PageDriver page(row, ENUM_CONTROL_STRINGCOMBOX, 2102, this->page.get());
    // The first OK opens on the disabled option "1" and the second is refused. After R the
    // highlight is on "2", which can be committed, and the log must show no trace of the first
    // attempt.
    page.run("OK OK");
    EXPECT_TRUE(page.editing()) << "the pop-up stays open";
    EXPECT_NE(nullptr, row->popup());
    page.run("R OK");
    EXPECT_FALSE(page.editing());
    EXPECT_EQ((QStringList {limit("2", 2102), kept("2", 2102, 1)}), processor->writes());
}

TEST_F(RowTest, OptionWithoutStatesCanOnlyBeClosed)
{
    // With no states at all, no option counts as enabled. Each further OK is refused and the edit
    // can be left only with ESC.
    processor->useTable(2102).Params1.clear();
    auto* row = make<typestringcombox>(2102);
    PageDriver page(row, ENUM_CONTROL_STRINGCOMBOX, 2102, this->page.get());
    page.run("OK R OK OK");
    EXPECT_TRUE(page.editing());
    page.run("ESC");
    EXPECT_EQ(nullptr, row->popup());
    EXPECT_TRUE(processor->writes().isEmpty());
}

TEST_F(RowTest, FrameRatesAreRecomputedBeforeThePopupIsBuilt)
{
    processor->useTable(3024);
    // The processor disables the rates that the custom resolution cannot carry and refreshes the row.
    processor->limits[3024] = [this](const QString& v) {
        // Changes the record during the limit call, as the comment above describes: keys 10 and up
        // become disabled while 0 to 9 stay as they are.
        ST_ItemInfo& rates = processor->records[mi(3024)];
        for (int k = 10; k < rates.Params.size(); ++k)
            rates.Params1.insert(QString::number(k), "Disable");
        return v;
    };
    auto* row = make<typestringcombox>(3024);
    row->EnterEntry(mi(3024), page.get(), 0, 0);
    // The model has to reflect the change already, so the limit must be asked before the pop-up
    // reads the states. A model built first would have missed it.
    QStandardItemModel* model = row->popup()->model();
    EXPECT_TRUE(model->item(9)->isEnabled());
    EXPECT_FALSE(model->item(10)->isEnabled());
    EXPECT_FALSE(model->item(14)->isEnabled());
    // Opening asks the limit with an empty value, which serves the recalculation alone: nothing is
    // stored.
    EXPECT_EQ(QStringList {limit("", 3024)}, processor->writes());
    row->EscEntry(mi(3024));
}

TEST_F(RowTest, TestPatternEscKeepsTheVariantWrittenLast)
{
    processor->useTable(2327);
    auto* row = make<typeicocombox>(2327);
    // Each move already takes effect on this item, so ESC does not go back: value() stays on "2"
    // and the label on its image, while lastValue() still gives "0".
    PageDriver(row, ENUM_CONTROL_ICOCOMBOX, 2327, page.get()).run("OK R R ESC");
    EXPECT_EQ("2", row->value());
    EXPECT_EQ("0", row->lastValue());
    EXPECT_EQ(QPixmap(":/resource/image/imageControl/grad_02.png").toImage(),
              row->valueLabel()->pixmap()->toImage());
}

// ---------------------------------------------------------------------------------------------------------------
// The mosaic row besides its option: the arrangement of the boxes, the total resolution, a box's text, and the
// choices its source names allow.

QString arrangement(typemosaic* row)
{
    // The source layout is expected as the last item. For an item that holds a widget, layout() is
    // null and the answer becomes "other".
    QLayoutItem* last = row->mainLayout()->itemAt(row->mainLayout()->count() - 1);
    const QString placed = last->layout() == row->verticalSourceLayout()     ? "vertical"
                           : last->layout() == row->horizontalSourceLayout() ? "horizontal"
                                                                             : "other";
    QLabel* a = row->sourceLabel(0);
    QLabel* b = row->sourceLabel(1);
    // QRect::right() is x + width - 1, so a box at x 0 with width 50 ends at 49 and its neighbour
    // must start at 50. A gap or an overlap of one pixel already counts as "apart".
    const QString boxes = a->y() == b->y() && b->x() == a->geometry().right() + 1 ? "side by side"
                          : a->x() == b->x() && b->y() == a->geometry().bottom() + 1 ? "one above the other"
                                                                                     : "apart";
    return QString("%1, %2 items, %3").arg(placed).arg(row->mainLayout()->count()).arg(boxes);
}

TEST_F(RowTest, MosaicArrangesItsBoxesByTheTemplate)
{
    processor->useTable(3074);
    auto* row = make<typemosaic>(3074);
    // Forces the layout to be computed now. Without an event loop the boxes would keep the
    // geometry from before the change.
    const auto settle = [&] {
        layOut(row, 108);
        row->layout()->activate();
        return arrangement(row);
    };
    EXPECT_EQ("vertical, 3 items, one above the other", settle());
    row->updateSplite("1");
    EXPECT_EQ("horizontal, 3 items, side by side", settle());
    // Repeats the same template: the count of 3 would grow if the source layout were added once
    // more without being taken out.
    row->updateSplite("1");
    EXPECT_EQ("horizontal, 3 items, side by side", settle()) << "one source layout, however often";
    row->updateSplite("0");
    EXPECT_EQ("vertical, 3 items, one above the other", settle());
    EXPECT_EQ("TotalResolution\r\n3840x1080|DVI1|HDMI2", shownTexts(row));
}

TEST_F(RowTest, MosaicTotalResolutionAndBoxes)
{
    processor->useTable(3074);
    auto* row = make<typemosaic>(3074);
    row->updatePixValue("1920x2160");
    EXPECT_EQ("TotalResolution\r\n1920x2160", row->sizeLabel()->text());
    row->updateSource(ENUM_SOURCELABLE_SECOND, "DVI2");
    // An index that is neither of the two named boxes lands in the second one, so OPT1-2 replaces
    // the DVI2 set just before.
    row->updateSource(static_cast<ENUM_SOURCELABLEINDEX>(7), "OPT1-2");
    row->updateSource(ENUM_SOURCELABLE_FIRST, "HDMI1");
    EXPECT_EQ("TotalResolution\r\n1920x2160|HDMI1|OPT1-2", shownTexts(row));
    // The update calls changed only the labels and not the record, so an empty store brings back
    // all three texts.
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ("TotalResolution\r\n3840x1080|DVI1|HDMI2", shownTexts(row)) << "a refresh shows the record again";
    EXPECT_TRUE(processor->writes().isEmpty());
}

TEST_F(RowTest, MosaicConsultsItsSourceNamesBeforeACommit)
{
    ST_ItemInfo& r = processor->useTable(3074);
    // This row looks for "Disable" among the source names in Params, unlike the text option, which
    // looks at the states in Params1.
    r.Params.insert("3", "Disable");
    auto* row = make<typemosaic>(3074);
    // Without a pop-up there is no highlighted source, and the answer is false although the stored
    // source could be chosen.
    EXPECT_FALSE(row->CurrentItemEnabled()) << "closed";
    PageDriver page(row, ENUM_CONTROL_MOSAIC, 3074, this->page.get());
    page.run("OK");
    EXPECT_EQ("2", row->popup()->strCurValue) << "the pop-up highlights the stored first source";
    EXPECT_TRUE(row->CurrentItemEnabled());
    // Moves from "2" to "3", whose name is now "Disable", and the commit is refused. The next R
    // reaches "4", which is stored and shown as OPT1-1; the second box stays as it was.
    page.run("R OK");
    EXPECT_TRUE(page.editing()) << "a source named \"Disable\" cannot be chosen";
    page.run("R OK");
    EXPECT_FALSE(page.editing());
    EXPECT_EQ((QStringList {limit("4", 3074), kept("4", 3074, 1)}), processor->writes());
    EXPECT_EQ("TotalResolution\r\n3840x1080|OPT1-1|HDMI2", shownTexts(row));
}

TEST_F(RowTest, MosaicDisabledByItsRecord)
{
    // The record's Enable flag is not applied while the row is built; the first refresh does that,
    // even one with an empty value.
    processor->useTable(3074).Enable = false;
    auto* row = make<typemosaic>(3074);
    EXPECT_TRUE(row->isEnabled()) << "built enabled";
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_FALSE(row->isEnabled());
}

// ---------------------------------------------------------------------------------------------------------------
// The hot-backup row besides its option: the backup arrow and the colour of the backup choice.

TEST_F(RowTest, HotBackupArrowAndChoiceColour)
{
    processor->useTable(2343);
    auto* row = make<typetwostringcombox>(2343);
    // Names the image the arrow label shows. The branches return C strings, which is why the
    // results are compared with EXPECT_STREQ: EXPECT_EQ would compare the pointers.
    const auto arrow = [row] {
        const QImage shown = row->arrowLabel()->pixmap()->toImage();
        if (shown == QPixmap(":/resource/image/mainWindow/hotbackup_available.png").toImage())
            return "available";
        if (shown == QPixmap(":/resource/image/mainWindow/hotbackup_normal.png").toImage())
            return "normal";
        return "other";
    };
    EXPECT_STREQ("normal", arrow());
    row->setTwoArrow(true);
    EXPECT_STREQ("available", arrow());
    row->SetParaEntry(mi(-1), "1", ENUM_MODE_DEVICE_REPORT);
    EXPECT_STREQ("available", arrow()) << "a refresh keeps the arrow";
    row->setTwoArrow(false);
    EXPECT_STREQ("normal", arrow());
    EXPECT_EQ("color: #b8b4cc;", row->rightLabel()->styleSheet());
    row->SetRightTextEnable(false);
    EXPECT_EQ("color: #54535c;", row->rightLabel()->styleSheet());
    // Enabling does not return to the colour the row was built with: the text goes from #b8b4cc
    // through #54535c to #FCFCFC.
    row->SetRightTextEnable(true);
    EXPECT_EQ("color: #FCFCFC;", row->rightLabel()->styleSheet());
    EXPECT_TRUE(processor->writes().isEmpty());
}

TEST_F(RowTest, HotBackupRefreshShowsTheStoredChoice)
{
    processor->useTable(2341);
    auto* row = make<typetwostringcombox>(2341);
    // Unlike the other option rows, this one ignores the value it is given and reads the record.
    // The "1" therefore changes nothing until the record itself holds "1".
    row->SetParaEntry(mi(-1), "1", ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("HDMI1|N/A", shownTexts(row)) << "the value given is not used";
    processor->records[mi(2341)].strCurValue = "1";
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ("HDMI1|HDMI2", shownTexts(row));
    row->EnterEntry(mi(2341), page.get(), 0, 0);
    EXPECT_EQ("1", row->popup()->strCurValue);
    processor->records[mi(2341)].strCurValue = "0";
    // The pop-up is open on "1" while the record changes to "0". The refresh must move both the
    // highlight and the row's text, or a following OK would commit the old choice.
    row->UpdateALLUI(mi(2341));
    EXPECT_EQ("0", row->popup()->strCurValue) << "a reset moves the open pop-up";
    EXPECT_EQ("HDMI1|N/A", shownTexts(row));
    row->EscEntry(mi(2341));
    // Refreshing, opening and closing neither store anything nor ask the limit.
    EXPECT_TRUE(processor->writes().isEmpty());
}

} // namespace
