// The menu tree from the real page table: every page reachable from the three root pages and every row on them
// registered under its object index, of the row class of its control type, in its page's table; the row factory's
// table; the About page's rows by the logo item; the builder's failure paths; and a page built again freeing the
// page it replaces.

#include "directoryengineer.h"
#include "menuconfig_names.h"
#include "menudirectory.h"
#include "menuitemfactory.h"
#include "menurows.h"
#include "menutree.h"
#include "objectpool.h"
#include "storeharness.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>

#include <functional>
#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// The tables below write configuration, object and item numbers as plain ints. These helpers cast
// them to the enum types the product's calls take and check no range, so a failure case can pass
// -1 or 3020 on purpose.
ENUM_ConfigIndex ci(int index) { return static_cast<ENUM_ConfigIndex>(index); }
ENUM_ObjectIndex oi(int index) { return static_cast<ENUM_ObjectIndex>(index); }
using ZORV::mi;

// Gives null for an index under which nothing is registered, and the tests use that as their sign
// that a page or row is absent.
ZorvObject* registered(int index) { return ZorvObject::GetObjectFromPool(oi(index)); }
// A cast of null stays null, so the answer is null both for an empty index and for an object there
// that is no page.
MenuDirectory* pageAt(int index) { return dynamic_cast<MenuDirectory*>(registered(index)); }

// The row class of each control type, as the factory must make it.
struct RowClass {
    int type;
    const char* name; // "" for a type without a row class
    std::function<bool(const QObject*)> is;
};

// The cast also accepts classes derived from T, and a null object gives false, so a matcher can be
// called on whatever the registry returned.
template <class T>
std::function<bool(const QObject*)> isA()
{
    return [](const QObject* o) { return dynamic_cast<const T*>(o) != nullptr; };
}

// The numbers left out (8, 10 to 14, 16, 18 to 21, 26 to 30) matter as much as those listed: for
// them RowFactory expects no row at all. A new row class needs its line here, or its type is
// tested as one without a class.
const RowClass kRowClasses[] = {
    {0, "typebutton", isA<typebutton>()},
    {1, "typeinformation", isA<typeinformation>()},
    {2, "typeapply", isA<typeapply>()},
    {3, "typestringcombox", isA<typestringcombox>()},
    {4, "typeicocombox", isA<typeicocombox>()},
    {5, "typeintadjust", isA<typeintadjust>()},
    {6, "typeipadjust", isA<typeipadjust>()},
    {7, "typefloatadjust", isA<typefloatadjust>()},
    {9, "typecheckitem", isA<typecheckitem>()},
    {15, "typemainbutton", isA<typemainbutton>()},
    {17, "typetip", isA<typetip>()},
    {22, "typemosaic", isA<typemosaic>()},
    {23, "typeapplyreset", isA<typeapplyreset>()},
    {24, "typetwostringcombox", isA<typetwostringcombox>()},
    {25, "typefourpic", isA<typefourpic>()},
};

// Points into the static table, so the result stays valid for the whole run. Null means the type
// has no row class; RowFactory takes that as the expected outcome, while the tree test treats it
// as a failure.
const RowClass* rowClass(int type)
{
    for (const RowClass& c : kRowClasses) {
        if (c.type == type)
            return &c;
    }
    return nullptr;
}

// Tests here change the global page table: they insert configuration 81 or remove 80. The fixture
// keeps a copy and puts it back, so that no test sees the table another one left.
class Tree : public StoreHarness {
protected:
    void SetUp() override
    {
        StoreHarness::SetUp();
        // QMap shares its data until one side is changed, so the copy costs little and still holds
        // the old table after a test writes to g_config.
        m_config = g_config;
    }
    void TearDown() override
    {
        // The table is restored before anything else goes, and the menus are deleted while the
        // store harness they were built on is still up.
        g_config = m_config;
        deleteMenus();
        StoreHarness::TearDown();
    }
    // The configurations reachable from the three root pages through their sub-page rows.
    static QList<int> reachable()
    {
        // A breadth-first walk from the three roots. A page named by several rows may wait in the
        // list more than once; the check against the pages seen drops the repeats and also ends
        // the walk if pages name each other in a circle.
        QList<int> open = {0, 79, 80};
        QList<int> seen;
        while (!open.isEmpty()) {
            const int c = open.takeFirst();
            if (seen.contains(c))
                continue;
            seen << c;
            // A configuration the table lacks yields a default one from value(), without adding an
            // entry as operator[] would. The loop binds to a member of that temporary, which keeps
            // the temporary alive until the loop ends.
            for (const st_MenuItemInfo& row : g_config.value(ci(c)).items) {
                if (row.controlType == ENUM_CONTROL_SUBPAGE)
                    open << row.subPageConfigIndex;
            }
        }
        return seen;
    }

private:
    QMap<ENUM_ConfigIndex, ST_MenuConfig> m_config;
};

// ---------------------------------------------------------------------------------------------------------------
// The whole tree

TEST_F(Tree, EveryReachablePageAndRowIsRegisteredUnderItsObjectIndex)
{
    set(3091, "1");
    DirectoryEngineer builder(ENUM_DIRECTORY_ENGINEER);
    // Has to exist before the build, since the two lines looked for are written while
    // CreateAllMenu() runs.
    LogCapture log;
    ASSERT_TRUE(builder.CreateAllMenu());
    EXPECT_TRUE(log.contains("<- DirectoryEngineer 11111111 ,line: 22"));
    EXPECT_TRUE(log.contains("<- DirectoryEngineer 33333333 ,line: 38"));

    const QList<int> configs = reachable();
    EXPECT_EQ(51, configs.size()); // the roots and the 48 pages their sub-page rows name
    QSet<int> lastBuilder; // row objects whose registered widget is the one of the last page that named them
    for (const int c : configs) {
        const ST_MenuConfig config = g_config.value(ci(c));
        SCOPED_TRACE("configuration " + std::to_string(c));
        MenuDirectory* page = pageAt(config.pageObjectIndex);
        ASSERT_NE(nullptr, page) << config.pageObjectIndex;
        EXPECT_EQ(config.title, page->TitleKey());
        // This holds for the About page only because item 3091 was set to 1 above: with 0 that
        // page has 2 rows while its configuration still says 6.
        EXPECT_EQ(config.rows, page->RowCount());
        EXPECT_EQ(config.rows, page->Table()->rowCount());
        EXPECT_EQ(config.items, page->MenuItems());
        int position = 0;
        for (const st_MenuItemInfo& row : config.items) {
            // Several pages may name the same row object, and the registry holds one widget for an
            // index. This one can therefore belong to another page than the one being checked.
            auto* widget = dynamic_cast<ZorvUiObject*>(registered(row.objectIndex));
            ASSERT_NE(nullptr, widget) << row.objectIndex;
            EXPECT_EQ(row.menuIndex, widget->m_menuIndex) << row.objectIndex;
            // A sub-page row is drawn by the main button's class. Its own type is not in
            // kRowClasses, so without this mapping the lookup would give null and stop the test.
            const int type = row.controlType == ENUM_CONTROL_SUBPAGE ? ENUM_CONTROL_MAINBUTTON : row.controlType;
            const RowClass* kind = rowClass(type);
            ASSERT_NE(nullptr, kind) << type;
            EXPECT_TRUE(kind->is(widget)) << row.objectIndex << " is no " << kind->name;
            // A configuration may list more items than it has table rows; only the first
            // config.rows of them are looked up as cells.
            if (position < config.rows) {
                auto* cell = dynamic_cast<ZorvUiObject*>(page->Table()->cellWidget(position, 0));
                ASSERT_NE(nullptr, cell) << position;
                // The cell is compared by its item and not by its address, because the registered
                // widget may be the one a later page made for the same row object.
                EXPECT_EQ(row.menuIndex, cell->m_menuIndex);
                if (cell == widget)
                    lastBuilder << row.objectIndex;
            }
            ++position;
        }
    }
    // A row object named by one page only is the widget in that page's table.
    EXPECT_TRUE(lastBuilder.contains(13));
    EXPECT_TRUE(lastBuilder.contains(400));
    EXPECT_TRUE(lastBuilder.contains(9));
    EXPECT_EQ(nullptr, registered(24)); // built on demand, not by the tree
    EXPECT_EQ(nullptr, registered(109)); // the kind pages of the test pattern likewise
}

struct HeightCase {
    const char* name;
    // The object index the page is registered under, as pageAt() takes it. LanguageCase and
    // AboutCase work with configuration numbers instead, so the two must not be mixed up.
    int page;
    int position;
    int pixels;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const HeightCase& c) { return os << c.name; }

// Heights come in steps of the ordinary row's 36 pixels: the two tips take two steps (72) and the
// mosaic arrangement three (108).
const HeightCase kHeights[] = {
    {"OrdinaryRow", 5, 0, 36},
    {"FactoryResetTip", 34, 3, 72},
    {"Tip3D", 128, 4, 72},
    {"MosaicArrangement", 71, 3, 108},
};

class RowHeights : public Tree, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(RowHeights, AreTheItemTablesHeights)
{
    // The cases find their pages by object index, so the whole tree is built and registered first;
    // buildMenu() alone would only hand a page back.
    DirectoryEngineer builder(ENUM_DIRECTORY_ENGINEER);
    ASSERT_TRUE(builder.CreateAllMenu());
    const HeightCase& c = GetParam();
    ASSERT_NE(nullptr, pageAt(c.page));
    EXPECT_EQ(c.pixels, pageAt(c.page)->Table()->rowHeight(c.position));
}

// The case name becomes part of the test's name, so it must be unique within its table and hold
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, RowHeights, ::testing::ValuesIn(kHeights),
                         [](const ::testing::TestParamInfo<HeightCase>& i) { return std::string(i.param.name); });

TEST_F(Tree, APageTakesThePageTablesLook)
{
    MenuDirectory* page = DirectoryEngineer::buildMenu(ci(43));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QSize(320, 240), page->size());
    EXPECT_TRUE(page->windowFlags() & Qt::FramelessWindowHint);
    // The title takes the upper 24 pixels and the table the other 216 of the 240, which is room
    // for six ordinary rows of 36.
    EXPECT_EQ(QRect(0, 24, 320, 216), page->Table()->geometry());
    EXPECT_EQ(QSize(320, 24), page->TitleLabel()->size());
    EXPECT_EQ(8, page->TitleLabel()->contentsMargins().left());
    EXPECT_EQ(QAbstractItemView::SelectRows, page->Table()->selectionBehavior());
    EXPECT_EQ(QAbstractItemView::SingleSelection, page->Table()->selectionMode());
    EXPECT_EQ(Qt::NoFocus, page->Table()->focusPolicy());
    EXPECT_EQ(QStringLiteral("mainMenu/menu_bg.png"), backgroundOf(page));
    // Chinese until item 1070 is chosen: the page's own sheet and a 16-pixel title.
    EXPECT_EQ(g_config.value(ci(43)).styleSheet, page->Table()->styleSheet());
    EXPECT_EQ(QStringLiteral("font-family: \"宋体\";font-size: 16px;color: #70739c;"),
              page->TitleLabel()->styleSheet());
    EXPECT_TRUE(page->Table()->verticalScrollBar()->styleSheet().contains("rgba(24, 24, 60, 90%)"));
}

// ---------------------------------------------------------------------------------------------------------------
// The language of a page

struct LanguageCase {
    const char* name;
    const char* english; // Choice of item 1070
    int config;
    // When true, the page is built in the other language first and then told of the change, which
    // tests the restyling and not the constructor.
    bool refresh;        // after a language change
    const char* table;   // "page", "extra" or "builtin"
    const char* title;
};

std::ostream& operator<<(std::ostream& os, const LanguageCase& c) { return os << c.name; }

// A title has 16 pixels when the page is built and 14 after a change, in both languages. In
// English, configuration 43 brings a second sheet of its own, while configuration 5 has none and
// gets the built-in one.
const LanguageCase kLanguages[] = {
    {"ChineseAtConstruction", "0", 5, false, "page", "font-family: \"宋体\";font-size: 16px;color: #70739c;"},
    {"EnglishWithoutASecondSheet", "1", 5, false, "builtin", "font-family: \"Arial\";font-size: 16px;color: #83818c;"},
    {"EnglishOfTheAboutPage", "1", 43, false, "extra", "font-family: \"Arial\";font-size: 16px;color: #83818c;"},
    {"ChineseAfterAChange", "0", 5, true, "page", "font-family: \"宋体\";font-size: 14px;color: #70739c;"},
    {"EnglishAfterAChange", "1", 5, true, "builtin", "font-family: \"Arial\";font-size: 14px;color: #83818c;"},
};

class Language : public Tree, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(Language, ChoosesTheSheetsOfItem1070)
{
    const LanguageCase& c = GetParam();
    ST_ItemInfo language = record(1070);
    // For a refresh the opposite choice is stored first: EnglishAfterAChange ends with 1, so its
    // page is built under 0. Without that step the page would already have the expected sheet and
    // the change would prove nothing.
    language.Choice = QString::fromLatin1(c.refresh ? (c.english[0] == '1' ? "0" : "1") : c.english);
    store->updataMenuItem(mi(1070), language);
    MenuDirectory* page = DirectoryEngineer::buildMenu(ci(c.config));
    ASSERT_NE(nullptr, page);
    if (c.refresh) {
        language.Choice = QString::fromLatin1(c.english);
        // The new choice is stored before the page is told, so that the page finds it there. The
        // call after it names no item of a row, only -1 with an empty text.
        store->updataMenuItem(mi(1070), language);
        page->SetParaEntry(mi(-1), QString(), ENUM_MODE_DEVICE_REPORT);
    }
    const ST_MenuConfig config = g_config.value(ci(c.config));
    const QString builtin =
        QStringLiteral("*{font-family: \"Arial\";font-size: 20px;color: #b8b4cc;background-color:rgba(0,0,0,0);}"
                       "QTableWidget::item:selected{background:rgba(39,25,99);}");
    // The std::string makes this a comparison of the texts; two plain char pointers would be
    // compared by address.
    const QString table = c.table == std::string("page")    ? config.styleSheet
                          : c.table == std::string("extra") ? config.extraStyleSheet
                                                            : builtin;
    EXPECT_EQ(table, page->Table()->styleSheet());
    // The Chinese title sheets name their font in Chinese characters, so the text is read as
    // UTF-8; Latin-1 would do only for the digits of the choices.
    EXPECT_EQ(QString::fromUtf8(c.title), page->TitleLabel()->styleSheet());
}

INSTANTIATE_TEST_SUITE_P(Table, Language, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The row factory

class RowFactory : public Tree, public ::testing::WithParamInterface<int> {};

TEST_P(RowFactory, MakesTheRowClassOfEachControlType)
{
    const int type = GetParam();
    // The cast leaves null as it is, so a type without a row class can still be recognised below.
    auto* row = static_cast<ZorvUiObject*>(
        MenuItemFactory::CreateMenuItem(static_cast<ENUM_ControlType>(type), oi(300), mi(2101)));
    // The new row has no parent and is not registered, so nothing else would delete it. The owner
    // frees it on every way out, the early return included, and does nothing for null.
    std::unique_ptr<ZorvUiObject> owner(row);
    const RowClass* kind = rowClass(type);
    if (kind == nullptr) {
        EXPECT_EQ(nullptr, row);
        return;
    }
    ASSERT_NE(nullptr, row);
    EXPECT_TRUE(kind->is(row)) << kind->name;
    EXPECT_EQ(2101, row->m_menuIndex);
    EXPECT_EQ(300, row->objectIndex());
    EXPECT_EQ(nullptr, row->parentWidget());
    EXPECT_FALSE(ZorvObject::IsExistFromPool(oi(300))); // the builder registers, not the factory
}

// The end of the range is not included: types 0 to 30 are tried, 15 of them with a row class and
// 16 for which null is expected.
INSTANTIATE_TEST_SUITE_P(ControlTypes, RowFactory, ::testing::Range(0, 31),
                         [](const ::testing::TestParamInfo<int>& i) { return "Type" + std::to_string(i.param); });

// ---------------------------------------------------------------------------------------------------------------
// The About page by the logo item

struct AboutCase {
    const char* name;
    const char* logo; // item 3091; nullptr: no processor registered
    // The rows expected in the table. The page's list of items stays at six in every case, so the
    // two counts may differ.
    int rows;
};

std::ostream& operator<<(std::ostream& os, const AboutCase& c) { return os << c.name; }

const AboutCase kAbout[] = {
    {"WithoutLogoOnlyTheHardwareVersion", "0", 2},
    {"WithLogoAllSix", "1", 6},
    {"WithoutProcessorAllSix", nullptr, 6},
};

class About : public Tree, public ::testing::WithParamInterface<AboutCase> {};

TEST_P(About, ShowsItsRowsByTheLogoItem)
{
    // The logo item is set, or the processor removed, before the page is built, because the number
    // of rows is settled during the build. With no processor to ask, all six rows are shown.
    const AboutCase& c = GetParam();
    if (c.logo != nullptr)
        set(3091, c.logo);
    else
        ObjectPool::getInstance()->RemoveByIndex(ENUM_PARAPROCESS);
    MenuDirectory* page = DirectoryEngineer::buildMenu(ci(43));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(c.rows, page->RowCount());
    EXPECT_EQ(c.rows, page->Table()->rowCount());
    EXPECT_EQ(6, page->MenuItems().size());
    EXPECT_EQ(6, g_config.value(ci(43)).rows); // the table itself is not changed
    // The rows with a table row are in it; the others are nowhere in the page (inside it, a row without a cell
    // would show over the table's first row).
    int tableRow = 0;
    // With the logo item at 0, for example, items 0 and 1 must be the cells of table rows 0 and 1,
    // while items 2 to 5 are still registered but must lie outside the page.
    for (const st_MenuItemInfo& item : page->MenuItems()) {
        ZorvObject* widget = ObjectPool::getInstance()->GetObject(item.objectIndex);
        ASSERT_NE(nullptr, widget);
        if (tableRow < c.rows)
            EXPECT_EQ(widget, page->Table()->cellWidget(tableRow, 0)) << "row " << tableRow;
        else
            EXPECT_FALSE(page->isAncestorOf(widget)) << "row " << tableRow;
        ++tableRow;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, About, ::testing::ValuesIn(kAbout),
                         [](const ::testing::TestParamInfo<AboutCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Failure paths

st_MenuItemInfo row(int object, int type, int item, int subObject = ENUM_OBJECT_NONE, int subConfig = ENUM_CONFIG_NONE)
{
    // The struct's order differs from the parameters'. row(901, 26, 1027, 902, 4) is row object
    // 901 of type 26 for item 1027, leading to page object 902 built from configuration 4.
    return {oi(object), oi(subObject), static_cast<ENUM_ControlType>(type), mi(item), ci(subConfig)};
}

struct FailureCase {
    const char* name;
    int config;                       // built
    QMap<int, st_MenuItemInfo> rows;  // the rows of configuration 81 (a key the table lacks), when not empty
    // These are the objects made before the build failed; a failed build does not take them back.
    QList<int> registeredBefore;      // row objects that stay registered
    QList<int> notRegistered;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

// Types 8, 16 and 27 have no row class, so the build stops at that row: 900 before it stays
// registered, and 902 after it is never reached. Configuration 4 is missing from the table, which
// also makes it the sub-page that cannot be built. Objects 3014 and 3020 lie beyond the registry,
// while 3012 is still accepted in a later test.
const FailureCase kFailures[] = {
    {"TheNoneConfiguration", 88, {}, {}, {}},
    {"AboveTheLastConfiguration", 200, {}, {}, {}},
    {"NegativeConfiguration", -1, {}, {}, {}},
    {"AConfigurationTheTableLacks", 4, {}, {}, {}},
    {"ARowOfType8", 81, {{0, row(900, 0, 1026)}, {1, row(901, 8, 1027)}, {2, row(902, 0, 1028)}}, {900}, {901, 902}},
    {"ARowOfType16", 81, {{0, row(900, 0, 1026)}, {1, row(901, 16, 1027)}}, {900}, {901}},
    {"ARowOfType27", 81, {{0, row(900, 5, 1026)}, {1, row(901, 27, 1027)}}, {900}, {901}},
    {"ASubPageThatCannotBeBuilt", 81, {{0, row(900, 0, 1026)}, {1, row(901, 26, 1027, 902, 4)}}, {900}, {901, 902}},
    {"ARowObjectAboveTheRegistry", 81, {{0, row(900, 0, 1026)}, {1, row(3014, 0, 1027)}}, {900}, {}},
    // The sub-page that could not be registered keeps its rows, which stay registered.
    {"ASubPageObjectAboveTheRegistry", 81, {{0, row(900, 0, 1026)}, {1, row(901, 26, 1027, 3020, 13)}}, {900, 145},
     {901}},
};

class BuildFailure : public Tree, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BuildFailure, GivesNullAndKeepsWhatWasRegistered)
{
    const FailureCase& c = GetParam();
    // Only cases with rows of their own need the extra configuration; the others ask for a number
    // the table does not hold. The fixture's TearDown() takes the entry out again by restoring the
    // table.
    if (!c.rows.isEmpty())
        g_config.insert(ci(81), ST_MenuConfig(oi(903), 320, 4, "Test", "*{}", c.rows, QString()));
    // Counted after the insert above, so that a difference can only come from the build. Reading a
    // QMap through operator[] would add an empty entry for a missing key and show up here.
    const int pagesBefore = g_config.size();
    EXPECT_EQ(nullptr, DirectoryEngineer::buildMenu(ci(c.config)));
    EXPECT_EQ(pagesBefore, g_config.size()); // a lookup adds no configuration
    for (int index : c.registeredBefore)
        EXPECT_TRUE(ZorvObject::IsExistFromPool(oi(index))) << index;
    for (int index : c.notRegistered)
        EXPECT_FALSE(ZorvObject::IsExistFromPool(oi(index))) << index;
    // 903 is the object of the page under test itself: whatever happens to its rows, a page that
    // failed must not appear in the registry.
    EXPECT_FALSE(ZorvObject::IsExistFromPool(oi(903)));
}

INSTANTIATE_TEST_SUITE_P(Table, BuildFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST_F(Tree, CreateAllMenuStopsAtTheFirstRootThatCannotBeBuilt)
{
    // Configuration 80 is the last root. The two roots before it are built by then and stay
    // registered as 5 and 6; only 7 is missing, as a failed run undoes nothing.
    g_config.remove(ci(80));
    DirectoryEngineer builder(ENUM_DIRECTORY_ENGINEER);
    EXPECT_TRUE(builder.CreateAllMenu() == false);
    EXPECT_NE(nullptr, pageAt(5));
    EXPECT_NE(nullptr, pageAt(6));
    EXPECT_EQ(nullptr, pageAt(7));
}

class EmptyTableBuilder : public DirectoryEngineer {
public:
    // The table is emptied in the body, after the base constructor has run, so the builder is
    // complete except for having no configurations.
    EmptyTableBuilder() : DirectoryEngineer(ENUM_DIRECTORY_ENGINEER) { m_config.clear(); }
};

TEST_F(Tree, CreateAllMenuWithoutATableBuildsNothing)
{
    EmptyTableBuilder builder;
    EXPECT_FALSE(builder.CreateAllMenu());
    EXPECT_EQ(nullptr, pageAt(5));
}

// ---------------------------------------------------------------------------------------------------------------
// Pages built again

TEST_F(Tree, APageBuiltAgainFreesTheOneItReplaces)
{
    // A QPointer turns null when its object is deleted, which lets the test ask about a freed page
    // without touching its memory.
    QPointer<MenuDirectory> first = DirectoryEngineer::buildMenu(ci(27)); // test pattern: rows 199 to 201, 205..207
    // Building a page and registering it are separate steps. It is the registration that replaces,
    // and so frees, a page already held under the index.
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(oi(107), first));
    QPointer<ZorvObject> firstGradientRow = registered(200);
    ASSERT_TRUE(first->isAncestorOf(firstGradientRow));
    MenuDirectory* child = DirectoryEngineer::buildMenu(ci(13));
    // Makes the old page the parent of a page that outlives it, to check below that the link is
    // cleared and not left pointing at freed memory.
    child->m_pparerentdirectory = first;

    // The pure-colour kind: its page takes object 107 and rows 198, 199, 205 to 207.
    QPointer<MenuDirectory> second = DirectoryEngineer::buildMenu(ci(29));
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(oi(107), second));
    EXPECT_FALSE(ZorvObject::IsExistFromPool(oi(200))); // the old page's rows are forgotten, not left dangling
    EXPECT_FALSE(ZorvObject::IsExistFromPool(oi(201)));
    // Both pages name row 199. The second build has already registered its own, so forgetting the
    // old page's rows must leave this one in place.
    EXPECT_TRUE(second->isAncestorOf(registered(199)));
    // Objects released with deleteLater() go only when their deferred-delete events are handled.
    // No event loop runs in the test, so they are sent here, before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstGradientRow.isNull());
    EXPECT_EQ(nullptr, child->m_pparerentdirectory);
    EXPECT_FALSE(second.isNull());
    // The child was built but never registered as a page, so the test frees it itself.
    delete child;
}

TEST_F(Tree, APageStillRegisteredElsewhereOrRegisteredAgainIsKept)
{
    QPointer<MenuDirectory> page = DirectoryEngineer::buildMenu(ci(13));
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(oi(40), page));
    // The same page under the same index is no replacement; were it treated as one, the page would
    // free itself here.
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(oi(40), page));
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(oi(3012), page));
    QPointer<MenuDirectory> other = DirectoryEngineer::buildMenu(ci(13));
    // Index 40 passes to the other page, but the first is still held under 3012 and so must
    // survive. Only a page that no index holds any more may be freed.
    ASSERT_TRUE(DirectoryEngineer::RegisterPage(oi(40), other));
    // An index beyond the registry and a null page are both refused, and the refusal changes
    // nothing: 40 still holds the other page at the end.
    EXPECT_FALSE(DirectoryEngineer::RegisterPage(oi(3014), other));
    EXPECT_FALSE(DirectoryEngineer::RegisterPage(oi(40), nullptr));
    // Sent before the checks so that a page wrongly marked for deletion would really be gone by
    // then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page.isNull());
    EXPECT_EQ(page.data(), pageAt(3012));
    EXPECT_EQ(other.data(), pageAt(40));
}

TEST_F(Tree, TheTreeBuiltAgainFreesItsOldSubPages)
{
    DirectoryEngineer builder(ENUM_DIRECTORY_ENGINEER);
    ASSERT_TRUE(builder.CreateAllMenu());
    // The pointers are taken before the second build, since afterwards the same indices give the
    // new pages.
    QPointer<MenuDirectory> oldMain = pageAt(5);
    QPointer<MenuDirectory> oldScreen = pageAt(15);
    QPointer<MenuDirectory> oldCabinets = pageAt(44);
    ASSERT_TRUE(builder.CreateAllMenu());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldMain.isNull());
    EXPECT_TRUE(oldScreen.isNull());
    EXPECT_TRUE(oldCabinets.isNull());
    ASSERT_NE(nullptr, pageAt(15));
    // Row 43 must be the new page's own widget; one left over from the first build would lie in a
    // page already freed.
    EXPECT_TRUE(pageAt(15)->isAncestorOf(registered(43)));
}

} // namespace
