// Every kind of menu row built from an item record: the texts it shows, its enabled state and style, the check
// mark, where its icon and text sit, and the pictures and sizes of its parts.

#include "rowharness.h"
#include "rowsupport.h"

#include "icocomboxtable.h"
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

#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// Expected sheet of the rows that add only this grey rule for their disabled state. The test
// compares sheets as whole strings, so the space after the colon counts: the cases built with
// typemainbutton expect the same rule without that space and spell it out themselves instead of
// using this constant.
const char* const kDisabledGrey = "*:disabled{color: #54535c;}";
// Shared by both mosaic cases. The adjacent literals join into one string that has to equal the
// row's sheet character for character, so property names, uneven spacing and rule order are part
// of the expectation. The source rules come in two looks, a filled one for enabled labels and a
// dashed one otherwise, which is why the first mosaic case also reports which source label is
// enabled.
const char* const kMosaicStyle =
    "QLabel[sizeLable=true]{color:#54535c;}QLabel[source=true]:enabled{color:#b8b4cc; background-color:#3939ad; "
    "border:none;}QLabel[source=true]{font-family: \"Arial\";font-size:16px;color:#b8b4cc; background-color:#0b0b47;"
    " border:1px dashed #ebc613;}QTableView::item:disabled{color: #54535c;}QTableView::item{border:0px;padding-left:"
    "10px;}QTableView::item:selected{background:rgba(14,76,170,66%);}QTableView{border:1px solid rgba(1,25,63);"
    "border-bottom:0px;border-right:0px;border-top:none; margin:0px; padding:0px;color:#b8b4cc;background-color:"
    "rgb(11,35,72);}";

// Where a left icon and the text after it sit: the icon, when the layout holds it, and the text's left edge (8 +
// 24 + 4 with an icon: the layout adds no spacing of its own).
QString iconAndText(QWidget* row, QLabel* icon, QLabel* text)
{
    // indexOf gives -1 for a widget the layout does not hold. A row can own an icon label without
    // placing it, and the position of an unplaced label says nothing, so only the text's edge is
    // reported then.
    if (row->layout()->indexOf(icon) < 0)
        return QString("icon none, text at %1").arg(text->x());
    // Positions are relative to the parent widget and mean something only once the row has been
    // laid out. With a 16 pixel icon the same sum gives 8 + 16 + 4 = 28, as the tip case for item
    // 2370 expects.
    return QString("icon %1x%2 at %3, text at %4").arg(icon->width()).arg(icon->height()).arg(icon->x()).arg(text->x());
}

// isVisibleTo asks whether the widget would appear if its parent were on screen. Plain isVisible
// would also depend on the row's window being shown, and could report a label as hidden that the
// row itself has not hidden.
QString shown(const QWidget* w) { return w->isVisibleTo(w->parentWidget()) ? "shown" : "hidden"; }

// One line of the table below: how to prepare the record, how to build the row, and what it must
// then look like. The cases are filled in by position, so a field added, removed or moved here has
// to be matched in every entry of kLookCases.
struct LookCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and consist of
    // letters, digits or underscores only; a space or hyphen is not a valid name for the test
    // framework.
    const char* name;
    int item;
    std::function<void(ST_ItemInfo&)> edit; // the record as the item store holds it
    // Receives the running fixture and the item number, because the table exists before any
    // fixture does and so cannot hold a finished row.
    std::function<ZorvUiObject*(RowTest&, int)> make;
    // Only the height varies by case: 36 for the single-line rows, 72 for tips, 108 for mosaics
    // and picture slots. The width follows from the expectations: a centred 128 pixel button at 96
    // means 96 + 128 + 96 = 320.
    int height;
    // The row's texts joined with a bar. Separate labels count separately, so an address gives
    // "192|.|168|.|0|.|10" with its dots. An empty text leaves no trailing bar: item 3099 expects
    // just the resolution although its first source label is empty.
    QString texts;
    // State of the row widget as a whole, which need not follow the record's Enable. Tip, address
    // and hot backup rows stay enabled with Enable set to false, and show the difference, if at
    // all, in colours or in single parts.
    bool enabled;
    QString style;
    // Reads whatever is particular to this kind of row and turns it into one string, so that a
    // failure prints all the measurements together. Cases with nothing more to check return an
    // empty string and expect one.
    std::function<QString(ZorvUiObject*)> detail;
    QString expected;
};

// The test framework finds this by argument-dependent lookup, so it has to stay in the namespace
// of LookCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// For cases that take the record as the store has it. Leaving the field empty is no substitute:
// calling an empty std::function throws.
void keep(ST_ItemInfo&) {}

// Joins the fixture that builds rows with the case as parameter; the framework creates a new
// fixture object for each case.
class RowLook : public RowTest, public ::testing::WithParamInterface<LookCase> {};

// The order is fixed: prepare the record, build the row, lay it out, then measure. The checks are
// EXPECT rather than ASSERT, so a row with a wrong text still reports its state, style and
// geometry in the same run.
TEST_P(RowLook, ShowsItsRecord)
{
    const LookCase& c = GetParam();
    // The edit changes the record in place and has to come before the row is made, since nothing
    // later in this test tells the row that its record changed.
    c.edit(processor->useTable(c.item));
    ZorvUiObject* row = c.make(*this, c.item);
    // Until the layout has run, child widgets have no meaningful positions, and each measurement
    // in the detail functions would be wrong.
    layOut(row, c.height);
    EXPECT_EQ(c.texts, shownTexts(row));
    EXPECT_EQ(c.enabled, row->isEnabled());
    EXPECT_EQ(c.style, row->styleSheet());
    // The detail function casts to the concrete row class, so it fits only the kind of row that
    // the same case builds.
    EXPECT_EQ(c.expected, c.detail(row));
    EXPECT_EQ(mi(c.item), row->m_menuIndex);
    EXPECT_TRUE(processor->writes().isEmpty()) << "building a row writes nothing";
}

// An unchecked cast: naming a class other than the one the case's make builds is undefined
// behaviour, not a failed test. When copying a case, change both together.
template <class Row>
Row* as(ZorvUiObject* r)
{
    return static_cast<Row*>(r);
}

// This array is built during static initialisation, before main has created the application
// object. Strings and functions are fine there, but a QPixmap needs the application, so the
// expected pictures are loaded inside the detail functions, which run only during a test.
const LookCase kLookCases[] = {
    {"PresetSlotWithItsStateIcon", 1026, keep, RowLook::kind<typebutton>(), 36, "Preset1|Blank", true, kDisabledGrey,
     [](ZorvUiObject* r) {
         // QRect::right() is left + width - 1, hence the + 1 here and in the other cases to get
         // the edge just past the widget. An 8 pixel arrow ending at 312 starts at 304 and leaves
         // 8 pixels to the row's edge. The alignment is compared exactly, so an extra flag also
         // adds "not aligned" to the result.
         auto* b = as<typebutton>(r);
         return iconAndText(b, b->iconLabel(), b->textLabel()) + QString(", arrow %1x%2 ends at %3, value right")
                                                                     .arg(b->rightButton()->width())
                                                                     .arg(b->rightButton()->height())
                                                                     .arg(b->rightButton()->geometry().right() + 1)
                + (b->valueLabel()->alignment() == (Qt::AlignRight | Qt::AlignVCenter) ? "" : " not aligned");
     },
     "icon 24x24 at 8, text at 36, arrow 8x16 ends at 312, value right"},
    {"ActionWithoutIcon", 1002, keep, RowLook::kind<typebutton>(), 36, "SavetoRVCard", true, kDisabledGrey,
     [](ZorvUiObject* r) {
         auto* b = as<typebutton>(r);
         return iconAndText(b, b->iconLabel(), b->textLabel());
     },
     "icon none, text at 8"},
    {"DisabledActionIsGreyed", 1061, [](ST_ItemInfo& i) { i.Enable = false; }, RowLook::kind<typebutton>(), 36,
     "SaveIP", false, kDisabledGrey, [](ZorvUiObject* r) { return as<typebutton>(r)->rightButton()->styleSheet(); },
     "*:focus{outline: none;}"},
    {"SubPageRowWithIcon", 2, keep, RowLook::kind<typemainbutton>(), 36, "ScreenSetting", true,
     "*:disabled{color:#54535c;}",
     [](ZorvUiObject* r) {
         auto* b = as<typemainbutton>(r);
         return iconAndText(b, b->iconLabel(), b->textLabel())
                + QString(", arrow ends at %1").arg(b->rightButton()->geometry().right() + 1);
     },
     "icon 24x24 at 8, text at 36, arrow ends at 312"},
    {"SubPageRowShowsNoValue", 1049, [](ST_ItemInfo& i) { i.strCurValue = "7"; }, RowLook::kind<typemainbutton>(),
     36, "InputBackup", true, "*:disabled{color:#54535c;}",
     [](ZorvUiObject* r) {
         // The record is given the value "7", yet the expected texts hold only the title: this
         // kind of row leaves the value out even when there is one.
         auto* b = as<typemainbutton>(r);
         return iconAndText(b, b->iconLabel(), b->textLabel());
     },
     "icon none, text at 8"},
    {"InformationWithPictureAfterValue", 2365, keep, RowLook::kind<typeinformation>(), 36, "FPGA|正常", true,
     kDisabledGrey,
     [](ZorvUiObject* r) {
         // The picture's right edge is at 310, ten pixels from the row's edge, so it starts at
         // 302. Arrows in the other rows end at 312 instead; the two margins are different on
         // purpose of the layout, not interchangeable in the expectations.
         auto* i = as<typeinformation>(r);
         return QString("text at %1, picture %2x%3 ends at %4")
             .arg(i->textLabel()->x())
             .arg(i->pictureLabel()->width())
             .arg(i->pictureLabel()->height())
             .arg(i->pictureLabel()->geometry().right() + 1);
     },
     "text at 8, picture 8x16 ends at 310"},
    {"InformationValueEndsTenPixelsFromTheEdge", 2304, keep, RowLook::kind<typeinformation>(), 36,
     "ColorSample|RGB4:4:4", true, kDisabledGrey,
     [](ZorvUiObject* r) {
         // Without a picture the value label takes over the edge at 310. The picture label still
         // exists as an object, so its absence is tested through the layout and not through a null
         // pointer.
         auto* i = as<typeinformation>(r);
         return QString("text at %1, value ends at %2, picture %3")
             .arg(i->textLabel()->x())
             .arg(i->valueLabel()->geometry().right() + 1)
             .arg(i->layout()->indexOf(i->pictureLabel()) < 0 ? "none" : "placed");
     },
     "text at 8, value ends at 310, picture none"},
    {"DisabledInformation", 2366, [](ST_ItemInfo& i) { i.Enable = false; }, RowLook::kind<typeinformation>(), 36,
     "ARM|正常", false, kDisabledGrey, [](ZorvUiObject*) { return QString(); }, ""},
    {"TipOfThe3DPageInChinese", 2363, [](ST_ItemInfo& i) { i.Icon = ":/resource/image/mainMenu/hook.png"; },
     RowLook::kind<typetip>(), 72, "Tip3D", true,
     "*{font-family: \"宋体\";font-size: 18px;color: #70739c;background-color:rgba(0,0,0,0);}",
     [](ZorvUiObject* r) {
         auto* t = as<typetip>(r);
         // The record was given hook.png, but the tip has to show this picture, so a row that
         // simply used the record's icon would report "other". The pixmaps are separate objects,
         // so their pixels are compared through toImage.
         const QPixmap prompt(":/resource/image/mainMenu/prompt_icon.png");
         return QString("icon %1 %2x%3, text at %4, wraps %5")
             .arg(t->iconLabel()->pixmap()->toImage() == prompt.toImage() ? "prompt" : "other")
             .arg(t->iconLabel()->width())
             .arg(t->iconLabel()->height())
             .arg(t->textLabel()->x())
             .arg(t->textLabel()->wordWrap());
     },
     "icon prompt 16x16, text at 24, wraps 1"},
    {"TipNeverGreyed", 1064, [](ST_ItemInfo& i) { i.Enable = false; }, RowLook::kind<typetip>(), 72, "TipReset",
     true, "*{font-family: \"宋体\";font-size: 18px;color: #70739c;background-color:rgba(0,0,0,0);}",
     [](ZorvUiObject*) { return QString(); }, ""},
    {"OtherItemAsTipKeepsThePageFont", 2370, [](ST_ItemInfo& i) { i.Icon = ":/resource/image/mainMenu/hook.png"; },
     RowLook::kind<typetip>(), 72, "OfficialWebsite", true, "",
     [](ZorvUiObject* r) {
         // Unlike the tip for item 2363, this one uses the record's icon at the left margin and
         // sets no style: the expected string ends right after "text style " because the label's
         // sheet is empty.
         auto* t = as<typetip>(r);
         return iconAndText(t, t->iconLabel(), t->textLabel()) + ", text style " + t->textLabel()->styleSheet();
     },
     "icon 16x16 at 8, text at 28, text style "},
    {"ApplyButtonCentred", 2355, keep, RowLook::kind<typeapply>(), 36, "Apply", true,
     "background-color: rgba(0, 0, 0, 0);",
     [](ZorvUiObject* r) {
         // The row's own sheet only makes the background transparent; border and text colour
         // belong to the button, so its sheet is checked here. The disabled case below differs
         // from this one in the text colour alone, #54535c in place of #b8b4cc, while the row
         // stays enabled.
         QPushButton* b = as<typeapply>(r)->button();
         return QString("%1 %2x%3 at %4, ").arg(b->objectName()).arg(b->width()).arg(b->height()).arg(b->x())
                + b->styleSheet();
     },
     "Apply 128x32 at 96, QPushButton{border-style: inset;border-radius:4px;color: #b8b4cc; border: 1px solid "
     "#3939ad;background-color:rgba(0,0,0,0)}QPushButton:focus{background:#3939ad; color: #b8b4cc;outline: none;}"},
    {"DisabledApplyOnlyGreysItsText", 1047, keep, RowLook::kind<typeapply>(), 36, "Reset", true,
     "background-color: rgba(0, 0, 0, 0);", [](ZorvUiObject* r) { return as<typeapply>(r)->button()->styleSheet(); },
     "QPushButton{border-style: inset;border-radius:4px;color: #54535c; border: 1px solid #3939ad;background-color:"
     "rgba(0,0,0,0)}QPushButton:focus{background:#3939ad; color: #54535c;outline: none;}"},
    {"ChosenCheckShowsItsMark", 1021, keep, RowLook::kind<typecheckitem>(), 36, "Normal", true, kDisabledGrey,
     [](ZorvUiObject* r) {
         auto* c = as<typecheckitem>(r);
         // Measured only for the chosen item. A box layout skips hidden widgets, so the case where
         // the mark is hidden reports its visibility and no position.
         const int end = c->checkLabel()->geometry().right() + 1;
         return "check " + shown(c->checkLabel()) + QString(" ends at %1, ").arg(end)
                + iconAndText(c, c->iconLabel(), c->textLabel());
     },
     "check shown ends at 312, icon none, text at 8"},
    {"CheckNotChosen", 1022, keep, RowLook::kind<typecheckitem>(), 36, "Freeze", true, kDisabledGrey,
     [](ZorvUiObject* r) { return "check " + shown(as<typecheckitem>(r)->checkLabel()); }, "check hidden"},
    {"CheckWithEmptyChoice", 1069, [](ST_ItemInfo& i) { i.Choice.clear(); }, RowLook::kind<typecheckitem>(), 36,
     "SendingCard", true, kDisabledGrey,
     [](ZorvUiObject* r) { return "check " + shown(as<typecheckitem>(r)->checkLabel()); }, "check hidden"},
    {"IntegerWithUnitAndIcon", 1, keep, RowLook::kind<typeintadjust>(), 36, "ScreenBrightness|60%", true,
     kDisabledGrey,
     [](ZorvUiObject* r) {
         auto* a = as<typeintadjust>(r);
         return iconAndText(a, a->iconLabel(), a->textLabel())
                + QString(", arrow ends at %1").arg(a->rightButton()->geometry().right() + 1);
     },
     "icon 24x24 at 8, text at 36, arrow ends at 312"},
    {"IntegerWithoutUnit", 2331, keep, RowLook::kind<typeintadjust>(), 36, "Brightness|3", true, kDisabledGrey,
     [](ZorvUiObject* r) { return as<typeintadjust>(r)->valueLabel()->styleSheet(); }, ""},
    {"DisabledInteger", 1041, keep, RowLook::kind<typeintadjust>(), 36, "TotalHPixels|128", false, kDisabledGrey,
     [](ZorvUiObject*) { return QString(); }, ""},
    {"Decimal", 1020, keep, RowLook::kind<typefloatadjust>(), 36, "TransitionDuration|0.5", true, kDisabledGrey,
     [](ZorvUiObject*) { return QString(); }, ""},
    {"TextOption", 2374, keep, RowLook::kind<typestringcombox>(), 36, "NetMode|Manual", true, kDisabledGrey,
     [](ZorvUiObject* r) {
         auto* s = as<typestringcombox>(r);
         return iconAndText(s, s->iconLabel(), s->tagLabel())
                + QString(", drop-down %1x%2 ends at %3")
                      .arg(s->arrowButton()->width())
                      .arg(s->arrowButton()->height())
                      .arg(s->arrowButton()->geometry().right() + 1);
     },
     "icon none, text at 8, drop-down 8x16 ends at 312"},
    {"TextOptionWithoutLabel", 2101, [](ST_ItemInfo& i) { i.strCurValue = "9"; }, RowLook::kind<typestringcombox>(),
     36, "InputSource", true, kDisabledGrey, [](ZorvUiObject*) { return QString(); }, ""},
    {"DisabledTextOption", 2380, [](ST_ItemInfo& i) { i.Enable = false; }, RowLook::kind<typestringcombox>(), 36,
     "Status|Off", false, kDisabledGrey,
     [](ZorvUiObject*) { return QString(); }, ""},
    {"IconOption", 3071, keep, RowLook::kind<typeicocombox>(), 36, "MosaicLayout", true, kDisabledGrey,
     [](ZorvUiObject* r) {
         auto* i = as<typeicocombox>(r);
         const QPixmap expected(":/resource/image/mosaic_splice_template/splice_template_2x1.png");
         // The last value is a comparison, printed as 1 when it holds: the gap between the
         // picture's right edge and the drop-down equals the layout's spacing, whatever that
         // spacing is.
         return QString("picture %1 %2x%3, drop-down right after it %4")
             .arg(i->valueLabel()->pixmap()->toImage() == expected.toImage() ? "2x1" : "other")
             .arg(i->valueLabel()->width())
             .arg(i->valueLabel()->height())
             .arg(i->arrowButton()->x() - (i->valueLabel()->geometry().right() + 1) == i->layout()->spacing());
     },
     "picture 2x1 36x30, drop-down right after it 1"},
    {"ButtonPair", 2378, keep, RowLook::kind<typeapplyreset>(), 36, "Apply|NetReset", true,
     "QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color:#b8b4cc;background-color:rgba(0,0,0,0); "
     "outline: none;}QPushButton:focus{background-color:#3939ad; color: #b8b4cc; border:none; outline: none;}",
     [](ZorvUiObject* r) {
         // The pair is centred as a block: 28 + 128 = 156, a gap of 8 brings the second button to
         // 164, it ends at 292, and 28 pixels remain up to 320.
         auto* a = as<typeapplyreset>(r);
         return QString("%1x%2 at %3, %4x%5 at %6")
             .arg(a->firstButton()->width())
             .arg(a->firstButton()->height())
             .arg(a->firstButton()->x())
             .arg(a->secondButton()->width())
             .arg(a->secondButton()->height())
             .arg(a->secondButton()->x());
     },
     "128x32 at 28, 128x32 at 164"},
    {"DisabledButtonPairGreysItsTexts", 2387, keep, RowLook::kind<typeapplyreset>(), 36, "Apply|Reset", true,
     "QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color: #54535c;background-color:rgba(0,0,0,0); "
     "outline: none;}QPushButton:focus{background-color:#3939ad; color: #54535c; border:none; outline: none;}",
     [](ZorvUiObject* r) {
         // Both buttons remain enabled although their texts are grey. The grey therefore has to
         // come from the colours in the sheet and not from a :disabled rule, which would not apply
         // here.
         auto* a = as<typeapplyreset>(r);
         return QString("buttons enabled %1").arg(a->firstButton()->isEnabled() && a->secondButton()->isEnabled());
     },
     "buttons enabled 1"},
    {"ButtonPairWithOneWidthStored", 3075, [](ST_ItemInfo& i) { i.strPixValue = "100"; },
     RowLook::kind<typeapplyreset>(), 36, "Apply|Reset", true,
     "QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color:#b8b4cc;background-color:rgba(0,0,0,0); "
     "outline: none;}QPushButton:focus{background-color:#3939ad; color: #b8b4cc; border:none; outline: none;}",
     [](ZorvUiObject* r) {
         // Only one width is stored, so the first button takes 100 and the second has 128, the
         // width both buttons have in the ButtonPair case.
         auto* a = as<typeapplyreset>(r);
         return QString("%1, %2").arg(a->firstButton()->width()).arg(a->secondButton()->width());
     },
     "100, 128"},
    {"ButtonPairWidthBeyondTheRow", 3075, [](ST_ItemInfo& i) { i.strPixValue = "4294967295.x"; },
     RowLook::kind<typeapplyreset>(), 36, "Apply|Reset", true,
     "QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color:#b8b4cc;background-color:rgba(0,0,0,0); "
     "outline: none;}QPushButton:focus{background-color:#3939ad; color: #b8b4cc; border:none; outline: none;}",
     [](ZorvUiObject* r) {
         // 4294967295 is 2^32 - 1, beyond the range of a signed 32-bit int. The expected outcome
         // is bounded by the row: the first button gets all 320 pixels and nothing is left for the
         // second.
         auto* a = as<typeapplyreset>(r);
         return QString("%1, %2").arg(a->firstButton()->width()).arg(a->secondButton()->width());
     },
     "320, 0"},
    {"HotBackupPair", 2341, keep, RowLook::kind<typetwostringcombox>(), 36, "HDMI1|N/A", true,
     "QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color:#b8b4cc;background-color:rgba(0,0,0,0); "
     "outline: none;}QPushButton:focus{background-color:#3939ad; border:none; outline: none;}#disableBtn{border:1px "
     "solid #3939ad;border-radius:4px;color:red;background-color:rgba(0,0,0,0); outline: none;}#disableLabel{color: "
     "#54535c;}",
     [](ZorvUiObject* r) {
         // The object names choose the style: the left frame is disableBtn and falls under the red
         // rule, the right one is Btn and gets the general button rule. The right label has a
         // sheet of its own, the part that turns grey in the disabled case. The closing numbers
         // say that both drop-downs are disabled and that 10 pixels separate the arrow from the
         // right frame.
         auto* t = as<typetwostringcombox>(r);
         const QPixmap normal(":/resource/image/mainWindow/hotbackup_normal.png");
         return QString("%1 %2x%3 | arrow %4 %5x%6 | %7 %8x%9 | ")
                    .arg(t->leftFrame()->objectName())
                    .arg(t->leftFrame()->width())
                    .arg(t->leftFrame()->height())
                    .arg(t->arrowLabel()->pixmap()->toImage() == normal.toImage() ? "normal" : "other")
                    .arg(t->arrowLabel()->width())
                    .arg(t->arrowLabel()->height())
                    .arg(t->rightFrame()->objectName())
                    .arg(t->rightFrame()->width())
                    .arg(t->rightFrame()->height())
                + QString("%1 %2 | drop-downs %3 %4")
                      .arg(t->leftLabel()->objectName(), t->rightLabel()->styleSheet())
                      .arg(!t->leftDropDown()->isEnabled() && !t->rightDropDown()->isEnabled())
                      .arg(t->rightFrame()->x() - (t->arrowLabel()->geometry().right() + 1));
     },
     "disableBtn 140x26 | arrow normal 26x10 | Btn 140x26 | disableLabel color: #b8b4cc; | drop-downs 1 10"},
    {"HotBackupPairDisabled", 2343, [](ST_ItemInfo& i) { i.Enable = false; }, RowLook::kind<typetwostringcombox>(),
     36, "MOSAIC(H)|N/A", true,
     "QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color:#b8b4cc;background-color:rgba(0,0,0,0); "
     "outline: none;}QPushButton:focus{background-color:#3939ad; border:none; outline: none;}#disableBtn{border:1px "
     "solid #3939ad;border-radius:4px;color:red;background-color:rgba(0,0,0,0); outline: none;}#disableLabel{color: "
     "#54535c;}",
     [](ZorvUiObject* r) { return as<typetwostringcombox>(r)->rightLabel()->styleSheet(); }, "color: #54535c;"},
    {"FourPictureSlots", 2334, keep, RowLook::kind<typefourpic>(), 108, "", true,
     "QWidget:focus{background-color:#3939ad; }QWidget{background-color:rgba(0,0,0,0); }",
     [](ZorvUiObject* r) {
         auto* f = as<typefourpic>(r);
         QStringList cells;
         // Slots count from 0 but the picture files from 1, so slot 3 is compared with
         // custom4_on.png. "off" means any picture other than the slot's own on picture. The
         // expected x positions are 75 apart: 11, 86, 161, 236.
         for (int k = 0; k < 4; ++k) {
             const QString on = QString(":/resource/image/imageControl/custom/custom%1_on.png").arg(k + 1);
             const bool showsOn = f->pictureLabels().at(k)->pixmap()->toImage() == QPixmap(on).toImage();
             cells.append(QString("%1 at %2 %3").arg(showsOn ? "on" : "off").arg(f->slotWidgets().at(k)->x())
                              .arg(f->slotWidgets().at(k)->y()));
         }
         return cells.join(", ");
     },
     "off at 11 31, off at 86 31, off at 161 31, on at 236 31"},
    {"FourPictureSlotsWithShortFlags", 2334, [](ST_ItemInfo& i) { i.strPixValue = "1"; },
     RowLook::kind<typefourpic>(), 108, "", true,
     "QWidget:focus{background-color:#3939ad; }QWidget{background-color:rgba(0,0,0,0); }",
     [](ZorvUiObject* r) {
         // One flag is stored for four slots. Slot 0 takes it and the slots without a flag count
         // as off, which gives "1000" once the four booleans are printed as digits.
         auto* f = as<typefourpic>(r);
         return QString("%1%2%3%4").arg(f->slotShowsOn(0)).arg(f->slotShowsOn(1)).arg(f->slotShowsOn(2))
             .arg(f->slotShowsOn(3));
     },
     "1000"},
    {"AddressOctets", 2375, keep, RowLook::kind<typeipadjust>(), 36, "IPAddress|192|.|168|.|0|.|10", true,
     "*{color:#b8b4cc;}#ipLineEditDot{border-radius:1px; background-color:#b8b4cc;border:1px solid #b8b4cc;}"
     "#ipLineEdit[edit=false]:disabled,#ipLineEdit[edit=true]:disabled{border: 0px solid #b8b4cc;}"
     "#ipLineEdit[edit=false]:enabled{border:1px solid #3939ad;}"
     "#ipLineEdit[edit=true]:enabled{border:1px solid #3939ad;color:#ebc613;}",
     [](ZorvUiObject* r) {
         // The octets are disabled labels until they are edited, and the sheet removes the border
         // in that state. Its rules select by object name, so the name ipLineEdit is checked along
         // with the size.
         auto* ip = as<typeipadjust>(r);
         QStringList octets;
         for (int k = 0; k < 4; ++k) {
             QLabel* o = ip->octetLabel(k);
             octets.append(QString("%1 %2x%3 %4").arg(o->objectName()).arg(o->width()).arg(o->height())
                               .arg(o->isEnabled() ? "enabled" : "disabled"));
         }
         return octets.join(", ") + QString(", text at %1").arg(ip->textLabel()->x());
     },
     "ipLineEdit 32x27 disabled, ipLineEdit 32x27 disabled, ipLineEdit 32x27 disabled, ipLineEdit 32x27 disabled, "
     "text at 8"},
    {"DisabledAddressStaysAnEnabledRow", 2377, [](ST_ItemInfo& i) { i.Enable = false; },
     RowLook::kind<typeipadjust>(), 36, "Gateway|192|.|168|.|0|.|1", true,
     "*{color: #54535c;}#ipLineEditDot{border-radius:1px; background-color:#54535c;border:1px solid #54535c;}"
     "#ipLineEdit[edit=false]:disabled,#ipLineEdit[edit=true]:disabled{border: 0px solid #54535c;}"
     "#ipLineEdit[edit=false]:enabled{border:1px solid #3939ad;}"
     "#ipLineEdit[edit=true]:enabled{border:1px solid #3939ad;color:#ebc613;}",
     [](ZorvUiObject* r) { return QString("edit icon %1").arg(as<typeipadjust>(r)->rightIconLabel()->isEnabled()); },
     "edit icon 0"},
    {"AddressThatFailsItsCheck", 2376, [](ST_ItemInfo& i) { i.strCurValue = "0.0.0.0"; },
     RowLook::kind<typeipadjust>(), 36, "SubnetMask|127|.|0|.|0|.|1", true,
     "*{color:#b8b4cc;}#ipLineEditDot{border-radius:1px; background-color:#b8b4cc;border:1px solid #b8b4cc;}"
     "#ipLineEdit[edit=false]:disabled,#ipLineEdit[edit=true]:disabled{border: 0px solid #b8b4cc;}"
     "#ipLineEdit[edit=false]:enabled{border:1px solid #3939ad;}"
     "#ipLineEdit[edit=true]:enabled{border:1px solid #3939ad;color:#ebc613;}",
     [](ZorvUiObject* r) { return as<typeipadjust>(r)->addressText(); }, "0.0.0.0"},
    {"MosaicFromItsTableRecord", 3074, keep, RowLook::kind<typemosaic>(), 108,
     "TotalResolution\r\n3840x1080|DVI1|HDMI2", true, kMosaicStyle,
     [](ZorvUiObject* r) {
         // QRect::bottom() is top + height - 1, so the second label starting at bottom + 1 with
         // the same x means that the two touch with no gap. Being enabled or disabled decides
         // which of the source rules in kMosaicStyle each label gets.
         auto* m = as<typemosaic>(r);
         QLabel* a = m->sourceLabel(0);
         QLabel* b = m->sourceLabel(1);
         return QString("first %1 %2x%3, second %4, %5")
             .arg(a->isEnabled() ? "enabled" : "disabled")
             .arg(a->width())
             .arg(a->height())
             .arg(b->isEnabled() ? "enabled" : "disabled")
             .arg(a->x() == b->x() && b->y() == a->geometry().bottom() + 1 ? "one above the other" : "apart");
     },
     "first enabled 60x38, second disabled, one above the other"},
    {"MosaicOfAnItemTheStoreLacks", 3099, keep, RowLook::kind<typemosaic>(), 108, "TotalResolution\r\n1920", true,
     kMosaicStyle, [](ZorvUiObject* r) { return as<typemosaic>(r)->sourceLabel(0)->text(); }, ""},
};

// Uses the case's name instead of its index, so a single look can be picked with a test filter and
// keeps its name when entries are added above it.
INSTANTIATE_TEST_SUITE_P(Rows, RowLook, ::testing::ValuesIn(kLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The arrow's picture: one compiled into the program is read once for every row that shows it; a picture file is
// read again for each row, so a file changed in between shows as it is now.
TEST_F(RowTest, ArrowPicturesOfTheProgramAreSharedAndFilesReadAgain)
{
    QWidget row;
    const QString arrow = QStringLiteral(":/resource/image/mainMenu/arrow.png");
    QPushButton* first = rowsupport::makeArrowButton(&row, arrow);
    QPushButton* second = rowsupport::makeArrowButton(&row, arrow);
    // This has to be checked first: null icons all have the cache key 0, so two missing pictures
    // would pass the comparison that follows.
    ASSERT_FALSE(first->icon().isNull());
    // Two icons loaded separately from the same picture have different keys, so equal keys show
    // that the picture is shared and not merely alike.
    EXPECT_EQ(first->icon().cacheKey(), second->icon().cacheKey());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("arrow.png"));
    // Overwrites the same path on each call and makes a new button from it. Because the path never
    // changes, a picture remembered by its path would show up as the earlier colour.
    const auto colourShown = [&](const QColor& written) {
        // The picture has the size requested from the icon below, so no scaling blends the
        // colours, and pixel (4, 8) lies in the middle of a uniform area.
        QImage picture(8, 16, QImage::Format_RGB32);
        picture.fill(written);
        // EXPECT is required here: ASSERT contains a plain return, which does not compile in a
        // function that returns a colour.
        EXPECT_TRUE(picture.save(file, "PNG"));
        QPushButton* button = rowsupport::makeArrowButton(&row, file);
        return button->icon().pixmap(QSize(8, 16)).toImage().pixelColor(4, 8);
    };
    EXPECT_EQ(QColor(Qt::red), colourShown(Qt::red));
    // The second call is the real check: red from the first call must not come back after the file
    // was rewritten in blue.
    EXPECT_EQ(QColor(Qt::blue), colourShown(Qt::blue));
}

} // namespace
