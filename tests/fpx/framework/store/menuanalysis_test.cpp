// The item store: its operations, the order of a rewrite, the item file byte for byte, its well-formedness as
// xmllint sees it, the start-up recovery of damaged files and a write interrupted at any byte.

#include "fakes.h"
#include "fpxtest.h"
#include "hosttool.h"
#include "menuanalysis.h"
#include "devicepath.h"
#include "smallfs.h"
#include "temproot.h"

#include <QDir>
#include <QFile>
#include <QDomDocument>

#include <csignal>
#include <memory>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::MenuAnalysis;
using ZORV::ST_ItemInfo;
using zorv::test::readFile;
using zorv::test::writeFile;

// Lets the tables and tests name an item by plain number, including numbers such as 3433 and -1
// that the store is expected to refuse.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

} // namespace

namespace ZORV {
// googletest finds this overload by argument-dependent lookup, which is why it stands in the
// record's own namespace and not in the unnamed one. It shapes the text of a failed EXPECT_EQ on
// two records and has no say in whether they are equal. A field left out here could differ without
// the failure message showing it.
void PrintTo(const ST_ItemInfo& r, std::ostream* os)
{
    // QMap iterates in ascending key order, so two maps with equal contents print the same text
    // however they were filled.
    QStringList params;
    for (auto it = r.Params.cbegin(); it != r.Params.cend(); ++it)
        params << it.key() + "=" + it.value();
    QStringList params1;
    for (auto it = r.Params1.cbegin(); it != r.Params1.cend(); ++it)
        params1 << it.key() + "=" + it.value();
    *os << QStringList({r.Icon, r.Tag, QString::number(r.Index), r.strCurValue, r.IconEx, QString::number(r.Col),
                        QString::number(r.Row), r.Max, r.Min, r.strPerBase, r.strPixValue, r.Step, r.Unit, r.Choice,
                        r.Enable ? "on" : "off", r.EnableSelect ? "on" : "off", params.join(','), params1.join(','),
                        QString::number(r.rowHeight), r.selectable ? "sel" : "nosel"})
               .join('|')
               .toStdString();
}
} // namespace ZORV

namespace {

// Ends with a slash because file names are appended to it directly. It is a path as the panel sees
// it, and m_root.at() turns it into one below the test's temporary root.
const std::string kDir = "/usr/zorv/etc/fpx/config/";

// Fills the five fields most tests care about and leaves the others at the defaults of
// ST_ItemInfo. The expected file below shows those that are written out: Max, Min and Step "0",
// PerBase and PixValue "1920", Enable true, EnableSelect false.
ST_ItemInfo record(int index, const char* tag, const char* value, QMap<QString, QString> params = {},
                   QMap<QString, QString> params1 = {})
{
    ST_ItemInfo r;
    r.Index = item(index);
    r.Tag = QString::fromUtf8(tag);
    r.strCurValue = QString::fromUtf8(value);
    r.Params = params;
    r.Params1 = params1;
    return r;
}

// A small built-in table in place of the real one while a test lives, so that files stay short.
class SmallTable {
public:
    // Saves whatever table is in force, which may itself be a small one:
    // ARewrittenFileIsTheFileTheChangedRecordsGive nests a second SmallTable inside the fixture's.
    // Such objects must therefore end in the reverse order of their creation, as scopes and
    // members do.
    explicit SmallTable(QMap<ENUM_MenuIndex, ST_ItemInfo> table) : m_saved(ZORV::g_MenuXmlConfig)
    {
        ZORV::g_MenuXmlConfig = table;
    }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not inherit this
    // table.
    ~SmallTable() { ZORV::g_MenuXmlConfig = m_saved; }

private:
    // The table that was in force before this object, put back by the destructor.
    QMap<ENUM_MenuIndex, ST_ItemInfo> m_saved;
};

// Returns a fresh map on each call, so a test may alter its copy. The records and kGoldenSmall
// describe the same three items by hand: a change to one needs the same change in the other, and
// fileWith() and the recovery cases search that text for exact fragments of it.
QMap<ENUM_MenuIndex, ST_ItemInfo> smallTable()
{
    // Holds the one "50" among the values, which fileWith() relies on to find the value of item 1.
    ST_ItemInfo brightness = record(1, "ScreenBrightness", "50");
    brightness.Icon = ":/resource/image/mainMenu/01_brightness.png";
    brightness.IconEx = ":/resource/image/mainMenu/edit.png";
    brightness.Max = "100";
    brightness.Step = "1";
    brightness.Unit = "%";
    // Row 2 and Col -1 differ from each other and from the default 0, so a swapped or forgotten
    // field shows in the file. This is also the one item with a non-empty Choice, which lets a
    // recovery case find "<Choice>0</Choice>" by plain search.
    ST_ItemInfo normal = record(1021, "Normal", "", {}, {});
    normal.Choice = "0";
    normal.Row = 2;
    normal.Col = -1;
    // Keys in text order ("10" before "2"); a tag that needs escaping; a text outside ASCII.
    ST_ItemInfo mode = record(3077, "R&D <3D>", "960", {{"0", "Off"}, {"2", "两个"}, {"10", "On"}},
                              {{"0", "Enable"}, {"2", "Disable"}, {"10", "Enable"}});
    // Both flags are the reverse of their defaults, so the file holds "true" and "false" for each
    // of them.
    mode.Enable = false;
    mode.EnableSelect = true;
    return {{item(1), brightness}, {item(1021), normal}, {item(3077), mode}};
}

// The item file the store writes for smallTable(), written out by hand from the file format.
const char kGoldenSmall[] = R"(<?xml version='1.0' encoding='UTF-8'?>
<MenuItemList Version="1.0">
    <Items Index="1">
        <Icon>:/resource/image/mainMenu/01_brightness.png</Icon>
        <Tag>ScreenBrightness</Tag>
        <Value>50</Value>
        <IconEx>:/resource/image/mainMenu/edit.png</IconEx>
        <Row>0</Row>
        <Col>0</Col>
        <Max>100</Max>
        <Min>0</Min>
        <PerBase>1920</PerBase>
        <PixValue>1920</PixValue>
        <Step>1</Step>
        <Unit>%</Unit>
        <Choice></Choice>
        <Enable>true</Enable>
        <EnableSelect>false</EnableSelect>
        <Params/>
        <Params1/>
    </Items>
    <Items Index="1021">
        <Icon></Icon>
        <Tag>Normal</Tag>
        <Value></Value>
        <IconEx></IconEx>
        <Row>2</Row>
        <Col>-1</Col>
        <Max>0</Max>
        <Min>0</Min>
        <PerBase>1920</PerBase>
        <PixValue>1920</PixValue>
        <Step>0</Step>
        <Unit></Unit>
        <Choice>0</Choice>
        <Enable>true</Enable>
        <EnableSelect>false</EnableSelect>
        <Params/>
        <Params1/>
    </Items>
    <Items Index="3077">
        <Icon></Icon>
        <Tag>R&amp;D &lt;3D></Tag>
        <Value>960</Value>
        <IconEx></IconEx>
        <Row>0</Row>
        <Col>0</Col>
        <Max>0</Max>
        <Min>0</Min>
        <PerBase>1920</PerBase>
        <PixValue>1920</PixValue>
        <Step>0</Step>
        <Unit></Unit>
        <Choice></Choice>
        <Enable>false</Enable>
        <EnableSelect>true</EnableSelect>
        <Params>
            <param paramName="0">Off</param>
            <param paramName="10">On</param>
            <param paramName="2">两个</param>
        </Params>
        <Params1>
            <param paramName="0">Enable</param>
            <param paramName="10">Enable</param>
            <param paramName="2">Disable</param>
        </Params1>
    </Items>
</MenuItemList>
)";

// xmllint's verdict on a file: 0 well-formed.
int xmllint(const std::string& path) { return runTool("xmllint", {"--noout", path}); }

// Every test gets its own temporary root, with the small table installed before SetUp runs because
// it is a member. A store writes real files below that root, so a test checks persistence by
// starting a second store on the same root and asking it.
class StoreTest : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        // The directory has to exist before a test puts its own files there, which several do
        // ahead of start().
        ASSERT_TRUE(zorv::makeDirs(m_root.at(kDir), 0755));
    }

    // Gives the real path, below the temporary root, of a file in the store's directory.
    std::string file(const char* name) const { return m_root.at(kDir + name); }

    // A store started on the root as the panel starts it.
    std::unique_ptr<MenuAnalysis> start()
    {
        // initlize() loads or makes the files, so each call gives a store whose state comes from
        // what is on disk at that moment. An earlier store may still be alive beside it, since the
        // two share nothing but the files.
        auto store = std::make_unique<MenuAnalysis>(ZORV::ENUM_MENUANALYSIS, nullptr);
        store->initlize();
        // Left running, the timer could flush while a test waits, and the counted saves would no
        // longer be those of the test's own slot_updateXml() calls.
        store->m_pUpdateTimer->stop(); // the tests flush by hand
        return store;
    }

    zorv::test::TempRoot m_root;
    // Declared after m_root and so destroyed before it: the table in force earlier is back before
    // the root goes.
    SmallTable m_table {smallTable()};
};

// ---------------------------------------------------------------------------------------------------------------
// Operations

enum class Op { Value, Choice, Enable, Add, Replace };

// One row is one operation on a freshly started store. The test checks its result, the state
// served from memory, the number of saves at the next flush and what a restarted store reads.
struct OpCase {
    const char* name;
    Op op;
    int index;
    const char* text; // the value or choice; "true"/"false" for Enable
    bool expected;
    // Counted as saveFile log lines, where one line stands for the working file and its backup
    // together.
    int writes;           // files written by the next rewrite
    // Null and "" differ: null means the item must be absent, "" that it is present with an empty
    // text, as after EmptyValueOf3077IsStored.
    const char* readBack; // the value (Value, Add, Replace), choice (Choice) or flag (Enable) afterwards; null: absent
};

std::ostream& operator<<(std::ostream& os, const OpCase& c) { return os << c.name; }

// The rows pair each accepted change with its refused and its no-effect form. A change to the
// value already held returns true yet queues nothing, so a true result does not mean that a write
// will follow: setting item 1 from "50" to "50" gives true and 0 saves.
const OpCase kOps[] = {
    {"ChangedValueIsWritten", Op::Value, 1, "55", true, 1, "55"},
    {"SameValueQueuesNothing", Op::Value, 1, "50", true, 0, "50"},
    {"EmptyValueIsRefused", Op::Value, 1, "", false, 0, "50"},
    {"EmptyValueOf3077IsStored", Op::Value, 3077, "", true, 1, ""},
    {"ValueOfAnAbsentItemIsRefused", Op::Value, 5, "7", false, 0, nullptr},
    {"ValueOutOfRangeIsRefused", Op::Value, 3433, "7", false, 0, nullptr},
    {"ChangedChoiceIsWritten", Op::Choice, 1021, "1", true, 1, "1"},
    {"EmptyChoiceIsRefusedEvenFor3077", Op::Choice, 3077, "", false, 0, ""},
    {"ChoiceOfAnAbsentItemIsRefused", Op::Choice, 5, "1", false, 0, nullptr},
    {"ChangedEnableIsWritten", Op::Enable, 1, "false", true, 1, "false"},
    {"SameEnableQueuesNothing", Op::Enable, 1, "true", true, 0, "true"},
    {"EnableOfAnAbsentItemIsRefused", Op::Enable, 2, "false", false, 0, nullptr},
    {"AddingAPresentItemKeepsItsRecord", Op::Add, 1, "99", true, 0, "50"},
    {"AddingANewItemAppendsIt", Op::Add, 7, "99", true, 1, "99"},
    {"AddingOutOfRangeIsRefused", Op::Add, 3433, "99", false, 0, nullptr},
    // Served from memory; the file has no element for it, and the rewrite says so.
    {"ARecordForAnIndexNeverAddedIsKeptInMemory", Op::Replace, 8, "88", true, 1, "88"},
};

// Each row runs with its own root and table, so the rows do not depend on their order.
class StoreOps : public StoreTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(StoreOps, ResultStateAndWrites)
{
    const OpCase& c = GetParam();
    auto store = start();
    // Starts after the store does, so that nothing logged during start-up enters the counts below.
    LogCapture log;
    const QString text = QString::fromUtf8(c.text);
    // Stays true for Replace, whose call gives no result to check, so the Replace row expects
    // true.
    bool result = true;
    switch (c.op) {
    case Op::Value: result = store->UpdataItemCurValue(item(c.index), text); break;
    case Op::Choice: result = store->UpdataItemCurChoice(item(c.index), text); break;
    case Op::Enable: result = store->UpdataItemEnable(item(c.index), text == "true"); break;
    case Op::Add: result = store->AddMenuItem(item(c.index), record(c.index, "Added", c.text)); break;
    case Op::Replace: {
        ST_ItemInfo r = record(c.index, "Loose", c.text);
        store->updataMenuItem(item(c.index), r);
        break;
    }
    }
    EXPECT_EQ(c.expected, result);

    QString value, choice;
    bool enable = false;
    // This reads memory before any flush, and the flag returned is the measure of presence. It
    // must agree with IsEixstItemFromXMLFile(), which, despite its name, also answers true for
    // item 8 of the Replace row although no file holds that item.
    const bool present = store->GetItemCurValue(item(c.index), value);
    store->GetItemCurChoice(item(c.index), choice);
    store->GetItemEnable(item(c.index), enable);
    EXPECT_EQ(c.readBack != nullptr, present);
    EXPECT_EQ(present, store->IsEixstItemFromXMLFile(item(c.index)));
    if (c.readBack != nullptr) {
        // Each operation is judged by the field it changes; Add and Replace put their text in the
        // value, so they share the branch with Value.
        const QString got = c.op == Op::Choice ? choice : c.op == Op::Enable ? (enable ? "true" : "false") : value;
        EXPECT_EQ(QString::fromUtf8(c.readBack), got);
    }

    // Taken after the operation but before the flush, so a row with no saves can show that the
    // flush left the file byte for byte as it was.
    const std::string before = readFile(file("config.xml"));
    store->slot_updateXml();
    // At most one here, because a row makes either an addition or a change. A flush with both
    // saves twice, as the rewrite order test shows.
    EXPECT_EQ(c.writes, log.count("MenuAnalysis::saveFile"));
    EXPECT_EQ(c.op == Op::Replace, log.contains(QStringLiteral("Xml No this Index: %1").arg(c.index)));
    if (c.writes == 0) {
        EXPECT_EQ(before, readFile(file("config.xml")));
    }
    // A record never added stays out of the file; every other change is in it.
    std::unique_ptr<MenuAnalysis> again = start();
    QString reloaded;
    again->GetItemCurValue(item(c.index), reloaded);
    // Refused and no-effect rows are checked here too: for EmptyValueIsRefused the restarted store
    // must still read "50".
    if (c.op == Op::Value && c.readBack != nullptr) {
        EXPECT_EQ(QString::fromUtf8(c.readBack), reloaded);
    }
    if (c.op == Op::Replace) {
        EXPECT_FALSE(again->IsEixstItemFromXMLFile(item(c.index)));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StoreOps, ::testing::ValuesIn(kOps),
                         [](const ::testing::TestParamInfo<OpCase>& i) { return std::string(i.param.name); });

TEST_F(StoreTest, ReadsOfAbsentOrOutOfRangeItemsLeaveTheOutputAndLogOnlyForGetMenuItem)
{
    auto store = start();
    LogCapture log;
    // The outputs are filled beforehand so that a failed read which cleared or overwrote them
    // would be noticed.
    ST_ItemInfo r = record(42, "Kept", "kept");
    EXPECT_FALSE(store->GetMenuItem(item(3433), r));
    EXPECT_TRUE(log.contains("GetMenuItem conditionCheckMenuIndex false!"));
    EXPECT_FALSE(store->GetMenuItem(item(5), r));
    EXPECT_TRUE(log.contains("GetMenuItem conditionCheckMenuIndex isExistItem false: 5"));
    EXPECT_EQ("kept", r.strCurValue);
    QString value = "kept";
    bool enable = false;
    EXPECT_FALSE(store->GetItemCurValue(item(-1), value));
    EXPECT_FALSE(store->GetItemEnable(item(5), enable));
    EXPECT_EQ("kept", value);
    EXPECT_FALSE(enable);
    // The two lines are those of GetMenuItem checked above, which proves that the failed
    // GetItemCurValue and GetItemEnable calls logged nothing.
    EXPECT_EQ(2, log.lines().size());
}

// ---------------------------------------------------------------------------------------------------------------
// Rewrite order

TEST_F(StoreTest, ARewriteAppendsAdditionsInIndexOrderThenRewritesChangesInTheOrderMade)
{
    auto store = start();
    LogCapture log;
    // Item 9 is added before item 7 so that index order and order of addition differ; the log
    // below must show 7 first.
    ASSERT_TRUE(store->AddMenuItem(item(9), record(9, "Nine", "9")));
    ASSERT_TRUE(store->AddMenuItem(item(7), record(7, "Seven", "7")));
    // This works only because a flush appends the additions first: when the changes are applied,
    // the element of item 7 is already in the document.
    ASSERT_TRUE(store->UpdataItemCurValue(item(7), "77"));    // changed before its element exists
    ASSERT_TRUE(store->UpdataItemCurChoice(item(1021), "1"));
    ASSERT_TRUE(store->UpdataItemCurChoice(item(1021), "0")); // changed twice: listed twice, latest written
    store->slot_updateXml();

    QStringList order;
    // Reduces the log to the steps of the flush. Save lines are shortened to one word so that the
    // rest of their text plays no part in the comparison.
    for (const QString& line : log.lines()) {
        if (line.startsWith("slot_updateXml") || line.startsWith("MenuAnalysis::updateCacheList")
            || line.contains("MenuAnalysis::saveFile"))
            order << (line.contains("saveFile") ? QStringLiteral("save") : line);
    }
    // Two saves are expected, one after the additions are appended and one after the changed
    // elements are rewritten. The additions appear in the file already with the first of them.
    EXPECT_EQ((QStringList {"slot_updateXml updateCacheList", "MenuAnalysis::updateCacheList:cacheList: 7",
                            "MenuAnalysis::updateCacheList:cacheList: 9", "save",
                            "slot_updateXml m_activityElementList", "save"}),
              order);

    const QString text = QString::fromStdString(readFile(file("config.xml")));
    // The closing quote belongs to the search text: without it, looking for item 1 would also
    // match "1021". The order expected below shows that additions go to the end of the document:
    // item 7 follows item 3077 although its index is smaller.
    const int at1 = text.indexOf("Index=\"1\""), at1021 = text.indexOf("Index=\"1021\"");
    const int at3077 = text.indexOf("Index=\"3077\"");
    const int at7 = text.indexOf("Index=\"7\""), at9 = text.indexOf("Index=\"9\"");
    EXPECT_TRUE(at1 < at1021 && at1021 < at3077 && at3077 < at7 && at7 < at9) << text.toStdString();
    EXPECT_EQ(readFile(file("config.xml")), readFile(file("config_backup.xml")));

    auto again = start();
    QString value, choice;
    again->GetItemCurValue(item(7), value);
    again->GetItemCurChoice(item(1021), choice);
    EXPECT_EQ("77", value);
    EXPECT_EQ("0", choice);

    // The flush above must have emptied both lists of pending work, or this second one would save
    // again.
    const int saves = log.count("MenuAnalysis::saveFile");
    store->slot_updateXml(); // nothing pending: no file is written
    EXPECT_EQ(saves, log.count("MenuAnalysis::saveFile"));
}

TEST_F(StoreTest, TheTimerWritesOneSecondAfterTheLastRestart)
{
    auto store = start();
    store->UpdataItemCurValue(item(1), "61");
    LogCapture log;
    // start() stopped the timer, so it is started again here with the interval under test. The
    // change was made earlier and is still pending when the timer fires.
    store->m_pUpdateTimer->start(1000);
    EXPECT_EQ(1000, store->m_pUpdateTimer->interval());
    // The five seconds are an upper bound for a slow machine; the wait ends as soon as the save is
    // logged.
    EXPECT_TRUE(waitFor([&] { return log.contains("MenuAnalysis::saveFile"); }, 5000));
    EXPECT_NE(std::string::npos, readFile(file("config.xml")).find("<Value>61</Value>"));
}

// ---------------------------------------------------------------------------------------------------------------
// The file

TEST_F(StoreTest, AFirstStartWritesTheSmallTableByteForByteIntoAllThreeFiles)
{
    // The directory is empty at this point, so the store has nothing to load and makes all three
    // files from the table.
    auto store = start();
    EXPECT_EQ(std::string(kGoldenSmall), readFile(file("config.xml")));
    EXPECT_EQ(std::string(kGoldenSmall), readFile(file("config_backup.xml")));
    EXPECT_EQ(std::string(kGoldenSmall), readFile(file("config_factory.xml")));
    for (const char* name : {"config.xml", "config_backup.xml", "config_factory.xml"})
        EXPECT_EQ(0, xmllint(file(name))) << name;
    // Read back: every record as the table has it (the two fields the file does not carry take their defaults).
    for (const ST_ItemInfo& expected : smallTable()) {
        // A new store is started for each record, so the values compared come from the file and
        // not from the memory of the store that wrote it.
        ST_ItemInfo r;
        ASSERT_TRUE(start()->GetMenuItem(expected.Index, r));
        EXPECT_EQ(expected, r) << expected.Index;
    }
}

TEST_F(StoreTest, EveryFileTheStoreWritesPassesXmllint)
{
    auto store = start();
    // Markup characters and both kinds of quote in an element's text; the text must be escaped for
    // the file to parse.
    store->UpdataItemCurValue(item(1), "a < b & \"c\" ' d");
    // XML forbids the sequence "]]>" in element text, so its ">" needs escaping, although the
    // expected file leaves the ">" of "3D>" as it is. The value adds a leading tab, which must
    // survive the reading, and a character that takes two UTF-16 units.
    store->AddMenuItem(item(12), record(12, "]]>", "\t 𝄞 x"));
    store->slot_updateXml();
    EXPECT_EQ(0, xmllint(file("config.xml")));
    EXPECT_EQ(0, xmllint(file("config_backup.xml")));
    QString value;
    start()->GetItemCurValue(item(12), value);
    EXPECT_EQ(QString::fromUtf8("\t 𝄞 x"), value);
}

// Texts from data (a scene name written by PC software, a cabinet file name) may hold characters XML cannot: the
// files stay well-formed with U+FFFD in their place, the next start reads every setting back, and each item says
// so once.
TEST_F(StoreTest, TextsXmlCannotHoldAreWrittenAsReplacementCharacters)
{
    auto store = start();
    LogCapture log;
    const QChar r = QChar::ReplacementCharacter;
    ASSERT_TRUE(store->UpdataItemCurValue(item(1), "61")); // a setting of the user's beside them
    ST_ItemInfo mode;
    ASSERT_TRUE(store->GetMenuItem(item(3077), mode));
    // Three different kinds of forbidden unit: a control character, a noncharacter and a surrogate
    // without its partner. Each becomes one U+FFFD, so the tag is read back as "Cab", three
    // replacement characters and "x".
    mode.Tag = QStringLiteral("Cab") + QChar(0x01) + QChar(0xFFFF) + QChar(0xD800) + "x";
    // The key is written as the attribute paramName and the value as element text, so both ways of
    // writing are tried. After a restart the entry is found under the replaced key and no longer
    // under the original one.
    mode.Params.insert(QStringLiteral("3") + QChar(0x02), QStringLiteral("v") + QChar(0x0B));
    store->updataMenuItem(item(3077), mode);
    ASSERT_TRUE(store->AddMenuItem(item(12), record(12, "\x1b[0m", "\t tab\nline 𝄞")));
    store->slot_updateXml();
    ASSERT_EQ(0, xmllint(file("config.xml")));
    ASSERT_EQ(0, xmllint(file("config_backup.xml")));
    ASSERT_TRUE(store->UpdataItemCurValue(item(3077), "970")); // written again: no second line
    store->slot_updateXml();
    EXPECT_EQ(1, log.count("item 3077 holds characters XML cannot hold"));
    EXPECT_EQ(1, log.count("item 12 holds characters XML cannot hold"));
    EXPECT_EQ(0, log.count("item 1 holds"));

    // The store must accept its own file as well-formed. Had it not, it would have turned to the
    // backup and said so in the log.
    LogCapture restart;
    auto again = start();
    EXPECT_FALSE(restart.contains("recovered from")) << restart.lines().join('\n').toStdString();
    ST_ItemInfo r1, r3077, r12;
    ASSERT_TRUE(again->GetMenuItem(item(1), r1));
    ASSERT_TRUE(again->GetMenuItem(item(3077), r3077));
    ASSERT_TRUE(again->GetMenuItem(item(12), r12));
    EXPECT_EQ("61", r1.strCurValue);
    EXPECT_EQ("970", r3077.strCurValue);
    EXPECT_EQ(QStringLiteral("Cab") + r + r + r + "x", r3077.Tag);
    EXPECT_EQ(QStringLiteral("v") + r, r3077.Params.value(QStringLiteral("3") + r));
    EXPECT_EQ(QString(r) + "[0m", r12.Tag);
    EXPECT_EQ(QString::fromUtf8("\t tab\nline 𝄞"), r12.strCurValue); // tab and line feed are XML's own
}

// Changed elements are rewritten in place where they have the writer's shape: the file is the one a first start
// with the changed records writes, whether the elements came from the writer or from reading the file back.
TEST_F(StoreTest, ARewrittenFileIsTheFileTheChangedRecordsGive)
{
    // The changes cover the shapes a rewrite has to handle: a text replaced, emptied or filled, a
    // flag turned, an empty map filled, an entry removed, an entry's value replaced and a whole
    // map cleared, which the writer gives as an empty element.
    QMap<ENUM_MenuIndex, ST_ItemInfo> changed = smallTable();
    changed[item(1)].strCurValue = "75";
    changed[item(1)].Params = {{"0", "x"}};
    changed[item(1)].Icon.clear();
    changed[item(1021)].Choice = "1";
    changed[item(1021)].Enable = false;
    changed[item(1021)].Unit = "Hz";
    changed[item(3077)].Params.remove("10");
    changed[item(3077)].Params.insert("2", "three");
    changed[item(3077)].Params1.clear();
    std::string expected;
    {
        // While this second root lives, stores work below it, so the expected file is read through
        // other.at() and not through file(). The scope must end before the loop, which relies on
        // the fixture's root and table again.
        zorv::test::TempRoot other;
        ASSERT_TRUE(zorv::makeDirs(other.at(kDir), 0755));
        SmallTable table(changed);
        // The store is a temporary destroyed at the end of the statement; its files were written
        // during the start, so they are there to be read.
        start();
        expected = readFile(other.at(kDir + "config.xml"));
    }
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "elements read from the file" : "elements from the writer");
        // Clears what the previous round left. In the first round there is nothing to remove, and
        // the failed removals do not matter.
        for (const char* name : {"config.xml", "config_backup.xml", "config_factory.xml"})
            QFile::remove(QString::fromStdString(file(name)));
        if (reloaded) {
            // With the two files in place the store reads its elements from text instead of making
            // them from the table.
            ASSERT_TRUE(writeFile(file("config.xml"), kGoldenSmall));
            ASSERT_TRUE(writeFile(file("config_backup.xml"), kGoldenSmall));
        }
        std::unique_ptr<MenuAnalysis> store = start(); // without files, a first start: the writer's elements
        for (auto it = changed.begin(); it != changed.end(); ++it)
            store->updataMenuItem(it.key(), it.value());
        store->slot_updateXml();
        EXPECT_EQ(expected, readFile(file("config.xml")));
    }
}

// A plain TEST, because the fixture would put the small table in place of the built-in one. The
// registry, the root and the directory are therefore prepared by hand.
TEST(FullStore, AFirstStartWithTheBuiltInTableGivesThreeEqualFilesInIndexOrder)
{
    resetRegistry();
    zorv::test::TempRoot root;
    ASSERT_TRUE(zorv::makeDirs(root.at(kDir), 0755));
    MenuAnalysis store(ZORV::ENUM_MENUANALYSIS, nullptr);
    store.initlize();
    store.m_pUpdateTimer->stop();
    const std::string config = readFile(root.at(kDir + "config.xml"));
    EXPECT_EQ(config, readFile(root.at(kDir + "config_backup.xml")));
    EXPECT_EQ(config, readFile(root.at(kDir + "config_factory.xml")));
    EXPECT_EQ(0, xmllint(root.at(kDir + "config.xml")));
    // Every element with all seventeen children, in ascending index order.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray::fromStdString(config)));
    // elementsByTagName() also finds nested elements, so a count equal to the table's size leaves
    // no room for an extra one at any depth.
    const QDomNodeList items = doc.documentElement().elementsByTagName("Items");
    ASSERT_EQ(ZORV::g_MenuXmlConfig.size(), items.count());
    int previous = -1;
    for (int i = 0; i < items.count(); ++i) {
        const QDomElement e = items.at(i).toElement();
        const int index = e.attribute("Index").toInt();
        // The strict comparison rules out duplicates as well as a wrong order; starting from -1
        // lets index 0 pass.
        EXPECT_LT(previous, index);
        previous = index;
        // QDomDocument drops the whitespace-only text between elements when it parses, so the
        // indentation is not counted and only the fields remain.
        EXPECT_EQ(17, e.childNodes().count()) << index;
        ST_ItemInfo r;
        ASSERT_TRUE(store.GetMenuItem(item(index), r));
        // This store made its records from the table, so they match it in full, rowHeight and
        // selectable included. The store started from the file needs the corrected expectation
        // further down.
        EXPECT_EQ(ZORV::g_MenuXmlConfig.value(item(index)), r) << index;
    }
    MenuAnalysis again(ZORV::ENUM_MENUANALYSIS, nullptr);
    again.initlize();
    again.m_pUpdateTimer->stop();
    for (auto it = ZORV::g_MenuXmlConfig.cbegin(); it != ZORV::g_MenuXmlConfig.cend(); ++it) {
        ST_ItemInfo r;
        ASSERT_TRUE(again.GetMenuItem(it.key(), r));
        ST_ItemInfo expected = it.value();
        expected.rowHeight = 36; // not in the file: the defaults
        expected.selectable = true;
        EXPECT_EQ(expected, r) << it.key();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Reading

TEST_F(StoreTest, ContentsOfAnElementAreReadAsTheFileFormatSays)
{
    const char* text = R"(<?xml version='1.0' encoding='UTF-8'?>
<MenuItemList Version="1.0">
    <Items Index="1"><Value>first</Value><Enable>yes</Enable><Row>x</Row><Colour>red</Colour></Items>
    <Items Index="1021"><Value>a</Value><Value>b</Value><EnableSelect>maybe</EnableSelect>
        <Params><param paramName="1">One</param><param>skipped</param><other paramName="0">Zero</other></Params>
    </Items>
    <Items Index="3077"><Tag>T</Tag></Items>
    <Items Index="1"><Value>second</Value></Items>
</MenuItemList>
)";
    ASSERT_TRUE(writeFile(file("config.xml"), text));
    LogCapture log;
    // Only the working file exists and it is well-formed, so it is the one loaded, oddities and
    // all.
    auto store = start();
    ST_ItemInfo r;
    ASSERT_TRUE(store->GetMenuItem(item(1), r));
    EXPECT_EQ("second", r.strCurValue); // the later of two elements is served
    ASSERT_TRUE(store->GetMenuItem(item(1021), r));
    // The same rule inside an element as between elements: of two Value children the later one
    // wins.
    EXPECT_EQ("b", r.strCurValue);
    // An unreadable flag is logged and leaves the field at its default, false for this one.
    EXPECT_FALSE(r.EnableSelect);
    // What counts is the attribute paramName and not the element's name: the entry in "other" is
    // taken, while the "param" without the attribute is skipped.
    EXPECT_EQ((QMap<QString, QString> {{"0", "Zero"}, {"1", "One"}}), r.Params);
    EXPECT_TRUE(r.Params1.isEmpty());
    EXPECT_TRUE(log.contains("enable is invalid: yes"));
    EXPECT_TRUE(log.contains("EnableSelect is invalid: maybe"));
    EXPECT_TRUE(log.contains("no this tagName: Colour"));
    // Counts elements, not items: item 1 appears twice, which makes four for three items.
    EXPECT_TRUE(log.contains("xmlNodeList.count() 4"));
    // A rewrite replaces the first of the two elements of item 1.
    store->UpdataItemCurValue(item(1), "third");
    store->slot_updateXml();
    const std::string written = readFile(file("config.xml"));
    // Were "third" missing, find() would return npos, the largest value, and the comparison would
    // fail, so this also checks that the change was written.
    EXPECT_LT(written.find("third"), written.find("second"));
    EXPECT_EQ(0, xmllint(file("config.xml")));
}

// A rewrite finds the element of an item wherever the document holds it: an item inside another one goes when its
// container is rewritten, and a file loaded later (as the factory reset loads one) is the one rewritten.
TEST_F(StoreTest, ARewriteReplacesTheElementTheDocumentHoldsNow)
{
    // Item 1021 lies inside the Params of item 1, so it is loaded as an item of its own but
    // disappears from the document when the element of item 1 is replaced.
    const char* text = R"(<?xml version='1.0' encoding='UTF-8'?>
<MenuItemList Version="1.0">
    <Items Index="1"><Value>outer</Value><Params><Items Index="1021"><Value>inner</Value></Items></Params></Items>
    <Items Index="3077"><Value>960</Value></Items>
</MenuItemList>
)";
    ASSERT_TRUE(writeFile(file("config.xml"), text));
    ASSERT_TRUE(writeFile(file("config_backup.xml"), text));
    auto store = start();
    // Flushed before the capture begins, so that the save and the messages below belong to the two
    // changes alone.
    store->slot_updateXml(); // what the start-up added of the table
    LogCapture log;
    ASSERT_TRUE(store->UpdataItemCurValue(item(1), "rewritten"));
    // Accepted, because memory still holds item 1021. The loss shows only in the flush, which
    // handles changes in the order made: item 1 first, then 1021, for which no element is left.
    ASSERT_TRUE(store->UpdataItemCurChoice(item(1021), "1")); // its element went with item 1's
    store->slot_updateXml();
    EXPECT_TRUE(log.contains("Xml No this Index: 1021"));
    std::string written = readFile(file("config.xml"));
    EXPECT_NE(std::string::npos, written.find("<Value>rewritten</Value>"));
    EXPECT_EQ(std::string::npos, written.find("inner"));

    // A file loaded in place of the document: its elements are the ones a change rewrites.
    ASSERT_TRUE(writeFile(file("other.xml"), kGoldenSmall));
    // Loading replaces the document but not the place it is saved to: other.xml is read, and the
    // next flush writes config.xml.
    ASSERT_TRUE(store->LoadXmlFile(QString::fromStdString(file("other.xml"))));
    ASSERT_TRUE(store->UpdataItemCurValue(item(3077), "1200"));
    store->slot_updateXml();
    written = readFile(file("config.xml"));
    EXPECT_NE(std::string::npos, written.find("<Value>1200</Value>"));
    // Item 1 comes from the loaded file now, so the text written before the load is gone with the
    // old document.
    EXPECT_EQ(std::string::npos, written.find("rewritten"));
    EXPECT_EQ(0, xmllint(file("config.xml")));
}

// ---------------------------------------------------------------------------------------------------------------
// Well-formedness: the store's check gives xmllint's verdict.

struct XmlCase {
    // Null for the truncated samples, whose names are made from their length when the suite is
    // instantiated.
    const char* name;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& os, const XmlCase& c) { return os << c.name; }

// No sample carries its expected verdict, since xmllint gives it when the test runs. A new sample
// therefore needs only a name and its bytes.
std::vector<XmlCase> xmlCases()
{
    const std::string good = kGoldenSmall;
    std::vector<XmlCase> cases = {
        {"Whole", good},
        {"Empty", ""},
        {"DeclarationOnly", "<?xml version='1.0' encoding='UTF-8'?>\n"},
        {"RootNotClosed", "<MenuItemList Version=\"1.0\">\n<Items Index=\"1\"></Items>\n"},
        {"CrossedTags", "<MenuItemList><Items><Value></Items></Value></MenuItemList>"},
        {"AttributeTwice", "<MenuItemList Version=\"1.0\" Version=\"2.0\"/>"},
        {"BareAmpersand", "<MenuItemList><Tag>R&D</Tag></MenuItemList>"},
        {"TwoRoots", "<MenuItemList/><MenuItemList/>"},
        {"TextAfterRoot", "<MenuItemList/>trailing"},
        {"NotUtf8", "<MenuItemList><Tag>\xC3\x28</Tag></MenuItemList>"},
        {"ControlCharacter", std::string("<MenuItemList><Tag>\x01</Tag></MenuItemList>")},
        {"LessThanInAttribute", "<MenuItemList Version=\"<\"/>"},
        {"OtherRootStillWellFormed", "<Other><Items Index=\"1\"/></Other>"},
    };
    // Cuts the good file after 17, 228, 439 bytes and so on, stopping short of its full length.
    // The cuts fall at arbitrary places such as inside tags, attributes and text.
    for (size_t at = 17; at < good.size(); at += 211)
        cases.push_back({nullptr, good.substr(0, at)});
    return cases;
}

class WellFormed : public StoreTest, public ::testing::WithParamInterface<XmlCase> {};

TEST_P(WellFormed, TheStoresCheckAgreesWithXmllint)
{
    const std::string path = file("sample.xml");
    ASSERT_TRUE(writeFile(path, GetParam().bytes));
    // initlize() is not called: the check needs only the path it is given, and a start would make
    // files of its own.
    MenuAnalysis store(ZORV::ENUM_MENUANALYSIS, nullptr);
    EXPECT_EQ(xmllint(path) == 0, store.CheckXmlfileIsVaild(QString::fromStdString(path)));
}

INSTANTIATE_TEST_SUITE_P(Samples, WellFormed, ::testing::ValuesIn(xmlCases()),
                         [](const ::testing::TestParamInfo<XmlCase>& i) {
                             // The size of a truncated sample is the place of its cut, so these
                             // names are all different, as googletest requires.
                             return i.param.name != nullptr ? std::string(i.param.name)
                                                            : "TruncatedAt" + std::to_string(i.param.bytes.size());
                         });

// ---------------------------------------------------------------------------------------------------------------
// Recovery at start-up

// The small table's file with item 1 holding `value` (and, unless `complete`, without item 1021).
std::string fileWith(const char* value, bool complete = true)
{
    // Works by searching kGoldenSmall for exact text, indentation included. If a fragment were no
    // longer found, replace() would throw std::out_of_range, and that would happen while kRecovery
    // is being initialised, before a test has run.
    std::string text = kGoldenSmall;
    const std::string from = "<Value>50</Value>";
    text.replace(text.find(from), from.size(), std::string("<Value>") + value + "</Value>");
    if (!complete) {
        // Both positions are the starts of lines, so the erased range is exactly the lines of item
        // 1021 and the neighbours keep their indentation.
        const size_t begin = text.find("    <Items Index=\"1021\">");
        const size_t end = text.find("    <Items Index=\"3077\">");
        text.erase(begin, end - begin);
    }
    return text;
}

// Half of the text lacks the closing tag of the root, so it cannot be well-formed.
std::string damaged(const std::string& text) { return text.substr(0, text.size() / 2); }

struct RecoveryCase {
    const char* name;
    // An empty string means that the file is not written at all, so a row cannot describe a file
    // that exists with no bytes.
    std::string config, backup, factory; // "" missing
    // Tells which source was used, since each has its own number in the rows: 71 the working file,
    // 66 the backup, 55 the factory file and 50 the built-in table.
    const char* brightness;             // value of item 1 afterwards
    const char* logged;                 // the line that says what was recovered
    const char* choice1021;             // choice of item 1021 afterwards
};

std::ostream& operator<<(std::ostream& os, const RecoveryCase& c) { return os << c.name; }

// The rows follow the order in which sources are tried: the working file, then its backup, then
// the factory file, then the built-in table. When a usable file merely lacks an item, just that
// item is fetched from elsewhere and the rest stays.
const RecoveryCase kRecovery[] = {
    {"GoodFileIsLoadedAndItsMissingBackupMade", fileWith("71"), "", fileWith("55"), "71",
     "config_backup.xml made again from config.xml", "0"},
    // Damaged in one byte, the backup is as long as the file: it is still found damaged and made again.
    {"GoodFileWithABackupOfItsLengthDamaged", fileWith("71"),
     [] {
         std::string b = fileWith("71");
         // Both tags have 8 characters, so the length stays the same and comparing file sizes
         // could not reveal the damage.
         b.replace(b.rfind("</Items>"), 8, "</Itemz>");
         return b;
     }(),
     fileWith("55"), "71", "config_backup.xml made again from config.xml", "0"},
    {"DamagedFileWithGoodBackup", damaged(fileWith("71")), fileWith("66"), fileWith("55"), "66",
     "config.xml recovered from config_backup.xml", "0"},
    {"BothDamagedWithFactoryFile", damaged(fileWith("71")), damaged(fileWith("66")), fileWith("55"), "55",
     "config.xml and config_backup.xml recovered from config_factory.xml", "0"},
    {"NothingUsable", damaged(fileWith("71")), "", "<broken", "50",
     "no usable item file, all three made from the built-in table", "0"},
    // Well-formed but without item 1021: the item is taken from the backup, which has it chosen.
    {"FileMissingAnItemTakesItFromTheBackup", fileWith("71", false),
     [] {
         std::string b = fileWith("66");
         // The 18 is the length of the text replaced. Only the backup has choice "1", so reading
         // "1" proves where item 1021 came from, while the value "71" proves that item 1 was not
         // taken from there too.
         b.replace(b.find("<Choice>0</Choice>"), 18, "<Choice>1</Choice>");
         return b;
     }(),
     fileWith("55"), "71", "config.xml lacked 1 items, taken from config_backup.xml : 1021", "1"},
    {"FileAndBackupMissingAnItemTakeItFromTheTable", fileWith("71", false), fileWith("66", false), "", "71",
     "lacked 1 items, taken from the built-in table : 1021", "0"},
};

class Recovery : public StoreTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(Recovery, StartsFromTheBestFileAndSaysWhatWasRecovered)
{
    const RecoveryCase& c = GetParam();
    // ASSERT_TRUE returns from the lambda alone: a failed write marks the test as failed, but the
    // test goes on.
    const auto put = [this](const char* name, const std::string& text) {
        if (!text.empty()) {
            ASSERT_TRUE(writeFile(file(name), text));
        }
    };
    put("config.xml", c.config);
    put("config_backup.xml", c.backup);
    put("config_factory.xml", c.factory);
    LogCapture log;
    auto store = start();
    EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << log.lines().join('\n').toStdString();
    QString value, choice;
    EXPECT_TRUE(store->GetItemCurValue(item(1), value));
    EXPECT_TRUE(store->GetItemCurChoice(item(1021), choice));
    EXPECT_EQ(QString::fromUtf8(c.brightness), value);
    EXPECT_EQ(QString::fromUtf8(c.choice1021), choice);
    // Afterwards the working file and its backup are whole and equal, and hold every item.
    EXPECT_EQ(0, xmllint(file("config.xml")));
    // Whichever source was used, both files must have been brought to the same state during the
    // start, without waiting for a flush.
    EXPECT_EQ(readFile(file("config.xml")), readFile(file("config_backup.xml")));
    // A second start proves that the recovered items are in the files and not just in the first
    // store's memory.
    auto again = start();
    for (int index : {1, 1021, 3077})
        EXPECT_TRUE(again->IsEixstItemFromXMLFile(item(index))) << index;
}

INSTANTIATE_TEST_SUITE_P(Cases, Recovery, ::testing::ValuesIn(kRecovery),
                         [](const ::testing::TestParamInfo<RecoveryCase>& i) { return std::string(i.param.name); });

TEST_F(StoreTest, AFileThatPassesTheCheckButFailsToLoadIsNeverOverwrittenWithNothing)
{
    // Built without start(), so no document has been loaded when the load below fails.
    auto store = std::make_unique<MenuAnalysis>(ZORV::ENUM_MENUANALYSIS, nullptr);
    // Unreadable once the check has passed: the check reads the file, the load finds it gone.
    ASSERT_TRUE(writeFile(file("config.xml"), kGoldenSmall));
    ASSERT_TRUE(writeFile(file("config_backup.xml"), kGoldenSmall));
    LogCapture log;
    ASSERT_FALSE(store->LoadXmlFile(QString::fromStdString(file("missing.xml"))));
    EXPECT_TRUE(log.contains("open file fail!"));
    // With no document to write, saveFile() must refuse. If it went ahead, an empty document would
    // replace two good files.
    EXPECT_FALSE(store->saveFile());
    EXPECT_EQ(std::string(kGoldenSmall), readFile(file("config.xml")));
    EXPECT_EQ(std::string(kGoldenSmall), readFile(file("config_backup.xml")));
}

// ---------------------------------------------------------------------------------------------------------------
// Interrupted writes

// While it lives, no file of the process may grow past `bytes`: a write beyond fails (EFBIG) as a full or
// failing device would make it fail, at exactly that byte.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so any other file written while it is in force is cut
    // too. Keep the scope to the one call under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process. It must be ignored before the limit is
        // set, so that an oversized write comes back as an error instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor may
        // raise the soft limit again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit goes first, so the signal is still ignored for as long as a
    // write could exceed it.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

TEST_F(StoreTest, AWriteInterruptedAtAnyByteLeavesTheOldFilesWhole)
{
    auto store = start();
    const std::string old = readFile(file("config.xml"));
    store->UpdataItemCurValue(item(1), "99");
    // Also brings the document in memory to its new state, so each saveFile() in the loop tries to
    // write these same bytes again.
    store->updateActivittyItem(); // the new file, written once without a limit, for its bytes
    const std::string fresh = readFile(file("config.xml"));
    ASSERT_NE(old, fresh);
    // Both files are put back to the old text, because the unlimited write has just replaced them.
    ASSERT_TRUE(writeFile(file("config.xml"), old));
    ASSERT_TRUE(writeFile(file("config_backup.xml"), old));

    // The last round, with the limit equal to the full size, is the one that must succeed. "50"
    // and "99" have the same length, so old and new files are equally long and only their contents
    // tell them apart.
    for (size_t cut = 0; cut <= fresh.size(); ++cut) {
        {
            // The inner scope lifts the limit before the files are read back and restored;
            // otherwise those restoring writes would be cut as well.
            FileSizeLimit limit(cut);
            store->saveFile();
        }
        const std::string config = readFile(file("config.xml"));
        const std::string backup = readFile(file("config_backup.xml"));
        ASSERT_TRUE(config == old || config == fresh) << "cut at " << cut << " size " << config.size() << " old "
                                                      << old.size() << " new " << fresh.size();
        ASSERT_TRUE(backup == old || backup == fresh) << "cut at " << cut;
        // Ties the outcome to the cut: any limit below the full size must leave the old working
        // file, and the full size must give the new one. A store that gave up every time would
        // fail in the last round.
        ASSERT_EQ(cut >= fresh.size(), config == fresh) << "cut at " << cut;
        // No leftover of the failed write beside the three files.
        const QStringList entries = QDir(QString::fromStdString(m_root.at(kDir))).entryList(QDir::Files);
        // The three are the working file, its backup and the factory file, so a temporary file
        // left behind by a failed save would make a fourth.
        ASSERT_EQ(3, entries.size()) << entries.join(' ').toStdString() << " cut at " << cut;
        // Each round starts from the old files, so the result of one cut cannot hide that of the
        // next.
        ASSERT_TRUE(writeFile(file("config.xml"), old));
        ASSERT_TRUE(writeFile(file("config_backup.xml"), old));
    }
    // A start after an interrupted write finds a whole file.
    {
        FileSizeLimit limit(fresh.size() / 3);
        store->saveFile();
    }
    QString value;
    start()->GetItemCurValue(item(1), value);
    EXPECT_EQ("50", value);
}

// ---------------------------------------------------------------------------------------------------------------
// A full disk

class FullDisk : public StoreTest {
protected:
    // The base SetUp goes first because it makes the directory that serves as the mount point.
    // Where mounting is not possible, the tests are skipped and not failed.
    void SetUp() override
    {
        StoreTest::SetUp();
        const std::string problem = m_fs.mount(m_root.at(kDir), "size=256k,mode=0755");
        if (!problem.empty())
            GTEST_SKIP() << problem;
    }
    void fill()
    {
        // Takes up the remaining space with a file of its own, so that makeRoom() can give it back
        // by deleting that one file. It is called after start(), which needs room for the three
        // files.
        ASSERT_GT(zorv::test::fillUp(file("filler.bin")), 0);
        ASSERT_EQ(0, zorv::test::freeBlocks(m_root.at(kDir))) << "the file system is not full";
    }
    void makeRoom() { ASSERT_TRUE(QFile::remove(QString::fromStdString(file("filler.bin")))); }

    zorv::test::SmallFileSystem m_fs; // after the root: unmounted before the root goes
};

TEST_F(FullDisk, AFailedSaveIsAnErrorAndItsChangesWaitForTheNextFlush)
{
    auto store = start();
    const std::string before = readFile(file("config.xml"));
    fill();
    LogCapture log;
    // Succeeds although the disk is full, because a change goes to memory first; the failure comes
    // with the flush.
    ASSERT_TRUE(store->UpdataItemCurValue(item(1), "88"));
    store->slot_updateXml();
    EXPECT_TRUE(log.contains("not written")) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.contains("the changes stay pending for the next flush"));
    EXPECT_EQ(before, readFile(file("config.xml"))); // the last good files stay as they were
    EXPECT_EQ(before, readFile(file("config_backup.xml")));

    // Nothing was changed since the failed flush, so a second message proves that the change is
    // still pending and is tried again.
    store->slot_updateXml(); // still full: still owed, said again
    EXPECT_EQ(2, log.count("the changes stay pending for the next flush"));
    makeRoom();
    store->slot_updateXml(); // nothing new since, yet the change is written now
    // Still 2: the flush that found room must not report a failure.
    EXPECT_EQ(2, log.count("the changes stay pending for the next flush"));
    EXPECT_NE(std::string::npos, readFile(file("config.xml")).find("<Value>88</Value>"));
    EXPECT_EQ(readFile(file("config.xml")), readFile(file("config_backup.xml")));
    // Counted after the successful flush, so that an unchanged count shows the pending change was
    // dropped once it was written.
    const int saves = log.count("MenuAnalysis::saveFile");
    store->slot_updateXml(); // owed nothing any more
    EXPECT_EQ(saves, log.count("MenuAnalysis::saveFile"));
    QString value;
    start()->GetItemCurValue(item(1), value);
    EXPECT_EQ("88", value);
}

} // namespace

// This program fills small file systems of its own.
extern "C" void zorvFpxTestBeforeThreads() { zorv::test::enterMountNamespace(); }
