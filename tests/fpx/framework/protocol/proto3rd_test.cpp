// The third-protocol object: which received payloads it queues and which it drops (each with its line), what the
// drain makes of them (a PC request copy locks the panel, a report reaches the parser), the PC-connection watch
// (heartbeat, link poll, unlock), the cabinet-file list and the send timer.

#include "proto3rd.h"

#include "cabinetindex.h"
#include "ipcheader.h"
#include "proto3rdreceiveparse.h"
#include "proto3rdsend.h"
#include "startuplink.h"
#include "zorv_netinfo.h"

#include "fakes.h"
#include "fpxtest.h"
#include "temproot.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ZORV;
using zorv::fpxtest::FakeMainMenu;
using zorv::fpxtest::FakeMainWindow;
using zorv::fpxtest::FakeMenuAnalysis;
using zorv::fpxtest::FakeParaProcess;
using zorv::fpxtest::LogCapture;
using zorv::fpxtest::waitFor;

// The home window with the notices the third protocol queues to it.
class NoticedHome : public FakeMainWindow, public HomeNoticeAccess {
public:
    // These three do nothing: the tests look only at the lock and calibration notices recorded
    // below.
    void slot_update(unsigned char, unsigned short) override {}
    void slot_softDeviceBackup(unsigned char) override {}
    void slot_softDeviceRestore(unsigned char) override {}
    // Records the same words as locks(), so a test can compare what the signal said with what
    // reached the window.
    void slot_ReturnToMainSoft(bool release) override { notices << (release ? "release" : "lock"); }
    void slot_soft_calibrate(unsigned char state) override { notices << QString("calibrate(%1)").arg(state); }
    QStringList notices;
};

// The defaults make a valid report: AA 55, ack 0, register 0x13000004, one data byte 3. The makers
// below alter a field or two, so a case differs from a good frame in a known way.
struct Frame {
    uint8_t h0 = 0xAA, h1 = 0x55, ack = 0, serial = 0, device = 0, code = 0, reserved = 0;
    uint32_t reg = 0x13000004;
    std::vector<uint8_t> data = {3};
    int lengthField = -1; // -1: the data's length
    int checkDelta = 0;   // added to the right check value

    // Twelve leading bytes, four of register, two of length, the data and two of check value,
    // little-endian, 21 bytes for the default frame. Its bytes from the ack on add up to 0x1B
    // (0x17 from the register, 1 from the length, 3 from the data), so the check value is 0x5570
    // and goes out as 70 55.
    QByteArray bytes() const
    {
        // A forced length changes the field alone; the data sent stays as it is.
        const int length = lengthField < 0 ? static_cast<int>(data.size()) : lengthField;
        std::vector<uint8_t> f = {h0, h1, ack, serial, 0, 0, device, 0, 0, 0, code, reserved};
        for (int i = 0; i < 4; ++i)
            f.push_back(static_cast<uint8_t>(reg >> (8 * i)));
        f.push_back(static_cast<uint8_t>(length));
        f.push_back(static_cast<uint8_t>(length >> 8));
        f.insert(f.end(), data.begin(), data.end());
        // The delta goes into the start value, so the frame carries a wrong check value while
        // every other byte is right. The sum takes in the length field as written, so a false
        // length still gets a matching check value.
        unsigned sum = 0x5555 + static_cast<unsigned>(checkDelta);
        for (size_t i = 2; i < f.size(); ++i)
            sum += f[i];
        f.push_back(static_cast<uint8_t>(sum));
        f.push_back(static_cast<uint8_t>(sum >> 8));
        return QByteArray(reinterpret_cast<const char*>(f.data()), static_cast<int>(f.size()));
    }
};

// The header turned round to 55 AA marks a frame from the PC. In these tests code 1 is a write and
// code 0 a read.
Frame request(uint32_t reg, uint8_t code, std::vector<uint8_t> data)
{
    Frame f;
    f.h0 = 0x55;
    f.h1 = 0xAA;
    f.reg = reg;
    f.code = code;
    f.data = std::move(data);
    return f;
}

// Puts the message header in front of a frame. A claimed length replaces the real one in the
// header's length and size fields, while the payload keeps its own size: claiming 40 for a 21-byte
// frame makes a message that runs past its end.
QByteArray envelope(uint16_t large, const QByteArray& payload, int claimed = -1)
{
    ipcHeaderInfo h {};
    h.uiid = zorv::kTaskFpx;
    h.labelCount = 1;
    h.largeLabel = large;
    h.payloadLength = claimed < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(claimed);
    h.size = h.payloadLength + 28;
    uint8_t m[zorv::kIpcHeaderSize];
    zorv::encodeIpcHeader(h, m);
    return QByteArray(reinterpret_cast<const char*>(m), static_cast<int>(sizeof m)) + payload;
}

// Holds the object under test among fakes. SetUp constructs it but does not initialize it, so a
// test can set menu values or links first and then call start(), or leave start() out and try the
// receiving slot alone.
class ThirdProtocol : public zorv::fpxtest::FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        // The parser is a single shared instance; dropping it here and in TearDown keeps one
        // test's parser out of the next.
        Proto3rdReceiveParse::deleteInstance();
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_PARAPROCESS, &processor));
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MENUANALYSIS, &store));
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MAIN_MENU, &menu));
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MAINWINDOW, &home));
        // With this value at "0" the PC may take the panel over; the fibre converter test sets it
        // to "1" and expects no lock.
        processor.values.insert(static_cast<ENUM_MenuIndex>(3210), "0");
        proto = std::make_unique<Proto3rd>(ENUM_PROTOCOINTERFER_3RD);
        // The watch's timers never fire by themselves: the tests tick them.
        Proto3rd::Intervals slow;
        // One hour, far longer than a test runs. It must be set before initialize(); the send
        // timer's period is left at its default, which a test below checks.
        slow.watchTickMs = slow.unlockMs = 3600 * 1000;
        proto->SetIntervals(slow);
    }
    void TearDown() override
    {
        // The object goes first, so that it posts nothing more while the remaining events are
        // delivered. The fakes are still alive for those deliveries.
        proto.reset();
        // What the decoder handed over last (a package to release) and what was deleted later.
        QCoreApplication::sendPostedEvents();
        // Deferred deletes have to be asked for by type, as the plain call above can leave them
        // pending when no event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Proto3rdReceiveParse::deleteInstance();
        FpxTest::TearDown();
    }
    // The spies are attached after initialize(), so signals emitted during it are not counted. A
    // failed assertion here leaves this helper, not the test that called it.
    void start()
    {
        ASSERT_TRUE(proto->initialize());
        returns = std::make_unique<QSignalSpy>(proto.get(), &Proto3rd::signal_return_main);
        calibrations = std::make_unique<QSignalSpy>(proto.get(), &Proto3rd::signal_soft_calibrate);
    }
    // The lock signals emitted so far, as "lock" and "release".
    QStringList locks() const
    {
        // Needs start() to have run, since the spy is made there. The signal's argument is true
        // for a release and false for a lock.
        QStringList out;
        for (const QList<QVariant>& s : *returns)
            out << (s.at(0).toBool() ? "release" : "lock");
        return out;
    }
    // Picks the value writes out of the processor's call log in the order they were made, which
    // lets a test check order as well as content.
    QStringList stores() const
    {
        QStringList out;
        for (const QString& c : processor.log.calls()) {
            if (c.startsWith("SetParaToXml"))
                out << c;
        }
        return out;
    }

    zorv::test::TempRoot root;
    FakeParaProcess processor;
    FakeMenuAnalysis store;
    FakeMainMenu menu;
    NoticedHome home;
    // Declared after the fakes, so it is destroyed before them even if TearDown did not reset it.
    std::unique_ptr<Proto3rd> proto;
    std::unique_ptr<QSignalSpy> returns;
    std::unique_ptr<QSignalSpy> calibrations;
};

// ---------------------------------------------------------------------------------------------------------------
// What is queued and what is dropped

struct ReceiveCase {
    const char* name;
    QByteArray datagram;
    bool queued;
    const char* line; // the debug line of a drop
};

// It is the check value that is off, 0x5571 for 0x5570; to a receiver this looks the same as a
// damaged byte.
Frame changedByte()
{
    Frame f;
    f.checkDelta = 1;
    return f;
}

// Four data bytes with a field that says 6. The check value is made over that false field and
// matches, so the length is the one thing wrong.
Frame lengthSaysMore()
{
    Frame f;
    f.data = {1, 2, 3, 4};
    f.lengthField = 6;
    return f;
}

// The check value covers the ack, so this frame is intact and is dropped for its ack alone.
Frame refusedAnswer()
{
    Frame f;
    f.ack = 4;
    return f;
}

// A heartbeat register under the AA 55 header of a report. It must not be queued as one: the
// register decides, not the direction.
Frame heartbeatAnswer()
{
    Frame f;
    f.reg = 0x13001004;
    return f;
}

// An answer to a write has the report's header, code 1 and no data.
Frame writeAnswer()
{
    Frame f;
    f.code = 1;
    f.data = {};
    return f;
}

// The short frame is cut to 15 of its 21 bytes, inside the register. Label 28 is the one whose
// payload is taken; the same frame under label 29 is left alone. A null line means the case does
// not check the log, not that nothing was logged.
const ReceiveCase kReceiveCases[] = {
    {"Report", Frame {}.bytes(), true, nullptr},
    {"ReportWithAByteChanged", changedByte().bytes(), false, "false"},
    {"RequestCopyOfAWrite", request(0x13020015, 1, {0, 0, 0, 0}).bytes(), true, nullptr},
    {"RequestCopyOfARead", request(0x13020010, 0, {}).bytes(), false, "cant handle read request!"},
    {"AnswerToOurWrite", writeAnswer().bytes(), false, "cant handle write response!"},
    {"HeartbeatWrite", request(0x13001004, 1, {0}).bytes(), false, nullptr},
    {"HeartbeatOfAnyHeader", heartbeatAnswer().bytes(), false, nullptr},
    {"ShortFrame", Frame {}.bytes().left(15), false, "is no frame"},
    {"LengthFieldSaysMore", lengthSaysMore().bytes(), false, "whose length field says 6"},
    {"RefusedAnswer", refusedAnswer().bytes(), false, "refused with ack 4"},
    {"MessageWithAReport", envelope(28, Frame {}.bytes()), true, nullptr},
    {"MessageOfAnotherLabel", envelope(29, Frame {}.bytes()), false, nullptr},
    {"MessageShorterThanItsEnvelope", envelope(28, {}).left(20), false, "without its envelope"},
    {"MessagePayloadPastItsEnd", envelope(28, Frame {}.bytes(), 40), false, "runs past its end"},
    {"MessageWithABadFrame", envelope(28, changedByte().bytes()), false, "false"},
};

class ThirdProtocolReceive : public ThirdProtocol, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(ThirdProtocolReceive, QueuesWhatItDecodesAndDropsTheRestWithALine)
{
    const ReceiveCase& c = GetParam();
    LogCapture log;
    // start() is not called in this test, and the queue is counted as soon as the slot returns.
    proto->slot_ReceivePackHandle(c.datagram);
    EXPECT_EQ(c.queued ? 1 : 0, proto->NotifyListSizeForTest());
    if (c.line != nullptr) {
        EXPECT_TRUE(log.contains(c.line)) << log.lines().join('\n').toStdString();
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ThirdProtocolReceive, ::testing::ValuesIn(kReceiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThirdProtocol, AHeartbeatWithABadCheckValueLocksNothing)
{
    start();
    Frame beat = request(0x13001004, 1, {0});
    beat.checkDelta = 3;
    proto->slot_ReceivePackHandle(beat.bytes());
    EXPECT_TRUE(locks().isEmpty());
    // The pointer is static and null while no watchdog exists. The same frame with a right check
    // value would lock the panel and create one.
    EXPECT_EQ(nullptr, Proto3rd::m_pHeatBeat);
}

// ---------------------------------------------------------------------------------------------------------------
// The drain

TEST_F(ThirdProtocol, ACopyOfAPcWriteReturnsThePanelHomeAndLocksIt)
{
    start();
    proto->slot_ReceivePackHandle(request(0x13020015, 1, {0, 0, 0, 0}).bytes());
    proto->slot_ReceivePackHandle(request(0x0200003F, 1, {1}).bytes()); // leaves the panel as it is
    EXPECT_TRUE(waitFor([this] { return proto->NotifyListSizeForTest() == 0; }));
    // Two writes were drained but one lock is expected, because register 0x0200003F does not cause
    // one.
    EXPECT_EQ((QStringList {"lock"}), locks());
    // Queued to the home window.
    EXPECT_TRUE(waitFor([this] { return home.notices == QStringList {"lock"}; }));
    // The copy is not decoded into values.
    EXPECT_TRUE(stores().isEmpty());
}

TEST_F(ThirdProtocol, AFibreConverterIsNeverTakenOver)
{
    // Replaces the "0" from SetUp, and does so before start().
    processor.values.insert(static_cast<ENUM_MenuIndex>(3210), "1");
    start();
    proto->slot_ReceivePackHandle(request(0x13020015, 1, {0, 0, 0, 0}).bytes());
    proto->slot_ReceivePackHandle(request(0x13001004, 1, {0}).bytes());
    EXPECT_TRUE(waitFor([this] { return proto->NotifyListSizeForTest() == 0; }));
    // Gives a lock still waiting in the event queue its chance to arrive, so the empty list below
    // is not just read too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(locks().isEmpty());
    EXPECT_EQ(nullptr, Proto3rd::m_pHeatBeat);
}

TEST_F(ThirdProtocol, AReportReachesItsParserThroughTheReplyDecoder)
{
    start();
    Frame output;
    output.reg = 0x13040003;
    // Three little-endian pairs: 80 07 is 1920, 38 04 is 1080 and 70 17 is 6000. The third is
    // stored first, as the expected order below shows.
    output.data = {0x80, 0x07, 0x38, 0x04, 0x70, 0x17};
    proto->slot_ReceivePackHandle(output.bytes());
    // A write answer by the message road is dropped by the drain.
    Frame answer = writeAnswer();
    answer.reg = 0x13000004;
    // Sent bare, a write answer is dropped on receipt; inside a message it gets as far as the
    // drain.
    proto->slot_ReceivePackHandle(envelope(28, answer.bytes()));
    EXPECT_TRUE(waitFor([this] { return stores().size() == 3; }));
    EXPECT_EQ((QStringList {"SetParaToXml(6000,3241,0)", "SetParaToXml(1920,3237,0)", "SetParaToXml(1080,3238,0)"}),
              stores());
    QCoreApplication::processEvents();
    // Still three after the remaining events have run, so the write answer stored nothing.
    EXPECT_EQ(3, stores().size());
}

// ---------------------------------------------------------------------------------------------------------------
// The PC-connection watch

TEST_F(ThirdProtocol, HeartbeatsKeepThePanelLockedAndSixteenSilentTicksReleaseIt)
{
    start();
    const QByteArray beat = request(0x13001004, 1, {0}).bytes();
    // Twenty rounds are more than the sixteen silent ticks that release the panel, so a beat that
    // failed to restart the count would show up here as a release.
    for (int second = 0; second < 20; ++second) {
        proto->slot_ReceivePackHandle(beat);
        proto->slot_Heartbeat();
    }
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << "lock";
    // One lock for each beat, also when the panel is locked already.
    EXPECT_EQ(twenty, locks());
    ASSERT_NE(nullptr, Proto3rd::m_pHeatBeat);
    EXPECT_EQ(proto->intervals().watchTickMs, Proto3rd::m_pHeatBeat->interval());
    // The loop above ended with a tick after its last beat, and that tick does not count as
    // silent. Fifteen more change nothing; the next, the seventeenth since that beat, releases.
    for (int tick = 1; tick < 16; ++tick)
        proto->slot_Heartbeat();
    EXPECT_EQ(20, locks().size());
    proto->slot_Heartbeat(); // the 16th
    EXPECT_EQ("release", locks().last());
    // The release also ends the watchdog, so the pointer tells whether a PC is being watched.
    EXPECT_EQ(nullptr, Proto3rd::m_pHeatBeat);
    // The next heartbeat starts a new watchdog.
    proto->slot_ReceivePackHandle(beat);
    EXPECT_NE(nullptr, Proto3rd::m_pHeatBeat);
}

struct Link {
    int usb;
    int eth;
    int priority;
};

// The link state lives outside the object, so links set before start() are already there when it
// starts, while later changes are noticed at a poll. The assertions leave only this helper.
void setLink(const Link& l)
{
    ASSERT_EQ(0, zorv_netinfo_set_link_state(l.usb, l.eth));
    ASSERT_EQ(0, set_pc_connect_priority(l.priority));
}

TEST_F(ThirdProtocol, BothLinksDownReleaseAtTheNextWatchdogTickAndEveryUnlockUntilALinkReturns)
{
    start();
    setLink({1, 1, 1});
    proto->slot_ComLinkState();
    proto->slot_ReceivePackHandle(request(0x13001004, 1, {0}).bytes());
    // Drops the beat's lock so the counts below start from zero. The calibration spy is not
    // cleared and counts from start().
    returns->clear();
    setLink({0, 0, 1});
    proto->slot_ComLinkState();
    EXPECT_EQ((QStringList {"release"}), locks()); // the link poll
    EXPECT_EQ(1, calibrations->size());
    // With both links down a single tick is enough; the sixteen silent ticks are not waited for.
    proto->slot_Heartbeat();
    EXPECT_EQ((QStringList {"release", "release"}), locks());
    EXPECT_EQ(nullptr, Proto3rd::m_pHeatBeat);
    proto->slot_Unlock();
    proto->slot_Unlock();
    // Two releases so far and one more from each unlock make four.
    EXPECT_EQ(4, locks().size());
    setLink({0, 1, 1});
    proto->slot_ComLinkState();
    // The returning Ethernet link is itself a change and releases once more; after it an unlock
    // adds nothing.
    EXPECT_EQ(5, locks().size());
    proto->slot_Unlock();
    EXPECT_EQ(5, locks().size());
}

struct PollCase {
    const char* name;
    std::vector<Link> links; // one poll each, from the start state (0, 0, 0)
    QStringList connectStates;
    QStringList locks;
};

class ThirdProtocolPoll : public ThirdProtocol, public ::testing::WithParamInterface<PollCase> {};

TEST_P(ThirdProtocolPoll, ShowsTheLinkAndReleasesWhenItChanges)
{
    setLink({0, 0, 0});
    start();
    // start() itself can show a link state, so the log is emptied to leave only what the polls
    // show.
    home.log.clear();
    for (const Link& l : GetParam().links) {
        setLink(l);
        proto->slot_ComLinkState();
    }
    EXPECT_EQ(GetParam().connectStates, home.log.calls());
    EXPECT_EQ(GetParam().locks, locks());
}

// USB alone shows 3, Ethernet alone 0 and no link 2. With both up the priority decides: 1 shows 0,
// and 0 shows 3. In these cases a change that leaves both links up releases nothing, any other
// change does, and a repeated state neither shows nor releases.
const PollCase kPollCases[] = {
    {"DownFromTheStartShowsNothing", {{0, 0, 0}, {0, 0, 0}}, {}, {}},
    {"OnlyThePriorityMoved", {{0, 0, 1}}, {"SetConnectState(2)"}, {"release"}},
    {"BothUpFollowThePriority", {{1, 1, 1}, {1, 1, 0}, {1, 1, 1}},
     {"SetConnectState(0)", "SetConnectState(3)", "SetConnectState(0)"}, {}},
    {"UsbAlone", {{1, 0, 0}}, {"SetConnectState(3)"}, {"release"}},
    {"EthernetAlone", {{0, 1, 0}}, {"SetConnectState(0)"}, {"release"}},
    {"Unchanged", {{0, 1, 0}, {0, 1, 0}}, {"SetConnectState(0)"}, {"release"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ThirdProtocolPoll, ::testing::ValuesIn(kPollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The PC's cable was plugged before the panel started, and the PC wrote before the panel's first look at its links
// (a second after its start): the look finds no change of cable, and the panel stays the PC's.
TEST_F(ThirdProtocol, ALinkThereFromTheStartIsShownAndKeepsAPcLockTakenBeforeTheFirstPoll)
{
    setLink({0, 1, 1});
    start();
    // Shown by the start itself, before any poll. The first poll then finds the same state and has
    // no reason to release.
    EXPECT_EQ((QStringList {"SetConnectState(0)"}), home.log.calls());
    proto->slot_ReceivePackHandle(request(0x13020015, 1, {0, 0, 0, 0}).bytes());
    ASSERT_TRUE(waitFor([this] { return proto->NotifyListSizeForTest() == 0; }));
    proto->slot_ComLinkState();
    EXPECT_EQ((QStringList {"lock"}), locks());
    // While a link is up, the unlock leaves the PC's lock in place.
    proto->slot_Unlock();
    EXPECT_EQ((QStringList {"lock"}), locks());
    // A change of cable still gives the panel back.
    setLink({0, 0, 1});
    proto->slot_ComLinkState();
    EXPECT_EQ((QStringList {"lock", "release"}), locks());
}

TEST_F(ThirdProtocol, TheProductionTestHearsTheLinksComeUp)
{
    start();
    // The item signals are expected while the menu is at this step.
    menu.step = 3;
    QList<QPair<int, int>> cells;
    QObject::connect(proto.get(), &Proto3rd::signal_update_menuitem,
                     [&cells](en_inout_test_index index, en_item_state state) { cells.append({index, state}); });
    setLink({1, 1, 1});
    proto->slot_ComLinkState();
    // Both links came up in a single poll, which gives one signal per link; the order is checked
    // too.
    EXPECT_EQ((QList<QPair<int, int>> {{17, 1}, {18, 1}}), cells);
}

// ---------------------------------------------------------------------------------------------------------------
// Cabinet files and the send timer

TEST_F(ThirdProtocol, TheCabinetFilesAreTheNamesOfTheIndexJoinedByPlus)
{
    // A record has a fixed size and is filled with zeros. The characters go to the even offsets,
    // two bytes each: 'A' at 0, '.' at 2. Twice the name's length must fit into the record.
    const auto record = [](const QString& name) {
        QByteArray r(cabinet::kRecordBytes, '\0');
        for (int i = 0; i < name.size(); ++i)
            r[2 * i] = name[i].toLatin1();
        return r;
    };
    QString value = "x:";
    // The call returns 1 even without an index file, so the return value does not tell whether any
    // names were found.
    EXPECT_EQ(1, proto->GetValueByIndexSYN(static_cast<ENUM_MenuIndex>(1001), &value));
    EXPECT_EQ("x:", value); // no index file
    // The third record has an empty name and must add neither a name nor a trailing plus.
    ASSERT_TRUE(zorv::test::writeFile(cabinet::indexPath().toStdString(),
                                      (record("A.rcfgx") + record("B.rcfgx") + record("")).toStdString()));
    value.clear();
    EXPECT_EQ(1, proto->GetValueByIndexSYN(static_cast<ENUM_MenuIndex>(1001), &value));
    EXPECT_EQ("A.rcfgx+B.rcfgx", value);
    LogCapture log;
    value = "kept";
    EXPECT_EQ(1, proto->GetValueByIndexSYN(static_cast<ENUM_MenuIndex>(1002), &value));
    EXPECT_EQ("kept", value);
    // An index it does not handle also returns 1 and leaves the value untouched; the log line is
    // the only sign.
    EXPECT_TRUE(log.contains("no handle this index to get:"));
}

TEST_F(ThirdProtocol, TheSendTimerSendsAHeldWriteOnceAndLetsItGo)
{
    start();
    EXPECT_EQ(200, proto->SendTimerForTest()->interval());
    proto->ResetTimer();
    // The reset halves the period from 200 to 100 ms and leaves the timer running.
    EXPECT_EQ(100, proto->SendTimerForTest()->interval());
    EXPECT_TRUE(proto->SendTimerForTest()->isActive());
    proto->slot_SendData(); // nothing held
    EXPECT_EQ(nullptr, Proto3rdSend::mSendDate);
    Proto3rdSend::mSendDate = new PackageRequestWriteData("@local", 0xFE, 0, 0, 0xFF, 0xFFFF, 0x1302, 0x0015, 0, 10,
                                                          "", false, QByteArray(4, '\0'), 4);
    // The pointer and this flag together make a held write. The slot must clear both, or the next
    // tick would find it again.
    Proto3rdSend::mSendFlg = true;
    proto->slot_SendData();
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    EXPECT_EQ(nullptr, Proto3rdSend::mSendDate);
}

// The watch as the program's own start-up makes it: its link part creates and starts the third protocol with the
// periods the program runs with when no test shortens them.
class ProgramWatch : public zorv::fpxtest::FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        for (const char* name : kShortening) {
            // Saved in the order of kShortening, because TearDown pairs the two lists by position.
            m_saved.push_back(qgetenv(name));
            qunsetenv(name);
        }
    }
    void TearDown() override
    {
        // The test deletes what the link created, the third protocol first and then the objects it
        // was started with.
        for (ZORV::ENUM_ObjectIndex index : {ENUM_PROTOCOINTERFER_3RD, ENUM_COMMUNICATION_QIPC, ENUM_PROTOMEMORY_20M})
            delete link.Object(index);
        for (size_t i = 0; i < m_saved.size(); ++i) {
            // A null value means the variable was not set before, so it stays unset.
            if (!m_saved[i].isNull())
                qputenv(kShortening[i], m_saved[i]);
        }
        FpxTest::TearDown();
    }

    static constexpr const char* kShortening[] = {"ZORV_FPX_WATCH_TICK_MS", "ZORV_FPX_SEND_HELD_MS"};
    DaemonStartupLink link;

private:
    std::vector<QByteArray> m_saved;
};

TEST_F(ProgramWatch, PollsEverySecondUnlocksEveryFiveAndWatchesHeartbeatsEverySecond)
{
    ASSERT_TRUE(link.CreateLinkObjects());
    // The link hands out a base pointer; the cast also checks that the object is of the expected
    // type.
    auto* proto = dynamic_cast<Proto3rd*>(link.Object(ENUM_PROTOCOINTERFER_3RD));
    ASSERT_NE(nullptr, proto);
    ASSERT_TRUE(link.StartThirdProtocol());
    const struct {
        const char* name;
        QTimer* timer;
        int ms;
    } kTimers[] = {{"link poll", proto->LinkStateTimerForTest(), 1000},
                   {"unlock", proto->UnlockTimerForTest(), 5000},
                   {"send", proto->SendTimerForTest(), 200}};
    for (const auto& t : kTimers) {
        ASSERT_NE(nullptr, t.timer) << t.name;
        EXPECT_TRUE(t.timer->isActive()) << t.name;
        EXPECT_EQ(t.ms, t.timer->interval()) << t.name;
    }
    // Start-up makes no watchdog; the first heartbeat does, so one has to be sent before its
    // period can be read.
    proto->slot_ReceivePackHandle(request(0x13001004, 1, {0}).bytes());
    ASSERT_NE(nullptr, Proto3rd::m_pHeatBeat);
    EXPECT_TRUE(Proto3rd::m_pHeatBeat->isActive());
    // With sixteen silent ticks needed, a PC that goes quiet keeps the panel for about 16 to 17
    // seconds.
    EXPECT_EQ(1000, Proto3rd::m_pHeatBeat->interval());
    proto->ResetTimer(); // the sender's first hold
    EXPECT_EQ(100, proto->SendTimerForTest()->interval());
}

} // namespace
