/*
 * Hands the link IPC messages with deliver() and compares what it sends, as collected by sent(),
 * with the answers, copies and refusals expected. An accepted request is answered to its sender
 * first; then the raw request may go on to the panel and to the further applications that talked
 * before, so several tests let those talk first and clear the collected messages before the
 * request that matters. Parameterised tests cover which senders stay known and what one failed
 * copy does to the others. The last tests call the Tprocess_ctl senders directly and check their
 * frames.
 */
#include "data_common.h"
#include "griddharness.h"
#include "mcukrxthread.h"
#include "mcuprocessthread.h"
#include "qipc.h"
#include "registermap.h"
#include "tprocess_ctl.h"

#include <algorithm>
#include <cstring>
#include <ostream>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {


class MessageLink : public GriddHarness {
protected:
    // The link stays silent in the early power-up states, so without the ready state the tests
    // below would see no answers. The byte pattern lets an expected answer be worked out from the
    // offset alone: offset 0x12 of the record holds 52, offset 0x13 holds 53.
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(kPowerUpReady);
        // A recognisable mosaic record: byte i holds 0x40 + i.
        for (size_t i = 0; i < sizeof(_InputMosaicPara_t); ++i)
            reinterpret_cast<uint8_t*>(&Data_Global::getInstance()->MosaicPara)[i] = static_cast<uint8_t>(0x40 + i);
    }

    // The frame of a sent message decoded into its fields.
    static ThirdProtoVNTCMsg decodeAnswer(const SentMessage& m)
    {
        // The data is cut out by position: 18 bytes of header fields stand before it and 2 bytes
        // of check value behind it, so the frame must have at least 20 bytes. The header result is
        // checked with EXPECT because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        ThirdProtoVNTCMsg msg;
        int length = static_cast<int>(m.payload.size());
        EXPECT_EQ(0, msg.DecodeHeader(m.payload.data(), length));
        msg.m_data.assign(m.payload.begin() + 18, m.payload.end() - 2);
        return msg;
    }
};

TEST_F(MessageLink, PcReadIsAnsweredThenCopiedToThePanel)
{
    const Bytes readLen2 = readFrame(7, zorv::reg::kInputMosaicReport + 0x12, 2); // asks for 2 bytes, carries none
    deliver(ipcMessage(kPcTask, readLen2));
    const std::vector<SentMessage> out = sent();
    ASSERT_EQ(2u, out.size());

    // The answer goes to the relay and names the PC; it carries StartX of region 0, low byte first.
    EXPECT_EQ(kRelayTask, out[0].task);
    EXPECT_EQ(kPcTask, out[0].envelope.uiid);
    EXPECT_EQ(28u, out[0].envelope.largeLabel);
    EXPECT_EQ(out[0].payload.size(), out[0].envelope.payloadLength);
    // The check value is 0x5555 plus the bytes from the ack on: 07+12+06+13+02+52+53 is 0xD9,
    // which gives 0x562E, sent as 2E 56. The length field holds 2, the number of bytes asked for.
    EXPECT_EQ(hexBytes("AA 55 00 07 00 00 00 00 00 00 00 00 12 00 06 13 02 00 52 53 2E 56"), out[0].payload);

    // Then the raw request, exactly as received, to the panel.
    EXPECT_EQ(kRelayTask, out[1].task);
    EXPECT_EQ(kFpxTask, out[1].envelope.uiid);
    EXPECT_EQ(readLen2, out[1].payload);

    // The PC is remembered; a later request of the panel is not copied to it (only 0x120000/0x140000 get copies).
    EXPECT_EQ((std::vector<uint32_t> {kFpxTask, kPcTask}), m_link->KnownApplications());
    // Without clearing, the answer and the copy of the PC's request would still be counted below.
    clearSent();
    deliver(ipcMessage(kFpxTask, readLen2));
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(kFpxTask, sent()[0].envelope.uiid);
}

TEST_F(MessageLink, CopiesGoToTheFurtherApplicationsButNotToTheSender)
{
    const Bytes read = requestFrame(1, 0, 0x13070000, {});
    // Both applications have to talk once before they can receive copies; what these two requests
    // cause is cleared again before the PC asks.
    deliver(ipcMessage(0x120000, read));
    deliver(ipcMessage(0x140000, read));
    clearSent();
    deliver(ipcMessage(kPcTask, read));
    std::vector<uint32_t> receivers;
    for (const SentMessage& m : sent())
        receivers.push_back(m.envelope.uiid);
    // The order counts as well: the answer to the requester comes first, then the panel, then the
    // further applications.
    EXPECT_EQ((std::vector<uint32_t> {kPcTask, kFpxTask, 0x120000, 0x140000}), receivers);

    clearSent();
    deliver(ipcMessage(0x120000, read)); // its own request is not copied back to it
    receivers.clear();
    for (const SentMessage& m : sent())
        receivers.push_back(m.envelope.uiid);
    // Now 0x120000 appears once, for its answer. The PC is known by this time too, but knowing a
    // sender is not enough to send it copies.
    EXPECT_EQ((std::vector<uint32_t> {0x120000, kFpxTask, 0x140000}), receivers);
}

TEST_F(MessageLink, PictureControlWritesAreAnsweredButNotCopied)
{
    deliver(ipcMessage(kPcTask, requestFrame(3, 1, 0x13411000, {1, 0})));
    deliver(ipcMessage(kPcTask, requestFrame(4, 1, 0x13400000, {0})));
    // Both answered; the panel hears only that PC software is there, never the requests themselves.
    int answers = 0;
    for (const SentMessage& m : sent()) {
        ASSERT_GE(m.payload.size(), 2u);
        // The first byte tells the two directions apart: a request starts with 55 AA, an answer or
        // report with AA 55. A copied request would therefore show up here as 0x55.
        EXPECT_EQ(0xAA, m.payload[0]) << "a request was copied";
        if (m.envelope.uiid == kPcTask)
            ++answers;
        else
            EXPECT_EQ(zorv::reg::kHeartbeatReport, decodeAnswer(m).m_uiRegisterUnitAddress);
    }
    // The count keeps the test from passing when nothing was sent at all and the loop had nothing
    // to look at.
    EXPECT_EQ(2, answers);
}

TEST_F(MessageLink, WrongCheckValueGetsAck2NoDispatchAndIsStillCopied)
{
    // The outcome must be the same for both destination addresses, so a damaged frame is refused
    // before the destination can make a difference.
    for (uint8_t destination : {uint8_t(0), uint8_t(5)}) {
        clearSent();
        Bytes bad = requestFrame(9, 1, zorv::reg::kInputMosaicReport, {0x11, 0x22}, destination);
        // Flips one bit in the high byte of the check value. The fields and the data stay intact,
        // so the refusal can come from the check alone.
        bad.back() ^= 0x01;
        deliver(ipcMessage(kPcTask, bad));
        // A write that passed the check could leave a change waiting for the worker; none may be
        // queued from a damaged one.
        EXPECT_EQ(0u, McuIProcessThread::instance()->PendingCount()) << "destination " << int(destination);
        const std::vector<SentMessage> out = sent();
        ASSERT_EQ(2u, out.size());
        EXPECT_EQ(JSHL_CRCERR_Request, decodeAnswer(out[0]).m_ucAck);
        // The refusal is told twice, in the ack of the frame and in the result field of the
        // envelope around it.
        EXPECT_EQ(2u, out[0].envelope.result);
        // The copy still carries the wrong check value: the link forwards the received bytes and
        // does not build the frame anew.
        EXPECT_EQ(bad, out[1].payload);
    }
}

TEST_F(MessageLink, OtherDeviceTypeIsAnsweredWithoutDispatch)
{
    // The last argument is the device type, 1 here instead of the default. The check value is
    // correct, so this is not the refusal tested above.
    deliver(ipcMessage(kPcTask, requestFrame(5, 1, zorv::reg::kInputMosaicReport, {0x11}, 0, 1)));
    EXPECT_EQ(0u, McuIProcessThread::instance()->PendingCount());
    ASSERT_FALSE(sent().empty());
    const ThirdProtoVNTCMsg answer = decodeAnswer(sent()[0]);
    // The sender gets a plain OK although its write was not queued, and the answer repeats the
    // device type it asked for.
    EXPECT_EQ(JSHL_OK, answer.m_ucAck);
    EXPECT_EQ(1, answer.m_ucDeviceType);
}

TEST_F(MessageLink, NothingIsAnsweredBeforeThePowerUpPassesState2)
{
    const Bytes read = ipcMessage(kPcTask, requestFrame(1, 0, zorv::reg::kInputMosaicReport, {}));
    // State 2 is the last silent one and state 3 the first that answers, so the two sides of the
    // limit are both tried.
    for (uint8_t state : {uint8_t(0), uint8_t(2)}) {
        setPowerUpState(state);
        deliver(read);
        EXPECT_TRUE(sent().empty()) << "state " << int(state);
    }
    setPowerUpState(3);
    deliver(read);
    // Exactly one answer and one copy: the requests delivered in the earlier states were dropped
    // and not kept for later.
    EXPECT_EQ(2u, sent().size());
}

TEST_F(MessageLink, ShortOversizedAndForeignMessagesAreDropped)
{
    Bytes request = requestFrame(1, 0, zorv::reg::kInputMosaicReport, {});
    // A request without data has 20 bytes, 18 of header and 2 of check value, so one byte less is
    // just below the smallest frame.
    request.pop_back(); // 19 bytes
    deliver(ipcMessage(kPcTask, request));
    EXPECT_TRUE(sent().empty());

    // A request longer than a send buffer can hold is refused, not forwarded.
    Bytes huge = requestFrame(1, 1, zorv::reg::kInputMosaicReport, Bytes(65530, 0));
    // With 20 bytes of frame around the data the request has 65550 bytes. The data length of 65530
    // still fits the 16-bit length field, so the size of the whole is what gets it refused.
    ASSERT_GT(huge.size(), 65536u);
    deliver(ipcMessage(kPcTask, huge));
    EXPECT_TRUE(sent().empty());

    // "data interrupt": logged only
    deliver(ipcMessage(kPcTask, requestFrame(1, 0, zorv::reg::kInputMosaicReport, {}), 28, 3));
    // The frame itself is a valid read, as in the line above; just the labels of the envelope
    // differ, so it is they that keep the link from answering.
    deliver(ipcMessage(kPcTask, requestFrame(1, 0, zorv::reg::kInputMosaicReport, {}), 29, 0)); // released unread
    EXPECT_TRUE(sent().empty());
}

// Which senders the link remembers when more talk to it than it has places for. PC programs 0x0B0000 + i talk
// first; some of them may have left since.
struct KnownCase {
    const char* name;
    // The programs talk in rising order, so the last one is 0x0B0000 + pcs - 1.
    uint32_t pcs;
    bool pcsStayConnected;
    std::vector<uint32_t> later; // senders that talk after the PC programs
    size_t size;                 // places taken then
    // This list and the next are samples around the limits; the total is checked through size.
    std::vector<uint32_t> remembered;
    std::vector<uint32_t> forgotten;
};

// gtest uses this to show the parameter by its name; otherwise it would print the raw bytes of the
// struct.
void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.name; }

class KnownSenders : public MessageLink, public ::testing::WithParamInterface<KnownCase> {};

TEST_P(KnownSenders, PlacesGoToConnectedSendersAndTheCopyReceivers)
{
    const KnownCase& c = GetParam();
    std::vector<uint32_t> asked;
    // Stands in for the question whether a task is still connected. It notes each task asked
    // about, and when the PC programs have left it denies the whole range 0x0B0000 to 0x0BFFFF,
    // while other senders such as 0x0C0001 count as connected.
    m_link->SetConnectedCheckForTest([&](uint32_t task) {
        asked.push_back(task);
        return c.pcsStayConnected || (task & 0xFFFF0000) != 0x0B0000;
    });
    const Bytes read = requestFrame(1, 0, 0x13070000, {});
    for (uint32_t i = 0; i < c.pcs; ++i)
        deliver(ipcMessage(0x0B0000 + i, read));
    for (uint32_t task : c.later)
        deliver(ipcMessage(task, read));

    const std::vector<uint32_t> known = m_link->KnownApplications();
    EXPECT_EQ(c.size, known.size());
    EXPECT_LE(known.size(), McuKRXThread::kMaxKnownApplications);
    // The panel sends nothing in these cases and still has the first place.
    EXPECT_EQ(kFpxTask, known.front());
    const auto has = [&known](uint32_t task) { return std::find(known.begin(), known.end(), task) != known.end(); };
    for (uint32_t task : c.remembered)
        EXPECT_TRUE(has(task)) << std::hex << task;
    for (uint32_t task : c.forgotten)
        EXPECT_FALSE(has(task)) << std::hex << task;
    for (uint32_t task : asked)
        EXPECT_FALSE(McuKRXThread::IsCopyReceiver(task)) << "a copy receiver is never in question: " << std::hex
                                                          << task;
}

// The panel and 29 PC programs (0x0B0000 to 0x0B001C) take 30 places; two more are kept for
// 0x120000 and 0x140000. When the 30th program, 0x0B001D, talks and the others have left, their
// places are freed: the panel, 0x0B001D, 0x0B001E and the two later senders make 5. When the
// programs stay connected, the 30th and later ones are not remembered, and the two copy receivers
// bring the total to 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnownSenders,
    ::testing::Values(
        KnownCase {"PcsThatLeftMakeRoom", 31, false, {0x120000, 0x0C0001}, 5,
                   {0x0B001D, 0x0B001E, 0x120000, 0x0C0001}, {0x0B0000, 0x0B001C}},
        KnownCase {"ConnectedPcsKeepTheirPlacesAndTheCopyReceiversGetTheirs", 40, true, {0x120000, 0x140000}, 32,
                   {0x0B0000, 0x0B001C, 0x120000, 0x140000}, {0x0B001D, 0x0B0027}},
        KnownCase {"TheBoundHolds", 3 * 32, true, {}, 30, {0x0B0000, 0x0B001C}, {0x0B001D, 0x0B005F}}),
    [](const ::testing::TestParamInfo<KnownCase>& info) { return std::string(info.param.name); });

// The receivers of the copies of one request, in order.
std::vector<uint32_t> copiesOf(const std::vector<SentMessage>& sent, uint32_t requester)
{
    // Whatever names a receiver other than the requester counts as a copy, so the answer drops out
    // and the order of sending is kept.
    std::vector<uint32_t> out;
    for (const SentMessage& m : sent)
        if (m.envelope.uiid != requester)
            out.push_back(m.envelope.uiid);
    return out;
}

TEST_F(MessageLink, ShortLivedPcsLeaveRoomForTheFurtherApplications)
{
    // The 31 programs count as gone as soon as the link asks about them, so their places can be
    // taken again.
    m_link->SetConnectedCheckForTest([](uint32_t task) { return task == kPcTask || task == 0x120000; });
    const Bytes read = requestFrame(1, 0, 0x13070000, {});
    for (uint32_t i = 0; i < 31; ++i)
        deliver(ipcMessage(0x0B0000 + i, read)); // each one request, then gone
    deliver(ipcMessage(0x120000, read));
    clearSent();
    deliver(ipcMessage(kPcTask, read));
    // Being remembered is not the goal in itself: this checks that 0x120000 really receives its
    // copy after the rush of short-lived senders.
    EXPECT_EQ((std::vector<uint32_t> {kFpxTask, 0x120000}), copiesOf(sent(), kPcTask));
}

struct CopyFailureCase {
    const char* name;
    uint32_t failing; // the receiver whose copy cannot be sent
    // The receivers still served, in the order of sending.
    std::vector<uint32_t> copied;
};

void PrintTo(const CopyFailureCase& c, std::ostream* os) { *os << c.name; }

class CopyFailure : public MessageLink, public ::testing::WithParamInterface<CopyFailureCase> {};

TEST_P(CopyFailure, TheOtherReceiversStillGetTheirCopies)
{
    const Bytes read = requestFrame(1, 0, 0x13070000, {});
    deliver(ipcMessage(0x120000, read));
    deliver(ipcMessage(0x140000, read));
    std::vector<uint32_t> copied;
    // Set after the two applications have talked, so their own requests do not end up in copied.
    McuKRXThread::SetSendHookForTest([&](uint32_t, const uint8_t* bytes, size_t) {
        // The first argument of the hook is no help in telling receivers apart, as messages go to
        // the relay; the final receiver stands in the envelope at the start of the bytes.
        const uint32_t uiid = zorv::decodeIpcHeader(bytes).uiid;
        if (uiid == GetParam().failing)
            return ZORV_QIPC_SEND_NO_RECEIVER;
        if (uiid != kPcTask)
            copied.push_back(uiid);
        return ZORV_QIPC_SEND_OK;
    });
    deliver(ipcMessage(kPcTask, read));
    EXPECT_EQ(GetParam().copied, copied);
}

// The failing receiver is the first, the middle and the last in turn. A loop that gave up at the
// first failure would leave the list empty in the Panel case and one entry short in the App120
// case.
INSTANTIATE_TEST_SUITE_P(
    Receivers, CopyFailure,
    ::testing::Values(CopyFailureCase {"Panel", kFpxTask, {0x120000, 0x140000}},
                      CopyFailureCase {"App120", 0x120000, {kFpxTask, 0x140000}},
                      CopyFailureCase {"App140", 0x140000, {kFpxTask, 0x120000}}),
    [](const ::testing::TestParamInfo<CopyFailureCase>& info) { return std::string(info.param.name); });

struct ReportCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it must not capture anything.
    void (*send)();
    uint32_t receiver;
    const char* frame;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class Reports : public GriddHarness, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(Reports, FramesAreByteExact)
{
    GetParam().send();
    const std::vector<SentMessage> out = sent();
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(kRelayTask, out[0].task);
    EXPECT_EQ(GetParam().receiver, out[0].envelope.uiid);
    EXPECT_EQ(28u, out[0].envelope.largeLabel);
    EXPECT_EQ(0u, out[0].envelope.smallLabel);
    EXPECT_EQ(0u, out[0].envelope.labelCount);
    EXPECT_EQ(0u, out[0].envelope.size);
    EXPECT_EQ(hexBytes(GetParam().frame), out[0].payload);
}

INSTANTIATE_TEST_SUITE_P(
    Senders, Reports,
    ::testing::Values(
        ReportCase {"Genlock", [] { Tprocess_ctl::SendGenlockNotify(2); }, kFpxTask,
                    "AA 55 00 00 00 00 00 00 00 00 00 00 9D 00 00 13 01 00 02 08 56"},
        ReportCase {"Plinthd",
                    [] {
                        // Two 32-bit values, 0x10 and 0x20, low byte first; they must appear
                        // unchanged as the 8 data bytes of the frame.
                        const uint8_t p[8] = {0x10, 0, 0, 0, 0x20, 0, 0, 0};
                        Tprocess_ctl::SendParaToPlinthd(0x020001F0, p, 8);
                    },
                    0x0A4200,
                    "AA 55 00 00 00 FE 00 00 00 00 00 00 F0 01 00 02 08 00 10 00 00 00 20 00 00 00 7E 57"},
        ReportCase {"EmptySysMode", [] { Tprocess_ctl::SendSysModeChangedNotify(nullptr, 0); }, kFpxTask,
                    "AA 55 00 00 00 00 00 00 00 00 00 00 2C 00 00 13 00 00 94 55"},
        ReportCase {"EmptySelfTest", [] { Tprocess_ctl::SendSelfTestNotify(""); }, kFpxTask,
                    "AA 55 00 00 00 00 00 00 00 00 00 00 00 00 80 13 00 00 E8 55"},
        ReportCase {"OutputResolution",
                    [] {
                        OutputReSulution_T r {};
                        // These three are set to values that would be noticed, yet the frame has
                        // just 6 data bytes: 1920, 1080 and 6000 as 80 07, 38 04 and 70 17.
                        r.ResType = 9;
                        r.ResSizeNum = 8;
                        r.ResFrameNum = 7;
                        r.OutResHor = 1920;
                        r.OutResVer = 1080;
                        r.OutResFrame = 6000;
                        Tprocess_ctl::SendOutRNotify(r);
                    },
                    kFpxTask, "AA 55 00 00 00 00 00 00 00 00 00 00 03 00 04 13 06 00 80 07 38 04 70 17 BF 56"}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// Checks that the numbers passed to a sender end up in the register address. Image quality 7 with
// its 20-byte record, for example, goes to 0x1305008C, which is 7 * 20 = 140 bytes past
// 0x13050000.
TEST_F(GriddHarness, ReportRegistersFollowTheirNumbers)
{
    struct Case {
        void (*send)();
        uint32_t reg;
        uint16_t length;
    };
    const Case cases[] = {
        {[] { Tprocess_ctl::SendWinCorpNotify(2, 3, SourcePara_T {}); }, 0x1302414C, 16},
        {[] { Tprocess_ctl::SendLayerNotify(2, WinVal_T {}); }, 0x13020070, 48},
        {[] { Tprocess_ctl::SendInputSourceNotify(EN_INPUT_H, ISfromFPGA_T {}); }, 0x130100E1, 32},
        {[] { Tprocess_ctl::SendImageQulityNotify(7, ImageQuality_T {}); }, 0x1305008C, 20},
        {[] { Tprocess_ctl::SendMvrRNotify(MvrReSulution_T {}); }, 0x13041401, 6},
        {[] { Tprocess_ctl::SendInputMosaicNotify(_InputMosaicPara_t {}); }, 0x13060000, 48},
        {[] { Tprocess_ctl::SendScreenNotify(ScreenPara_T {}); }, 0x13030000, 28},
    };
    for (const Case& c : cases) {
        clearSent();
        c.send();
        ASSERT_EQ(1u, sent().size());
        const Bytes frame = sent()[0].payload;
        // Bytes 12 to 15 hold the register, low byte first: 4C 41 02 13 is 0x1302414C. The top
        // byte is cast before the shift because a uint8_t is promoted to a signed int.
        const uint32_t reg = frame[12] | frame[13] << 8 | frame[14] << 16 | static_cast<uint32_t>(frame[15]) << 24;
        EXPECT_EQ(c.reg, reg);
        EXPECT_EQ(c.length, frame[16] | frame[17] << 8) << std::hex << c.reg;
        // The 20 bytes are 18 of header and 2 of check value, so a 16-byte record makes a frame of
        // 36.
        EXPECT_EQ(20u + c.length, frame.size());
    }
}

} // namespace
