// The option pop-ups: where a move lands (wrap-around, disabled options skipped, the fall-back to the first
// option, the reversed lists), what they show and highlight when they open, a refresh while open, their look,
// and the delegate that paints no focus frame.

#include "rowharness.h"

#include "focusdelegate.h"
#include "icocomboxtable.h"
#include "stringcomboxtable.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// An option record of `count` options "O0", "O1", ...; the options listed in `disabled` are "Disable".
void options(ST_ItemInfo& r, int count, std::initializer_list<int> disabled, const char* value, int col = 0,
             bool withStates = true)
{
    // Both maps are emptied first, because options already in the record would join the list. With
    // withStates false and nothing disabled, Params1 stays empty, which makes the case without
    // states.
    r.Params.clear();
    r.Params1.clear();
    for (int k = 0; k < count; ++k) {
        r.Params.insert(QString::number(k), QString("O%1").arg(k));
        if (withStates)
            r.Params1.insert(QString::number(k), "Enable");
    }
    // This has to follow the loop: inserting an existing key replaces its value, so the other way
    // round the loop would set these options back to Enable.
    for (int k : disabled)
        r.Params1.insert(QString::number(k), "Disable");
    r.strCurValue = value;
    r.Col = col;
}

// What a string pop-up shows: each option's text, "(off)" when disabled, "*" on the highlighted one.
QString listed(stringcomboxtable* popup)
{
    QStringList out;
    QStandardItemModel* m = popup->model();
    const QModelIndex current = popup->tableView()->currentIndex();
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            QStandardItem* i = m->item(r, c);
            // A grid whose last row isn't full has places without an item: five options in two
            // columns leave row 2, column 1 empty.
            if (i == nullptr)
                continue;
            out.append(i->text() + (i->isEnabled() ? "" : "(off)") + (current == i->index() ? "*" : ""));
        }
    }
    return out.join(' ');
}

// record prepares the option record before the pop-up is built from it; an empty function keeps
// the options the table brings. choices holds one entry for each D or U.
struct MoveCase {
    const char* name;
    int item;
    std::function<void(ST_ItemInfo&)> record;
    QString opened;   // the list when the pop-up opens
    QString choice;   // the current choice then
    const char* moves; // "D" knob right, "U" knob left
    QStringList choices; // the current choice after each move
    QString last;     // the list after the last move
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class StringPopupMoves : public RowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StringPopupMoves, LandWhereTheOptionsSay)
{
    const MoveCase& c = GetParam();
    c.record(processor->useTable(c.item));
    stringcomboxtable popup(mi(c.item), oi(216));
    EXPECT_EQ(c.opened, listed(&popup));
    EXPECT_EQ(c.choice, popup.strCurValue);
    QStringList choices;
    for (const QString& m : QString(c.moves).split(' ')) {
        if (m == "D")
            popup.DownEntry(mi(c.item));
        else if (m == "U")
            popup.UpEntry(mi(c.item));
        else
            continue;
        choices.append(popup.strCurValue);
        const int columns = popup.model()->columnCount();
        const QModelIndex at = popup.tableView()->currentIndex();
        // Options fill the grid row by row, so choice 3 in two columns is row 1, column 1: 1 * 2 +
        // 1. strCurValue is thus a position in the list as shown, for the reversed lists too. The
        // empty list has no current cell to compare and is passed over.
        if (columns > 0) {
            EXPECT_EQ(popup.strCurValue, QString::number(at.row() * columns + at.column()))
                << "the highlight is on the choice after move " << choices.size();
        }
    }
    EXPECT_EQ(c.choices, choices);
    EXPECT_EQ(c.last, listed(&popup));
    EXPECT_TRUE(processor->writes().isEmpty()) << "a pop-up writes nothing";
}

// A move takes the next enabled option: with 1 and 2 disabled, D goes from 0 to 3. The search
// doesn't wrap, so with 3 to 5 disabled, D from 2 runs out and falls back to 0, which is taken
// even when it's disabled itself. The option current at opening is shown enabled whatever its
// state, yet later moves skip it: from 2, D gives 3 and U then gives 1. A value that is no option,
// such as 9, stays as the choice while the first enabled option is highlighted, and the next move
// starts from there.
const MoveCase kMoveCases[] = {
    {"DownWrapsFromTheLast", 2102, [](ST_ItemInfo& r) { options(r, 6, {}, "5"); }, "O0 O1 O2 O3 O4 O5*", "5", "D",
     {"0"}, "O0* O1 O2 O3 O4 O5"},
    {"UpWrapsFromTheFirst", 2102, [](ST_ItemInfo& r) { options(r, 6, {}, "0"); }, "O0* O1 O2 O3 O4 O5", "0", "U",
     {"5"}, "O0 O1 O2 O3 O4 O5*"},
    {"DownSkipsDisabledOptions", 2102, [](ST_ItemInfo& r) { options(r, 6, {1, 2}, "0"); },
     "O0* O1(off) O2(off) O3 O4 O5", "0", "D D", {"3", "4"}, "O0 O1(off) O2(off) O3 O4* O5"},
    {"DownSearchStopsAtTheEndAndFallsBackToTheFirst", 2102, [](ST_ItemInfo& r) { options(r, 6, {3, 4, 5}, "2"); },
     "O0 O1 O2* O3(off) O4(off) O5(off)", "2", "D", {"0"}, "O0* O1 O2 O3(off) O4(off) O5(off)"},
    {"UpSearchFallsBackToTheFirst", 2102, [](ST_ItemInfo& r) { options(r, 6, {1, 2}, "3"); },
     "O0 O1(off) O2(off) O3* O4 O5", "3", "U", {"0"}, "O0* O1(off) O2(off) O3 O4 O5"},
    // The choice falls back to a disabled first option, and the highlight goes with it.
    {"FallBackToADisabledFirstOption", 2102, [](ST_ItemInfo& r) { options(r, 4, {0, 1, 2, 3}, "1"); },
     "O0(off) O1* O2(off) O3(off)", "1", "D U D", {"0", "0", "0"}, "O0(off)* O1 O2(off) O3(off)"},
    {"NoStatesNothingSkipped", 2102, [](ST_ItemInfo& r) { options(r, 4, {}, "0", 0, false); }, "O0* O1 O2 O3", "0",
     "D D U U U", {"1", "2", "1", "0", "3"}, "O0 O1 O2 O3*"},
    {"CurrentDisabledOptionIsShownEnabledAndThenSkipped", 2102, [](ST_ItemInfo& r) { options(r, 5, {2}, "2"); },
     "O0 O1 O2* O3 O4", "2", "D U U", {"3", "1", "0"}, "O0* O1 O2 O3 O4"},
    {"ChoiceThatIsNoOptionHighlightsTheFirstEnabled", 2102, [](ST_ItemInfo& r) { options(r, 4, {0}, "9"); },
     "O0(off) O1* O2 O3", "9", "D", {"2"}, "O0(off) O1 O2* O3"},
    {"TwoColumns", 2102, [](ST_ItemInfo& r) { options(r, 5, {}, "3", 2); }, "O0 O1 O2 O3* O4", "3", "D D",
     {"4", "0"}, "O0* O1 O2 O3 O4"},
    {"ReversedListShowsOneFirst", 2374, [](ST_ItemInfo&) {}, "Automatic Manual*", "1", "U", {"0"},
     "Automatic* Manual"},
    {"ReversedListOfAnOnSwitch", 2100, [](ST_ItemInfo&) {}, "On* Off", "0", "D D", {"1", "0"}, "On* Off"},
    {"NoOptions", 3099, [](ST_ItemInfo&) {}, "", "", "D U", {"", ""}, ""},
};

// In the reversed lists option 1 comes first: Manual is value 0 of item 2374 but stands at
// position 1, so the choice reads 1, and U takes it to 0, Automatic. Elsewhere the ends join as
// well: with six options D from 5 gives 0 and U from 0 gives 5. With no options the choice stays
// empty through both moves.
INSTANTIATE_TEST_SUITE_P(Popups, StringPopupMoves, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refresh while the pop-up is open moves the highlight to the value's option; the list stays as it was built.
struct RefreshCase {
    const char* name;
    int item;
    const char* stored; // the value in the store at the refresh
    const char* value;  // the value refreshed with
    QString choice;
    QString listedAfter;
};

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class StringPopupRefresh : public RowTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(StringPopupRefresh, MovesTheHighlight)
{
    const RefreshCase& c = GetParam();
    processor->useTable(c.item);
    stringcomboxtable popup(mi(c.item), oi(1000));
    // Changed after the pop-up is built, so that a value fetched from the store at the refresh can
    // be told from one remembered since opening.
    processor->records[mi(c.item)].strCurValue = c.stored;
    popup.SetParaEntry(mi(-1), c.value, ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(c.choice, popup.strCurValue);
    EXPECT_EQ(c.listedAfter, listed(&popup));
}

// A given value wins over the store, and an empty one is replaced by the stored value. A value
// without an option counts as 0 and not as the stored one: in the reversed list, 5 with 1 stored
// ends on Manual at position 1, where the stored 1 would have given Automatic at position 0.
const RefreshCase kRefreshCases[] = {
    {"ToTheValue", 2102, "2", "1", "1", "FullScreen PixeltoPixel* Custom"},
    {"EmptyValueShowsTheStoredOne", 2102, "0", "", "0", "FullScreen* PixeltoPixel Custom"},
    {"NoOptionOfThatValue", 2102, "2", "7", "0", "FullScreen* PixeltoPixel Custom"},
    {"ReversedValueOne", 2374, "0", "1", "0", "Automatic* Manual"},
    {"ReversedEmptyKeepsTheStoredValuesOption", 2374, "0", "", "1", "Automatic Manual*"},
    {"ReversedNoOption", 2374, "1", "5", "1", "Automatic Manual*"},
};

INSTANTIATE_TEST_SUITE_P(Popups, StringPopupRefresh, ::testing::ValuesIn(kRefreshCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowTest, StringPopupLook)
{
    processor->useTable(2015);
    // Choice of record 1070 decides the font in the style sheet, so it's set before the pop-up is
    // built: 1 gives Arial here, and 0 gives the other font to the second pop-up below.
    processor->useTable(1070).Choice = "1";
    stringcomboxtable english(mi(2015), oi(164));
    QTableView* view = english.tableView();
    // The height of 216 holds six rows of 36, while the list has 17, so the view has to scroll to
    // show the rest.
    EXPECT_EQ(QSize(190, 216), view->size());
    EXPECT_EQ(190, view->columnWidth(0));
    EXPECT_EQ(36, view->rowHeight(0));
    EXPECT_EQ(17, english.model()->rowCount());
    EXPECT_FALSE(view->horizontalHeader()->isVisible() || view->verticalHeader()->isVisibleTo(&english));
    EXPECT_EQ(Qt::ScrollBarAlwaysOff, view->verticalScrollBarPolicy());
    EXPECT_EQ("QScrollBar:horizontal{height:0px}QScrollBar:vertical{width:0px}",
              view->verticalScrollBar()->styleSheet());
    EXPECT_NE(nullptr, dynamic_cast<FocusDelegate*>(view->itemDelegate()));
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, view->editTriggers());
    EXPECT_EQ(QAbstractItemView::SingleSelection, view->selectionMode());
    EXPECT_EQ("QTableView::item:disabled{color: #54535c;}QTableView::item{border: 0px;padding-left: 15px;}"
              "QTableView{border:1px solid rgba(1,25,63);border-bottom:0px;border-right:0px;border-top:none;"
              "margin:0px;padding:0px;}QTableView{font-family: \"Arial\";font-size: 22px;color:#b8b4cc;"
              "background-color: rgb(35,17,82);}QTableView::item:selected{color:#b8b4cc;background:rgba(62,62,189);}",
              view->styleSheet());
    EXPECT_EQ(Qt::AlignLeft | Qt::AlignVCenter, english.model()->item(0)->textAlignment());

    processor->records[mi(1070)].Choice = "0";
    stringcomboxtable chinese(mi(2015), oi(164));
    EXPECT_TRUE(chinese.tableView()->styleSheet().contains("font-family: \"宋体\";font-size: 22px;"));
}

TEST_F(RowTest, StringPopupScrollsTheHighlightIntoViewWithoutAScrollBar)
{
    processor->useTable(2015).strCurValue = "0";
    stringcomboxtable popup(mi(2015), oi(164));
    // Scroll positions need a view that has been laid out, so the pop-up is put on the page and
    // both are shown before the first move.
    popup.setParent(page.get());
    page->show();
    popup.show();
    QScrollBar* bar = popup.tableView()->verticalScrollBar();
    EXPECT_EQ(0, bar->value());
    // Ten moves lead to row 10, which starts 360 pixels down with rows of 36, beyond the 216
    // pixels of the view, so it can't be seen without scrolling.
    for (int i = 0; i < 10; ++i)
        popup.DownEntry(mi(2015));
    EXPECT_EQ("10", popup.strCurValue);
    const QRect shown = popup.tableView()->visualRect(popup.tableView()->currentIndex());
    EXPECT_TRUE(popup.tableView()->viewport()->rect().contains(shown)) << "the highlight is in view";
    EXPECT_GT(bar->value(), 0);
    EXPECT_FALSE(bar->isVisible());
    // The pop-up is a local variable, so it's taken off the page, which deletes the children it
    // still has.
    popup.setParent(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// The icon pop-up: a grid of pictures; moves wrap and do not skip disabled options.

QString grid(icocomboxtable* popup)
{
    QStringList rows;
    QTableWidget* t = popup->table();
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c) {
            QWidget* cell = t->cellWidget(r, c);
            QString s = "none";
            if (cell != nullptr) {
                auto* label = cell->findChild<QLabel*>();
                // A cell without a widget reads "none", and one whose label has no loaded picture
                // reads "empty". pixmap() returns a null pointer when none was set, and a path
                // that doesn't load gives a null pixmap, so both are checked.
                const bool picture = label != nullptr && label->pixmap() != nullptr && !label->pixmap()->isNull();
                s = picture ? (cell->isEnabled() ? "pic" : "pic(off)") : "empty";
            }
            if (t->currentRow() == r && t->currentColumn() == c)
                s += "*";
            cells.append(s);
        }
        rows.append(cells.join(' '));
    }
    return rows.join(" / ");
}

struct IconCase {
    const char* name;
    int item;
    std::function<void(ST_ItemInfo&)> record;
    QString opened;
    const char* moves;
    QStringList choices;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class IconPopup : public RowTest, public ::testing::WithParamInterface<IconCase> {};

// Unlike options(), this enters a state for the disabled options alone, so an enabled picture is
// one without a state. The file name has a fixed 0 before the number, which suits the one-digit
// numbers used here.
void pictures(ST_ItemInfo& r, int count, std::initializer_list<int> disabled, const char* value, int col)
{
    r.Params.clear();
    r.Params1.clear();
    for (int k = 0; k < count; ++k)
        r.Params.insert(QString::number(k), QString(":/resource/image/imageControl/grad_0%1.png").arg(k));
    for (int k : disabled)
        r.Params1.insert(QString::number(k), "Disable");
    r.strCurValue = value;
    r.Col = col;
}

TEST_P(IconPopup, ShowsAndMoves)
{
    const IconCase& c = GetParam();
    c.record(processor->useTable(c.item));
    icocomboxtable popup(mi(c.item), oi(1000));
    EXPECT_EQ(c.opened, grid(&popup));
    QStringList choices;
    for (const QString& m : QString(c.moves).split(' ')) {
        if (m == "D")
            popup.DownEntry(mi(c.item));
        else if (m == "U")
            popup.UpEntry(mi(c.item));
        else
            continue;
        choices.append(popup.strCurValue);
    }
    EXPECT_EQ(c.choices, choices);
}

// Moves count through the options in order and wrap. A disabled current picture stays disabled,
// where the string pop-up would show it enabled. The columns are held between 1 and the number of
// options: -3 gives one, and 1000000 with two options gives two. Places past the last option hold
// empty cells, as in the second row of four options in three columns, while an option with an
// empty path gets no cell widget.
const IconCase kIconCases[] = {
    {"FourOptionsInThreeColumns", 2327, [](ST_ItemInfo& r) { pictures(r, 4, {}, "0", 3); },
     "pic* pic pic / pic empty empty", "D D D D", {"1", "2", "3", "0"}},
    {"UpWrapsFromTheFirst", 2327, [](ST_ItemInfo& r) { pictures(r, 8, {}, "0", 3); },
     "pic* pic pic / pic pic pic / pic pic empty", "U U", {"7", "6"}},
    {"DisabledOptionsAreNotSkipped", 3071, [](ST_ItemInfo& r) { r.Params1.insert("1", "Disable"); },
     "pic pic(off)*", "D D", {"0", "1"}},
    {"OptionWithoutPictureHasNoCell", 2327,
     [](ST_ItemInfo& r) {
         pictures(r, 3, {}, "2", 3);
         r.Params.insert("1", "");
     },
     "pic none pic*", "D", {"0"}},
    {"ChoiceThatIsNoOptionHighlightsTheFirstCell", 2327, [](ST_ItemInfo& r) { pictures(r, 2, {}, "7", 1); },
     "pic* / pic", "D", {"1"}},
    {"NegativeColumnsTakeOne", 2327, [](ST_ItemInfo& r) { pictures(r, 2, {}, "1", -3); }, "pic / pic*", "D", {"0"}},
    {"NoMoreColumnsThanOptions", 2327, [](ST_ItemInfo& r) { pictures(r, 2, {}, "0", 1000000); }, "pic* pic", "U",
     {"1"}},
    {"NoOptions", 3099, [](ST_ItemInfo&) {}, "", "D", {""}},
};

// Choice 7 with two options highlights the first cell, and D then gives 1, so the move starts from
// the highlight and not from the value.
INSTANTIATE_TEST_SUITE_P(Popups, IconPopup, ::testing::ValuesIn(kIconCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowTest, IconPopupLookAndRefresh)
{
    processor->useTable(2326);
    icocomboxtable popup(mi(2326), oi(199));
    QTableWidget* t = popup.table();
    EXPECT_EQ(QSize(190, 216), t->size());
    EXPECT_EQ(61, t->columnWidth(0));
    EXPECT_EQ(39, t->rowHeight(0));
    EXPECT_EQ(3, t->columnCount());
    EXPECT_EQ(3, t->rowCount());
    EXPECT_EQ("QTableWidget{font-family: \"宋体\";font-size:16px;color:#b8b4cc;background-color: rgb(35,17,82);}"
              "QTableWidget::item:selected{background:rgba(62,62,189);}"
              "QTableWidget{border:1px solid rgba(51,34,128,66%);}",
              t->styleSheet());
    EXPECT_NE(nullptr, dynamic_cast<FocusDelegate*>(t->itemDelegate()));
    QWidget* cell = t->cellWidget(1, 2);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(QSize(46, 36), cell->size());
    EXPECT_EQ(QSize(36, 30), cell->findChild<QLabel*>()->size());
    EXPECT_EQ("5", popup.strCurValue);
    EXPECT_EQ(1, t->currentRow());
    EXPECT_EQ(2, t->currentColumn());

    // Row and column follow from the three columns: 7 is row 2, column 1, since 2 * 3 + 1 = 7. The
    // grid has no option 12, so the choice goes to 0.
    popup.SetParaEntry(mi(2326), "7", ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("7", popup.strCurValue);
    EXPECT_EQ(2, t->currentRow());
    EXPECT_EQ(1, t->currentColumn());
    popup.SetParaEntry(mi(2326), "12", ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("0", popup.strCurValue);
    EXPECT_EQ(0, t->currentRow());
}

// ---------------------------------------------------------------------------------------------------------------
// The delegate paints a cell as the styled delegate does, without the focus state.

class RecordingStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // A styled delegate paints its item through this control element, so the option arriving
        // here carries the state the delegate settled on. Other elements are passed on without a
        // record, which keeps the count at one per paint.
        if (element == CE_ItemViewItem)
            states.append(option->state);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl() is const in QStyle and still has to record.
    mutable QList<QStyle::State> states;
};

TEST(FocusDelegate, PaintsWithoutTheFocusState)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("HDMI1"));
    QWidget host;
    // setStyle() doesn't take ownership, so the test deletes the style itself at the end, after
    // the host has let go of it.
    auto* style = new RecordingStyle;
    host.setStyle(style);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 190, 36);
    // The styled delegate draws with the style of this widget and would use the application's
    // style without one, and then nothing would be recorded.
    option.widget = &host;
    option.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_HasFocus;
    QImage image(190, 36, QImage::Format_ARGB32);
    QPainter painter(&image);
    FocusDelegate delegate;
    delegate.paint(&painter, option, model.index(0, 0));
    QStyledItemDelegate plain;
    // The plain delegate gets the same option as a control: it shows that the focus flag reaches
    // the style unless FocusDelegate takes it out. The order of the two paints fixes the indices 0
    // and 1 below.
    plain.paint(&painter, option, model.index(0, 0));
    painter.end();
    ASSERT_EQ(2, style->states.size());
    EXPECT_FALSE(style->states.at(0) & QStyle::State_HasFocus);
    EXPECT_TRUE(style->states.at(0) & QStyle::State_Selected);
    EXPECT_TRUE(style->states.at(1) & QStyle::State_HasFocus) << "the styled delegate on its own keeps it";
    host.setStyle(nullptr);
    delete style;
}

} // namespace
