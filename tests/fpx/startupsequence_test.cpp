// The panel's start-up order with recording stand-ins: the steps in order on a first and a later start, the four
// items a first start writes, the home window of each working mode with the lock and the idle timer, the failures
// that end start-up, the translation, the flag files of the device, and the first-start dialogs of the panel.

#include "fpxtest.h"
#include "screens.h"

#include "devicepath.h"
#include "globaltimer.h"
#include "keyevent.h"
#include "modaldialog.h"
#include "objectpool.h"
#include "startupscreens.h"
#include "startupsequence.h"
#include "temproot.h"
#include "transport.h"

#include "dialog_languageselect.h"
#include "dialog_wait_chinese.h"
#include "dialog_wait_english.h"

#include <QApplication>
#include <QFile>
#include <QTranslator>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace zorv::fpxtest;
using ZORV::StartupStep;

// Lets the cases write item numbers as plain integers. The cast checks no range, so the number has
// to be one the tables below know.
ZORV::ENUM_MenuIndex mi(int index) { return static_cast<ZORV::ENUM_MenuIndex>(index); }

// Every collaborator writes into one journal, so that the order across them shows.
CallLog g_journal;

// Journals the call before the base class answers with initResult. The step is therefore on record
// even when the ItemStore case makes it return false.
class Store : public FakeMenuAnalysis {
public:
    bool initlize() override
    {
        g_journal.add("store.initlize");
        return FakeMenuAnalysis::initlize();
    }
};

// Initialize still goes through the base class, because its initResult decides the answer. The
// other two write to the journal alone, so the processor's own log has no entry for them.
class Processor : public FakeParaProcess {
public:
    bool Initialize() override
    {
        g_journal.add("processor.Initialize");
        return FakeParaProcess::Initialize();
    }
    void InitializeMainWindow() override { g_journal.add("processor.InitializeMainWindow"); }
    void InitdefaultValue() override { g_journal.add("processor.InitdefaultValue"); }
};

// The steps that return bool run the base class first, as an argument of note(), so the link's own
// log is written before the journal. CreateRestObjects and OpenEndpoint return nothing and go to
// the journal alone.
class Link : public StandInLink {
public:
    bool CreateLinkObjects() override { return note("CreateLinkObjects", StandInLink::CreateLinkObjects()); }
    void CreateRestObjects() override { note("CreateRestObjects", true); }
    bool InitFlashArea() override { return note("InitFlashArea", StandInLink::InitFlashArea()); }
    void OpenEndpoint() override { note("OpenEndpoint", true); }
    bool StartLink() override { return note("StartLink", StandInLink::StartLink()); }
    bool StartThirdProtocol() override { return note("StartThirdProtocol", StandInLink::StartThirdProtocol()); }
    bool StartRest() override { return note("StartRest", StandInLink::StartRest()); }

private:
    // Writes the step first and decides afterwards, which makes a failing step the last entry of
    // the journal. The name in failing carries no prefix: with failing set to "StartLink" the
    // journal gets "link.StartLink" and the caller gets false.
    bool note(const char* step, bool result)
    {
        g_journal.add(QStringLiteral("link.") + step);
        return result && failing != QLatin1String(step);
    }
};

// Adds the calls on the home windows to the shared journal, while the base class keeps its own log
// and finds the window's number.
class Homes : public GivenHomeWindows {
public:
    ZORV::ZorvObject* CreateHomeWindow(ZORV::ENUM_ObjectIndex index) override
    {
        g_journal.add(QStringLiteral("homes.Create(%1)").arg(index));
        return GivenHomeWindows::CreateHomeWindow(index);
    }
    bool InitHomeWindow(ZORV::ZorvObject* window) override
    {
        // The base class has to run first: it logs "Init(n)", and the next line copies that last
        // entry. For window 1 the log ends with "Init(1)" and the journal gets "homes.Init(1)".
        // LockHomeWindow below depends on the same order.
        GivenHomeWindows::InitHomeWindow(window);
        g_journal.add(QStringLiteral("homes.") + log.calls().last());
        return true;
    }
    void LockHomeWindow(ZORV::ZorvObject* window) override
    {
        GivenHomeWindows::LockHomeWindow(window);
        g_journal.add(QStringLiteral("homes.") + log.calls().last());
    }
};

// Answers the language question from a field instead of opening a dialog. The default answer 1 is
// the one the language cases call English.
class Dialogs : public ZORV::FirstStartDialogs {
public:
    int AskLanguage() override
    {
        g_journal.add("dialogs.AskLanguage");
        return language;
    }
    void ShowWaitNotice(bool english) override
    {
        g_journal.add(QStringLiteral("dialogs.ShowWaitNotice(%1)").arg(english ? "EN" : "ZH"));
    }
    int language = 1;
};

// Both calls return at once, so a start-up test does not wait for a flag file. The real waiting
// loop is exercised by the DeviceFlags tests further down.
class Flags : public ZORV::StartFlags {
public:
    void AnnounceStart() override { g_journal.add("flags.AnnounceStart"); }
    void WaitForFpga() override { g_journal.add("flags.WaitForFpga"); }
};

// A home window as the idle timer counts one (MainWindowFiber is a MainWindow): a recording video window.
class FibreWindow : public FakeMainWindow {};

// Builds a complete set of working collaborators, so that a test changes just the one thing it is
// about before it constructs the sequence. Without changes the set describes a later start in
// working mode "0" with the panel unlocked or locked as the item table has it.
class Startup : public FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        g_journal.clear();
        // The directory has to exist before the FIFO can be made in it. The FIFO stands in for the
        // keypad device under the temporary root and is in place before the key driver is
        // initialised.
        ASSERT_EQ(0, ::mkdir(m_root.at("/dev").c_str(), 0755));
        ASSERT_EQ(0, ::mkfifo(m_root.at("/dev/keypad0").c_str(), 0666));
        KeyEvent::getInstance();
        KeyEvent::ResetForTest();
        ASSERT_TRUE(KeyEvent::getInstance()->InitKeyDriver(qApp));
        // Seeds the store with the four items a first start writes and with 3232, the lock. They
        // are copied from the program's own item table, so the fields a test does not touch hold
        // real defaults.
        for (int index : {1070, 1071, 1072, 3233, 3232})
            store.records.insert(mi(index), ZORV::g_MenuXmlConfig.value(mi(index)));
        // Item 1072 at "1" makes this a later start, which skips the dialogs. Tests of a first
        // start put "0" here before they run the sequence.
        setValue(1072, "1");
        // The working mode is read through the processor, not from the store. "0" leads to window
        // 0, which is why the tests outside StartupHome look at home for the visible window.
        processor.values.insert(mi(3210), QStringLiteral("0"));
        // The map is filled whether or not a link step later fails, since failing changes a step's
        // result and not what Object() finds.
        link.objects = {{ZORV::ENUM_PROTOCOINTERFER_3RD, &proto3rd}, {ZORV::ENUM_PROTOCOINTERFER_4RD, &proto4rd},
                        {ZORV::ENUM_PROTOMEMORY_20M, &flashArea}, {ZORV::ENUM_COMMUNICATION_QIPC, &daemonLink},
                        {ZORV::ENUM_COMMUNICATION_HTTP, &http}};
        // The slot is both the index asked for in CreateHomeWindow and the number that appears in
        // the journal, so the fibre window shows up as "homes.Init(2)".
        homes.windows[0] = &home;
        homes.windows[1] = &page2;
        homes.windows[2] = &fibre;
        parts.link = &link;
        parts.store = &store;
        parts.processor = &processor;
        parts.front = &front;
        parts.firstStart = &dialogs;
        parts.flags = &flags;
        parts.homeWindows = &homes;
        parts.readFlash = [] { g_journal.add("readFlash"); };
        // Reads menusBuilt when the sequence calls it, not when SetUp runs. A failure case can
        // therefore still change the flag after the fixture is ready.
        parts.createAllMenu = [this] {
            g_journal.add("createAllMenu");
            return menusBuilt;
        };
        parts.idleTimer = ZORV::GlobalTimer::getInstance();
    }

    // The windows are members and die with the fixture, but the idle timer and the key events are
    // singletons that live on. They are reset here so that the next test does not meet this one's
    // home window or LED states.
    void TearDown() override
    {
        // The casts give the three different window types one common type, without which the loop
        // could not deduce its list.
        for (QWidget* w : {static_cast<QWidget*>(&home), static_cast<QWidget*>(&page2), static_cast<QWidget*>(&fibre)})
            w->hide();
        ZORV::GlobalTimer::getInstance()->ResetForTest();
        KeyEvent::ResetForTest();
        FpxTest::TearDown();
    }

    // Takes a copy of the record, changes its current value and puts it back, so the other fields
    // survive. An index that was not seeded would be stored with default-constructed fields.
    void setValue(int index, const char* value)
    {
        ZORV::ST_ItemInfo r = store.records.value(mi(index));
        r.strCurValue = QString::fromLatin1(value);
        store.records.insert(mi(index), r);
    }
    // Returns a copy. Tests rely on this when they take records before Run() and compare them with
    // the state afterwards.
    ZORV::ST_ItemInfo record(int index) const { return store.records.value(mi(index)); }
    QStringList journal() const { return g_journal.calls(); }
    ZORV::ZorvObject* registered(int index) const
    {
        return ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(index));
    }

public: // the failure cases set them
    zorv::test::TempRoot m_root;
    Store store;
    Processor processor;
    ZORV::transport front {ZORV::ENUM_TRANSPORT};
    FakeProto3rd proto3rd;
    FakeProto4rd proto4rd;
    FakeProtoMemory20M flashArea;
    FakeQiPCService daemonLink;
    FakeHttpService http;
    Link link;
    Homes homes;
    Dialogs dialogs;
    Flags flags;
    FakeMainWindow home;
    FakeMainWindow2 page2;
    FibreWindow fibre;
    bool menusBuilt = true;
    ZORV::StartupParts parts;
};

// The expected order is cut in two at the point where the first-start steps come in. A later start
// is the two lists joined, and a first start has four more entries between them.
const QStringList kBeforeFirstStart = {"link.CreateLinkObjects", "link.CreateRestObjects", "link.InitFlashArea",
                                       "store.initlize"};
// The windows are created before the processor is initialised but built after the menus exist. The
// link is started at the very end, when the home window is already on show.
const QStringList kAfterFirstStart = {
    "homes.Create(0)", "homes.Create(1)", "homes.Create(2)", "processor.Initialize", "readFlash",
    "flags.AnnounceStart", "createAllMenu", "homes.Init(0)", "homes.Init(1)", "homes.Init(2)", "flags.WaitForFpga",
    "processor.InitializeMainWindow", "processor.InitdefaultValue", "link.OpenEndpoint", "link.StartLink",
    "link.StartThirdProtocol", "link.StartRest"};

TEST_F(Startup, ALaterStartRunsEveryStepInTheOrderOfTheProgram)
{
    LogCapture log;
    EXPECT_TRUE(ZORV::StartupSequence(parts).Run());
    EXPECT_EQ(kBeforeFirstStart + kAfterFirstStart, journal());
    EXPECT_TRUE(log.contains("init OK!"));
    // The REST protocol is called once before it is started, with an item it does not handle.
    const QStringList lines = log.lines();
    // indexOf gives -1 when the line is missing. The two assertions stop the test before
    // lines[created + 1] and lines[created + 2] could read outside the list.
    const int created = lines.indexOf(QStringLiteral("create bitdeep#"));
    ASSERT_GE(created, 0);
    ASSERT_LT(created + 2, lines.size());
    EXPECT_EQ(QStringLiteral("Protocol4rd no handle!"), lines[created + 1]);
    EXPECT_EQ(QStringLiteral("end bitdeep#"), lines[created + 2]);
    // Everything under its index, the link's objects included.
    const std::pair<int, ZORV::ZorvObject*> expected[] = {
        {3000, &proto3rd}, {3005, &proto4rd}, {3006, &flashArea}, {3007, &daemonLink}, {3008, &http},
        {3011, &processor}, {4, &store}, {3009, &front}, {0, &home}, {1, &page2}, {2, &fibre}};
    for (const auto& e : expected)
        EXPECT_EQ(e.second, registered(e.first)) << e.first;
}

TEST_F(Startup, AFirstStartAsksTheLanguageAndWritesOnlyItsFourFields)
{
    setValue(1072, "0");
    // Taken after 1072 was set to "0" and before Run(), so these are the values the start-up sees.
    // The expected records are made from them.
    const ZORV::ST_ItemInfo before[] = {record(1070), record(1071), record(1072), record(3233)};
    ASSERT_TRUE(ZORV::StartupSequence(parts).Run());
    // The flag is announced and the FPGA waited for before the dialogs, and both happen again in
    // the normal steps. A first start therefore journals 4 + 4 + 17 = 25 entries.
    const QStringList firstStart = {"flags.AnnounceStart", "flags.WaitForFpga", "dialogs.AskLanguage",
                                    "dialogs.ShowWaitNotice(EN)"};
    EXPECT_EQ(kBeforeFirstStart + firstStart + kAfterFirstStart, journal());

    // English: the Choice of 1070 and 1071, the Value of 1072 and 3233; every other field as it was.
    ZORV::ST_ItemInfo expected[] = {before[0], before[1], before[2], before[3]};
    expected[0].Choice = QStringLiteral("1");
    expected[1].Choice = QStringLiteral("0");
    expected[2].strCurValue = QStringLiteral("1");
    expected[3].strCurValue = QStringLiteral("1");
    const int items[] = {1070, 1071, 1072, 3233};
    // Compares whole records and not just the changed fields, so a write to some other field of
    // these four items fails the test too.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(record(items[i]) == expected[i]) << items[i];
}

// What one answer to the language question must leave behind. A null pointer in an expected field
// means that the item keeps the value it had before the start.
struct LanguageCase {
    const char* name;
    int answer;
    const char* choice1070;
    const char* choice1071;
    const char* value1072;
    const char* value3233;
    const char* notice;
};

// GoogleTest finds this through the type's namespace and prints the case name in failure messages
// instead of the bytes of the struct. The other case types below have the same helper.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class StartupLanguage : public Startup, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartupLanguage, StoresTheAnswerAndShowsItsNotice)
{
    const LanguageCase& c = GetParam();
    setValue(1072, "0");
    // Read before the run, since these are the fallbacks for the null fields of the case. For the
    // answer 2 they are what 1070, 1071 and 3233 must still hold.
    const ZORV::ST_ItemInfo defaults[] = {record(1070), record(1071), record(1072), record(3233)};
    dialogs.language = c.answer;
    ASSERT_TRUE(ZORV::StartupSequence(parts).Run());
    EXPECT_EQ(c.choice1070 != nullptr ? QString::fromLatin1(c.choice1070) : defaults[0].Choice, record(1070).Choice);
    EXPECT_EQ(c.choice1071 != nullptr ? QString::fromLatin1(c.choice1071) : defaults[1].Choice, record(1071).Choice);
    EXPECT_EQ(c.value1072 != nullptr ? QString::fromLatin1(c.value1072) : defaults[2].strCurValue,
              record(1072).strCurValue);
    EXPECT_EQ(c.value3233 != nullptr ? QString::fromLatin1(c.value3233) : defaults[3].strCurValue,
              record(3233).strCurValue);
    EXPECT_TRUE(journal().contains(QStringLiteral("dialogs.ShowWaitNotice(%1)").arg(c.notice)));
}

// Items 1070 and 1071 take opposite choices: answer 0 gives "0" and "1", answer 1 gives "1" and
// "0". Both answers set 1072 to "1", which is what keeps the next start from asking again. An
// answer that is neither still shows the Chinese notice.
INSTANTIATE_TEST_SUITE_P(Answers, StartupLanguage,
                         ::testing::Values(LanguageCase {"Chinese", 0, "0", "1", "1", "0", "ZH"},
                                           LanguageCase {"English", 1, "1", "0", "1", "1", "EN"},
                                           // Neither: nothing is stored, the next start asks again.
                                           LanguageCase {"None", 2, nullptr, nullptr, "0", nullptr, "ZH"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

// The home window of each working mode, with the panel lock as stored and the idle timer's target.
struct HomeCase {
    const char* name;
    const char* mode;
    // The current value of item 3232 in the store: "1" has the lock restored on the shown window,
    // "0" does not.
    const char* lock;
    int shown;             // the window shown: 0 or 2
    bool sendingCardLook;  // InitLayerShow before it is shown
    const char* lockCall;  // the lock restored on it, or none
    bool fibreLeds;        // every key LED dark at the end
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class StartupHome : public Startup, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(StartupHome, ShowsTheWindowOfTheWorkingMode)
{
    const HomeCase& c = GetParam();
    processor.values.insert(mi(3210), QString::fromLatin1(c.mode));
    setValue(3232, c.lock);
    // Lights one LED before the start, so that a dark one afterwards is the work of the start-up.
    // In the fibre modes LED 3 must end off; in the others it must still be on.
    ASSERT_EQ(0, KeyEvent::SendLedCommand(3, ZORV::LED_ON));
    ASSERT_TRUE(ZORV::StartupSequence(parts).Run());

    // Same order as homes.windows, so c.shown works as an index here. The loop also proves that
    // the other two windows stay hidden; window 1 is not the shown one in the cases below.
    QWidget* const windows[] = {&home, &page2, &fibre};
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(n == c.shown, windows[n]->isVisible()) << "window " << n;
    // The idle timer has to point at the window that is on show, otherwise it would lead back to a
    // hidden one.
    EXPECT_EQ(windows[c.shown], ZORV::GlobalTimer::getInstance()->homeWindow());
    EXPECT_EQ(c.sendingCardLook, home.log.calls().contains(QStringLiteral("InitLayerShow()")));
    EXPECT_EQ(c.lockCall != nullptr, homes.log.calls().contains(QString::fromLatin1(c.lockCall)));
    EXPECT_EQ(c.fibreLeds ? ZORV::LED_OFF : ZORV::LED_ON, KeyEvent::LedTableForTest()[3].state);
}

// Mode "1" selects window 2 and darkens the LEDs. Mode "2" shares window 0 with the video
// controller but has InitLayerShow called on it. The value "7" shows that an unknown mode falls
// back to plain window 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartupHome,
    ::testing::Values(HomeCase {"VideoController", "0", "0", 0, false, nullptr, false},
                      HomeCase {"VideoControllerLocked", "0", "1", 0, false, "Lock(0)", false},
                      HomeCase {"SendingCard", "2", "0", 0, true, nullptr, false},
                      HomeCase {"FibreConverter", "1", "0", 2, false, nullptr, true},
                      HomeCase {"FibreConverterLocked", "1", "1", 2, false, "Lock(2)", true},
                      HomeCase {"AnyOtherModeIsAVideoController", "7", "0", 0, false, nullptr, false}),
    [](const ::testing::TestParamInfo<HomeCase>& info) { return info.param.name; });

// A collaborator that fails: start-up ends with its line after the step named, or goes on.
struct FailureCase {
    const char* name;
    std::function<void(Startup&)> fail;
    const char* line;
    const char* lastStep; // the journal's last entry
    // Tells the failures before the home window is shown from those after it; in the later ones
    // the window stays visible although start-up stopped.
    bool homeShown;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StartupFailure : public Startup, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailure, EndsStartUpWithItsLineOrGoesOn)
{
    const FailureCase& c = GetParam();
    c.fail(*this);
    LogCapture log;
    // Run() returns false when start-up was ended. The last check ties this to the log: "init OK!"
    // must appear exactly when Run() returned true.
    const bool ended = !ZORV::StartupSequence(parts).Run();
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.line)));
    // last() needs a non-empty list, so the journal is checked before its last entry is read.
    ASSERT_FALSE(journal().isEmpty());
    EXPECT_EQ(QString::fromLatin1(c.lastStep), journal().last());
    EXPECT_EQ(c.homeShown, home.isVisible());
    const bool reachedTheEnd = log.contains("init OK!");
    EXPECT_EQ(!ended, reachedTheEnd);
}

// The last step shows how far start-up came. Without the registry front it is still
// link.CreateLinkObjects, so CreateRestObjects was not reached. With createAllMenu returning false
// it is link.StartRest, so the remaining steps ran all the same. A failing StartLink keeps
// StartThirdProtocol from being called.
INSTANTIATE_TEST_SUITE_P(
    Collaborators, StartupFailure,
    ::testing::Values(
        FailureCase {"NoThirdProtocol", [](Startup& s) { s.link.failing = "CreateLinkObjects"; },
                     "ProtocolInterface init fail!", "link.CreateLinkObjects", false},
        FailureCase {"NoRegistryFront", [](Startup& s) { s.parts.front = nullptr; }, "transport init fail!",
                     "link.CreateLinkObjects", false},
        FailureCase {"FlashAreaProtocol", [](Startup& s) { s.link.failing = "InitFlashArea"; },
                     "protoMemory20M init fail!", "link.InitFlashArea", false},
        FailureCase {"ItemStore", [](Startup& s) { s.store.initResult = false; }, "MenuAnalysis init fail!",
                     "store.initlize", false},
        FailureCase {"Processor", [](Startup& s) { s.processor.initResult = false; }, "process init fail!",
                     "processor.Initialize", false},
        FailureCase {"MenusGoOn", [](Startup& s) { s.menusBuilt = false; }, "CreateAllMenu fail!",
                     "link.StartRest", true},
        FailureCase {"DaemonLinkAfterTheHomeWindow", [](Startup& s) { s.link.failing = "StartLink"; },
                     "QiPCService init fail!", "link.StartLink", true},
        FailureCase {"ThirdProtocol", [](Startup& s) { s.link.failing = "StartThirdProtocol"; },
                     "PROTOCOINTERFER_3RD init fail!", "link.StartThirdProtocol", true},
        FailureCase {"RestProtocol", [](Startup& s) { s.link.failing = "StartRest"; },
                     "PROTOCOINTERFER_4RD init fail!", "link.StartRest", true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(Startup, NothingIsRegisteredWhenTheThirdProtocolCannotBeMade)
{
    link.failing = QStringLiteral("CreateLinkObjects");
    EXPECT_FALSE(ZORV::StartupSequence(parts).Run());
    for (int index : {3000, 3005, 3006, 3007, 3008, 3009, 3011, 4, 0, 1, 2})
        EXPECT_EQ(nullptr, registered(index)) << index;
}

TEST_F(Startup, WithoutTheLinkItsStepsAreLeftOutAndThePanelStillStarts)
{
    parts.link = nullptr;
    LogCapture log;
    EXPECT_TRUE(ZORV::StartupSequence(parts).Run());
    EXPECT_TRUE(
        log.contains("start-up without a link: the daemon link, the third protocol and the REST protocol left out"));
    EXPECT_TRUE(home.isVisible());
    EXPECT_TRUE(log.contains("init OK!"));
    // These five indices belong to objects the link would have supplied. The processor is handed
    // over separately and has to be in the pool even so.
    for (int index : {3000, 3005, 3006, 3007, 3008})
        EXPECT_EQ(nullptr, registered(index)) << index;
    EXPECT_EQ(&processor, registered(3011));
}

TEST_F(Startup, AHarnessRunsUpToAStepAndOnFromThere)
{
    // One sequence object serves the three calls. A step given to Run() is included, and the next
    // call carries on behind it. The final comparison with the full list would fail if a step ran
    // twice or were left out.
    ZORV::StartupSequence startup(parts);
    ASSERT_TRUE(startup.Run(StartupStep::Store));
    EXPECT_EQ(kBeforeFirstStart, journal());
    ASSERT_TRUE(startup.Run(StartupStep::Processor));
    EXPECT_EQ(QStringLiteral("processor.Initialize"), journal().last());
    // Up to the processor step the windows have been created but none has been shown yet.
    EXPECT_FALSE(home.isVisible());
    ASSERT_TRUE(startup.Run());
    EXPECT_EQ(kBeforeFirstStart + kAfterFirstStart, journal());
}

// The translation of the language the store holds, from the device root.
struct TranslationCase {
    const char* name;
    const char* choice1070;
    bool installed; // the files are there
    const char* file;
    const char* line;
};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

class StartupTranslation : public Startup, public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(StartupTranslation, IsLoadedFromTheDeviceRootOrLeftOut)
{
    const TranslationCase& c = GetParam();
    ZORV::ST_ItemInfo english = ZORV::g_MenuXmlConfig.value(mi(1070));
    english.Choice = QString::fromLatin1(c.choice1070);
    processor.records.insert(mi(1070), english);
    if (c.installed) {
        const std::string dir = m_root.at("/usr/zorv/etc/fpx/config");
        ASSERT_TRUE(zorv::makeDirs(dir, 0755));
        // Both languages are installed whichever is chosen. Loading the wrong one would succeed as
        // well, so the path compared below is what tells them apart.
        for (const char* qm : {"fpx_EN.qm", "fpx_ZH.qm"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(FPX_QM_DIR "/") + qm, QString::fromStdString(dir + "/" + qm)));
    }
    parts.application = qApp;
    LogCapture log;
    ZORV::StartupSequence startup(parts);
    ASSERT_TRUE(startup.Run(StartupStep::Translation));
    // The path is expected even when the file is missing, so it names what was looked for and not
    // what was loaded.
    EXPECT_EQ(QString::fromStdString(m_root.at("/usr/zorv/etc/fpx/config/")) + c.file, startup.TranslationPath());
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.line)));
    EXPECT_EQ(c.installed, startup.Translator() != nullptr);
    if (startup.Translator() != nullptr) {
        EXPECT_FALSE(startup.Translator()->isEmpty());
        // The application object is shared by the tests of this program. The translator is taken
        // off it before it is deleted, so that later tests see untranslated texts and no dangling
        // pointer.
        QCoreApplication::removeTranslator(startup.Translator());
        delete startup.Translator();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StartupTranslation,
                         ::testing::Values(TranslationCase {"Chinese", "0", true, "fpx_ZH.qm", "######Install qm ok!"},
                                           TranslationCase {"English", "1", true, "fpx_EN.qm", "######Install qm ok!"},
                                           TranslationCase {"EnglishMissing", "1", false, "fpx_EN.qm",
                                                            "main:load qm failed!"}),
                         [](const ::testing::TestParamInfo<TranslationCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------------------------
// The device's flag files

class DeviceFlags : public FpxTest {
protected:
    // The flag files live in this directory, which a fresh temporary root does not have.
    void SetUp() override
    {
        FpxTest::SetUp();
        ASSERT_TRUE(zorv::makeDirs(m_root.at("/etc/init.d"), 0755));
    }
    zorv::test::TempRoot m_root;
    ZORV::DeviceStartFlags flags;
};

TEST_F(DeviceFlags, TheStartFlagIsMadeEmptyAndAnExistingOneIsLeftAsItIs)
{
    const std::string path = m_root.at("/etc/init.d/flag_fpxspi");
    flags.AnnounceStart();
    ASSERT_EQ(std::string(), zorv::test::readFile(path));
    {
        // The inner block closes the file at its end, so "kept" is on disk before the flag is
        // announced a second time. A second call that truncated the file would lose the text.
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    flags.AnnounceStart();
    EXPECT_EQ("kept", zorv::test::readFile(path));
}

TEST_F(DeviceFlags, TheWaitEndsOnlyOnceTheFpgaFlagIsARegularFile)
{
    // A directory of that name does not count; the file comes later, from another party.
    const std::string path = m_root.at("/etc/init.d/flag_fpgaspi");
    ASSERT_EQ(0, ::mkdir(path.c_str(), 0755));
    LogCapture log;
    std::atomic<bool> waited {false};
    // WaitForFpga() blocks the test's own thread, so the flag has to come from a second one. It
    // holds back until two sleeps have ended, which proves that the directory was seen and
    // refused. The directory must go before a file can take its name.
    std::thread platform([&] {
        while (log.count("sleep end!") < 2)
            std::this_thread::yield();
        ::rmdir(path.c_str());
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::WriteOnly);
        f.close();
    });
    flags.WaitForFpga();
    waited = true;
    platform.join();
    EXPECT_TRUE(waited);
    EXPECT_GE(log.count("sleep start!"), 2);
    // Equal counts show that the wait returns between sleeps and not in the middle of one.
    EXPECT_EQ(log.count("sleep start!"), log.count("sleep end!"));
}

// ---------------------------------------------------------------------------------------------------------------
// The panel's own first-start dialogs

TEST(StartupDialogs, TheLanguageIsAskedAndTheNoticeOfItsLanguageShown)
{
    DialogAnswers answers;
    QStringList classes;
    // Records the class of the dialog that was opened. Both wait notices use the same key, so the
    // class name is what shows which language was chosen.
    const auto note = [&classes](QDialog* d) { classes << QString::fromLatin1(d->metaObject()->className()); };
    answers.byKey[ZORV::MODAL_KEY_LANGUAGE] = {dialog_languageSelect::kEnglish, note};
    answers.byKey[ZORV::MODAL_KEY_WAIT] = {2, note};
    ZORV::StartupScreens screens;
    EXPECT_EQ(dialog_languageSelect::kEnglish, screens.AskLanguage());
    screens.ShowWaitNotice(true);
    screens.ShowWaitNotice(false);
    // The keys come in the order of the calls: one language question, then the wait key once for
    // English and once for Chinese.
    EXPECT_EQ((QList<int> {ZORV::MODAL_KEY_LANGUAGE, ZORV::MODAL_KEY_WAIT, ZORV::MODAL_KEY_WAIT}), answers.keys());
    EXPECT_EQ((QStringList {"dialog_languageSelect", "Dialog_Wait_English", "Dialog_Wait_Chinese"}), classes);
}

} // namespace
