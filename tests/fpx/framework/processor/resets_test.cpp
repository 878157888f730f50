// Factory resets and clear-all on a temporary root with a small factory file: what each reset keeps and what it
// takes from the factory file, the once-per-run rule, the FPGA check through the device tool as the host plays it,
// the OSD pictures, the communication mode, the start-up picture, the maker's logo, and the item file after
// clear-all staying cleared through the following flush.

#include "devicepath.h"
#include "modeharness.h"
#include "zorv_netinfo.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_USER_EDIT;

// The tests name items by their number. The cast checks nothing, so a mistyped number shows up
// only as a failing expectation.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// Replies of a healthy device: a bracketed line is a command and the lines up to the next bracket
// are its answer. Two lines name the FPGA, so a reader that stopped at the first one would miss
// the version. The memory check answers 0x01.
const char* const kSoundFpga = "[fpga -v]\nFPGA boot 1\nFPGA version : V1.0.6\n[fpga r v 0x101f 1]\n0x101f : 0x01\n";

class Resets : public ModeHarness {
protected:
    void SetUp() override
    {
        // Must come first, as the steps below need the temporary root, and writeFactory edits a
        // factory file that has to exist in it already.
        ModeHarness::SetUp();
        ASSERT_EQ(0, zorv_netinfo_write_defaults());
        ASSERT_TRUE(zorv::makeDirs(root->at("/usr/zorv/etc/logo"), 0755));
        ASSERT_TRUE(zorv::makeDirs(root->at("/usr/zorv/etc/osd/keep"), 0755));
        // The two source pictures differ in content, so a test can tell from logo.bmp alone which
        // one was copied over it, or that none was.
        ASSERT_TRUE(zorv::test::writeFile(root->at("/usr/zorv/etc/logo/logo_zorv.bmp"), "maker"));
        ASSERT_TRUE(zorv::test::writeFile(root->at("/usr/zorv/etc/logo/logo_hide.bmp"), "hidden"));
        ASSERT_TRUE(zorv::test::writeFile(root->at("/usr/zorv/etc/logo/logo.bmp"), "maker"));
        // Two ordinary pictures beside a hidden file and a directory. A reset that clears the
        // pictures takes a.bmp and b.bmp and leaves .hidden and keep.
        for (const char* f : {"a.bmp", "b.bmp", ".hidden"})
            ASSERT_TRUE(zorv::test::writeFile(root->at(std::string("/usr/zorv/etc/osd/") + f), "x"));
        ASSERT_TRUE(zorv::makeDirs(root->at("/etc/sim"), 0755));
        tools(kSoundFpga);
        writeFactory({});
    }
    // Replaces the whole file, so a test that calls it again swaps the device's answers instead of
    // adding to them.
    void tools(const char* conf) { ASSERT_TRUE(zorv::test::writeFile(root->at("/etc/sim/tools.conf"), conf)); }
    // The factory file: the items below with their factory values and marks, `changes` over them.
    void writeFactory(const std::map<int, std::pair<QString, QString>>& changes)
    {
        // Each pair is the Value and the Choice. An empty string leaves that field as the built
        // file has it; it does not blank it.
        std::map<int, std::pair<QString, QString>> items = {
            {1065, {"0", ""}}, {2374, {"0", ""}}, {2375, {"192.168.0.10", ""}}, {2376, {"255.255.255.0", ""}},
            {2377, {"192.168.0.1", ""}}, {3088, {"0", ""}}, {3090, {"1", ""}}, {3091, {"1", ""}},
            {3208, {"0", ""}}, {3233, {"0", ""}}, {1070, {"", "0"}}, {1071, {"", "1"}}, {1072, {"0", ""}},
            {2345, {"", "1"}}, {2347, {"", "0"}}, {2357, {"50", ""}}, {3210, {"0", ""}}};
        // A change replaces the whole pair, so {3210, {"2", ""}} gives Value 2 and leaves Choice
        // alone.
        for (const auto& c : changes)
            items[c.first] = c.second;
        // The records as the store holds them, each with its factory value and mark.
        QDomDocument doc;
        // The file is edited in place, so a second call, as in the sending card tests, starts from
        // the records the first one left. A change may therefore only name an index from the map
        // above: the record of another one is already gone and the count check below fails.
        QFile built(QString::fromStdString(root->at("/usr/zorv/etc/fpx/config/config_factory.xml")));
        ASSERT_TRUE(built.open(QIODevice::ReadOnly));
        ASSERT_TRUE(doc.setContent(&built));
        built.close();
        QDomElement top = doc.documentElement();
        const QDomNodeList all = top.elementsByTagName("Items");
        // Records are gathered here and removed after the loop, because the node list is live:
        // removing one at once would shift the rest and the loop would skip its neighbour.
        QList<QDomElement> drop;
        for (int i = 0; i < all.count(); ++i) {
            QDomElement e = all.at(i).toElement();
            const auto it = items.find(e.attribute("Index").toInt());
            if (it == items.end()) {
                drop << e;
                continue;
            }
            // Writes into an existing child element only. On a record without that field, Qt's
            // calls on the null element do nothing and the text is not stored.
            const auto put = [&doc, &e](const char* field, const QString& text) {
                if (text.isEmpty())
                    return;
                QDomElement f = e.firstChildElement(field);
                // The old text goes first, or the new text would be appended to it, such as 7050
                // for 70 and 50.
                while (f.hasChildNodes())
                    f.removeChild(f.firstChild());
                f.appendChild(doc.createTextNode(text));
            };
            put("Value", it->second.first);
            put("Choice", it->second.second);
        }
        for (QDomElement& e : drop)
            e.parentNode().removeChild(e);
        // Fails if an index of the map has no record in the file, or more than one, so a test
        // can't run on a factory file lacking its item.
        ASSERT_EQ(static_cast<int>(items.size()), top.elementsByTagName("Items").count());
        ASSERT_TRUE(zorv::test::writeFile(root->at("/usr/zorv/etc/fpx/config/config_factory.xml"),
                                          doc.toString().toStdString()));
    }
    // The device's settings before the reset, all unlike the factory ones.
    void userSettings()
    {
        // 1072 goes in as 0, which is its factory value too, so the 1 expected after each reset
        // comes from neither side but from the reset itself.
        const std::map<int, const char*> values = {
            {1065, "1"}, {2374, "1"}, {2375, "10.0.0.5"}, {2376, "255.0.0.0"}, {2377, "10.0.0.1"}, {3088, "1"},
            {3090, "0"}, {3091, "0"}, {3208, "2"}, {3233, "1"}, {1072, "0"}, {2357, "70"}};
        for (const auto& v : values)
            set(v.first, v.second);
        // The language marks are the reverse of the factory file's 0 and 1. Items 2345 and 2347
        // are not set here and keep the marks the store started with.
        store->UpdataItemCurChoice(item(1070), "1");
        store->UpdataItemCurChoice(item(1071), "0");
    }
    QString choice(int index) { return record(index).Choice; }
    QString file(const char* path) { return QString::fromStdString(zorv::test::readFile(root->at(path))); }
    QStringList osd() const
    {
        // Hidden entries are asked for so that .hidden is seen, and sorting by name gives the
        // fixed order the expected lists rely on.
        return QDir(QString::fromStdString(root->at("/usr/zorv/etc/osd")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // An item's value in the working item file.
    QString inFile(int index)
    {
        // Reads the file on disk, not the store, to show what was really written. Failures return
        // a text in brackets, so they can't pass for an empty value and the test output says what
        // went wrong.
        QDomDocument doc;
        QFile f(QString::fromStdString(root->at("/usr/zorv/etc/fpx/config/config.xml")));
        if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
            return QStringLiteral("(unreadable)");
        const QDomNodeList all = doc.documentElement().elementsByTagName("Items");
        for (int i = 0; i < all.count(); ++i) {
            const QDomElement e = all.at(i).toElement();
            if (e.attribute("Index").toInt() == index)
                return e.firstChildElement("Value").text();
        }
        return QStringLiteral("(none)");
    }
};

// --- What a reset keeps --------------------------------------------------------------------------------------

struct KeepCase {
    const char* name;
    int index;
    // Checked twice, in the store and in the item file; the marks below are checked in the store
    // only.
    std::map<int, const char*> values; // after
    std::map<int, const char*> marks;  // choices after
    QStringList osdAfter;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const KeepCase& c) { return os << c.name; }

class Keep : public Resets, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(Keep, TheFactoryItemsComeBackWithTheKeptOnesAndTheFileIsWrittenAtOnce)
{
    const KeepCase& c = GetParam();
    userSettings();
    // Flushes the user's settings, so the file holds the old values when the reset begins. No
    // flush follows the reset, so factory values found in the file were written by the reset
    // itself.
    store->updateActivittyItem();
    QSignalSpy reset(processor.get(), SIGNAL(signal_factory_reset()));
    clearLogs();
    // A reset reported by the device raises the signal once and neither sends nor shows anything.
    // With ENUM_MODE_USER_EDIT it is the other way round, as the FPGA cases show.
    processor->SetParaToXml("1", item(c.index), ENUM_MODE_DEVICE_REPORT);
    for (const auto& v : c.values) {
        EXPECT_EQ(v.second, value(v.first).toStdString()) << v.first;
        EXPECT_EQ(v.second, inFile(v.first).toStdString()) << v.first << " in the item file";
    }
    for (const auto& m : c.marks)
        EXPECT_EQ(m.second, choice(m.first).toStdString()) << m.first;
    EXPECT_EQ(c.osdAfter, osd());
    EXPECT_EQ(1, reset.count());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
}

const KeepCase kKeeps[] = {
    {"SaveIpKeepsTheNetworkAndTakesTheLanguageFromTheFirstStart", 1061,
     {{1065, "1"}, {2374, "1"}, {2375, "10.0.0.5"}, {2376, "255.0.0.0"}, {2377, "10.0.0.1"}, {3088, "1"},
      {3090, "0"}, {3091, "0"}, {3208, "0"}, {3233, "1"}, {1072, "1"}, {2357, "50"}},
     {{1070, "1"}, {1071, "0"}, {2345, "1"}, {2347, "0"}},
     {".hidden", "keep"}},
    {"SaveUserDataKeepsTheFnModeAndTheLanguageMarks", 1062,
     {{1065, "1"}, {2374, "1"}, {2375, "10.0.0.5"}, {2376, "255.0.0.0"}, {2377, "10.0.0.1"}, {3088, "1"},
      {3090, "0"}, {3091, "0"}, {3208, "2"}, {3233, "1"}, {1072, "1"}, {2357, "50"}},
     {{1070, "1"}, {1071, "0"}, {2345, "0"}, {2347, "1"}},
     {".hidden", "a.bmp", "b.bmp", "keep"}},
    {"ResetAllKeepsOnlyThePicturesAndTheLanguage", 1063,
     {{1065, "0"}, {2374, "0"}, {2375, "192.168.0.10"}, {2376, "255.255.255.0"}, {2377, "192.168.0.1"},
      {3088, "0"}, {3090, "0"}, {3091, "0"}, {3208, "0"}, {3233, "1"}, {1072, "1"}, {2357, "50"}},
     {{1070, "1"}, {1071, "0"}, {2345, "1"}, {2347, "0"}},
     {".hidden", "keep"}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Items, Keep, ::testing::ValuesIn(kKeeps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Resets, TheFirstStartLanguageChineseSelectsChinese)
{
    // Same start as the 1063 case above except for 3233. There 1 leaves the mark on 1070, here 0
    // moves it to 1071, so 3233 decides and not the earlier marks.
    userSettings();
    set(3233, "0");
    processor->SetParaToXml("1", item(1063), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("0", choice(1070));
    EXPECT_EQ("1", choice(1071));
}

TEST_F(Resets, AResetRunsOncePerRunAndClearAllAfterItDoesNothing)
{
    userSettings();
    // Uses up the one reset of this run. The values set next differ from the factory's, so a
    // second reset would show.
    processor->SetParaToXml("1", item(1062), ENUM_MODE_DEVICE_REPORT);
    set(2357, "70");
    set(2375, "10.0.0.9");
    // Created after the first reset, so that one's signal is not counted.
    QSignalSpy reset(processor.get(), SIGNAL(signal_factory_reset()));
    for (int index : {1061, 1063, 3089})
        processor->SetParaToXml("1", item(index), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("70", value(2357));
    EXPECT_EQ("10.0.0.9", value(2375));
    EXPECT_EQ(0, reset.count());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ("maker", file("/usr/zorv/etc/logo/logo.bmp"));
}

TEST_F(Resets, OnASendingCardTheMainLayerIsSetUpAsOne)
{
    // Value 2 in item 3210 of the factory file is what makes the device a sending card here.
    writeFactory({{3210, {"2", ""}}});
    userSettings();
    // The record is a copy, so the change has to be written back. Starting from Disable proves
    // that the reset sets Enable.
    ZORV::ST_ItemInfo source = record(2101);
    source.Params1["7"] = "Disable";
    store->updataMenuItem(item(2101), source);
    processor->SetParaToXml("1", item(1061), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("2", value(2101));
    EXPECT_EQ("Enable", record(2101).Params1.value("7"));
    EXPECT_EQ("MOSAIC", record(2101).Params.value("7"));
    for (int i : {2015, 2100, 2102, 2103, 2104, 2107, 2108, 2109, 1005, 1006, 1007, 1018, 6, 7, 1019, 1020, 2346,
                  2351, 1052, 1056, 2343})
        EXPECT_FALSE(record(i).Enable) << i;
    EXPECT_EQ("1", value(2100));
    EXPECT_EQ("1", value(2102));
    EXPECT_EQ("1", value(1019));
    EXPECT_EQ("0", choice(1067));
    EXPECT_EQ("0", choice(1068));
    EXPECT_EQ("1", choice(1069));
}

TEST_F(Resets, ResetAllLeavesTheSendingCardToTheFactoryFile)
{
    writeFactory({{3210, {"2", ""}}});
    // Enabled beforehand so the result doesn't hang on the start state. With the same factory
    // file, 1061 disables this item and 1063 leaves it.
    store->UpdataItemEnable(item(2100), true);
    processor->SetParaToXml("1", item(1063), ENUM_MODE_DEVICE_REPORT);
    EXPECT_TRUE(record(2100).Enable);
}

// --- A user's reset and the FPGA check ----------------------------------------------------------------------

struct FpgaCase {
    const char* name;
    const char* tools;
    // The messages in the order they must appear.
    QStringList shown;
};

std::ostream& operator<<(std::ostream& os, const FpgaCase& c) { return os << c.name; }

class FpgaCheck : public Resets, public ::testing::WithParamInterface<FpgaCase> {};

TEST_P(FpgaCheck, TheDeviceIsToldThenTheFpgaIsAsked)
{
    const FpgaCase& c = GetParam();
    tools(c.tools);
    // Starts from 0 so that the 1 at the end is the reset's doing: 1065 returns to its factory
    // value 0, which stands for priority 1.
    ASSERT_EQ(0, set_pc_connect_priority(0));
    QSignalSpy reset(processor.get(), SIGNAL(signal_factory_reset()));
    processor->SetParaToXml("1", item(1063), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"@1063"}, sent());
    EXPECT_EQ(c.shown, shown());
    EXPECT_EQ(0, reset.count());
    EXPECT_EQ(1, get_pc_connect_priority());
}

// A fault adds one message between IsResting and ResetSucceed but doesn't stop the reset. A
// missing tool and an answer without a version line both count as a communication fault, even if
// the memory check answers 0x01; a check that reads 0x00 has its own message.
const FpgaCase kFpgas[] = {
    // The version is the last line naming the FPGA; the first one is not where it stops.
    {"ASoundFpga", kSoundFpga, {"IsResting", "ResetSucceed"}},
    {"NoFpgaTool", "[stm32 -v]\nmcu 20240318\n", {"IsResting", "FPGACommunication", "ResetSucceed"}},
    {"AnFpgaThatDoesNotAnswer", "[fpga -v]\nno such device\n[fpga r v 0x101f 1]\n0x101f : 0x01\n",
     {"IsResting", "FPGACommunication", "ResetSucceed"}},
    {"AMemoryCheckThatFails", "[fpga -v]\nFPGA version : V1.0.6\n[fpga r v 0x101f 1]\n0x101f : 0x00\n",
     {"IsResting", "FPGADDRCheckError", "ResetSucceed"}},
};

INSTANTIATE_TEST_SUITE_P(Tools, FpgaCheck, ::testing::ValuesIn(kFpgas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Resets, SaveIpByTheUserSendsItsOwnItem)
{
    processor->SetParaToXml("1", item(1061), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(QStringList {"@1061"}, sent());
    EXPECT_EQ((QStringList {"IsResting", "ResetSucceed"}), shown());
}

TEST_F(Resets, TheCommunicationModeChoosesTheLinkThePcPrefers)
{
    // The priority is the inverse of the item: 1 gives 0 and 0 gives 1. An empty value acts like
    // 1. The middle step brings the priority back to 1, so the last 0 is a real change.
    processor->SetParaToXml("1", item(1065), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(0, get_pc_connect_priority());
    processor->SetParaToXml("0", item(1065), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(1, get_pc_connect_priority());
    processor->SetParaToXml("", item(1065), ENUM_MODE_USER_EDIT);
    EXPECT_EQ(0, get_pc_connect_priority());
    EXPECT_TRUE(sent().isEmpty());
}

// --- Clear-all, the start-up picture and the logo ------------------------------------------------------------

TEST_F(Resets, ClearAllPutsTheFactoryFilesBackAndAFollowingFlushKeepsThem)
{
    set(2357, "70");
    store->updateActivittyItem();
    ASSERT_EQ("70", inFile(2357));
    set(2357, "80"); // changed since the last flush
    set(3090, "0");
    // Logo, item 3090 and priority are all moved off their factory state first, so each
    // expectation below needs clear-all to have acted.
    ASSERT_TRUE(zorv::test::writeFile(root->at("/usr/zorv/etc/logo/logo.bmp"), "hidden"));
    ASSERT_EQ(0, set_pc_connect_priority(0));
    processor->SetParaToXml("1", item(3089), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("maker", file("/usr/zorv/etc/logo/logo.bmp"));
    EXPECT_EQ(file("/usr/zorv/etc/fpx/config/config_factory.xml"), file("/usr/zorv/etc/fpx/config/config.xml"));
    EXPECT_EQ((QStringList {".hidden", "keep"}), osd());
    EXPECT_EQ(1, get_pc_connect_priority());
    // Clear-all tells the device to do a reset-all: 1063 is sent, not its own 3089.
    EXPECT_EQ(QStringList {"@1063"}, sent());
    EXPECT_EQ((QStringList {"IsResting", "ResetSucceed"}), shown());

    // The store holds the cleared items: the next flush writes them, not the old ones.
    EXPECT_EQ("50", value(2357));
    store->updateActivittyItem();
    store->slot_updateXml();
    EXPECT_EQ("50", inFile(2357));
    EXPECT_EQ("1", inFile(3090));
}

TEST_F(Resets, ClearAllReportedSignalsTheHomeWindowAndSendsNothing)
{
    QSignalSpy reset(processor.get(), SIGNAL(signal_factory_reset()));
    processor->SetParaToXml("1", item(3089), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(1, reset.count());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ((QStringList {".hidden", "keep"}), osd());
    clearLogs();
    // As a user's edit this would normally send @1063, so an empty log shows that the call was
    // dropped.
    processor->SetParaToXml("1", item(3089), ENUM_MODE_USER_EDIT); // once per run
    EXPECT_EQ(1, reset.count());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Resets, TheStartUpPictureIsCopiedOnlyWhenItChanges)
{
    set(3090, "1");
    // A content that neither source picture has, so any copy is visible. Setting 1 over 1 must
    // leave it alone; 0 then brings the hidden picture and 1 the maker's.
    ASSERT_TRUE(zorv::test::writeFile(root->at("/usr/zorv/etc/logo/logo.bmp"), "other"));
    processor->SetParaToXml("1", item(3090), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("other", file("/usr/zorv/etc/logo/logo.bmp"));
    processor->SetParaToXml("0", item(3090), ENUM_MODE_USER_EDIT);
    EXPECT_EQ("hidden", file("/usr/zorv/etc/logo/logo.bmp"));
    processor->SetParaToXml("1", item(3090), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("maker", file("/usr/zorv/etc/logo/logo.bmp"));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Resets, TheMakersLogoShowsOrHidesTheDeviceNameOnBothHomeWindows)
{
    set(3091, "1");
    // The value is already 1, so the windows are not called.
    processor->SetParaToXml("1", item(3091), ENUM_MODE_USER_EDIT);
    EXPECT_TRUE(window->log.calls().isEmpty());
    processor->SetParaToXml("0", item(3091), ENUM_MODE_USER_EDIT);
    // The argument is the inverse of the item: 0 in 3091 calls with 1, and 1 calls with 0. The
    // fiber window is left out.
    EXPECT_EQ(QStringList {"SetDevNameState(1)"}, window->log.calls());
    EXPECT_EQ(QStringList {"SetDevNameState(1)"}, window2->log.calls());
    EXPECT_TRUE(fiber->log.calls().isEmpty());
    window->log.clear();
    processor->SetParaToXml("1", item(3091), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ(QStringList {"SetDevNameState(0)"}, window->log.calls());
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
