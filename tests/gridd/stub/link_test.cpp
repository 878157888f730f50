#include "data_common.h"
#include "griddharness.h"
#include "mcukrxthread.h"
#include "mcuprocessthread.h"
#include "registermap.h"
#include "tprocess_ctl.h"

#include <cstring>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {


class MessageLink : public GriddHarness {
protected:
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
    EXPECT_EQ(hexBytes("AA 55 00 07 00 00 00 00 00 00 00 00 12 00 06 13 02 00 52 53 2E 56"), out[0].payload);

    // Then the raw request, exactly as received, to the panel.
    EXPECT_EQ(kRelayTask, out[1].task);
    EXPECT_EQ(kFpxTask, out[1].envelope.uiid);
    EXPECT_EQ(readLen2, out[1].payload);

    // The PC is remembered; a later request of the panel is not copied to it (only 0x120000/0x140000 get copies).
    EXPECT_EQ((std::vector<uint32_t> {kFpxTask, kPcTask}), m_link->KnownApplications());
    clearSent();
    deliver(ipcMessage(kFpxTask, readLen2));
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(kFpxTask, sent()[0].envelope.uiid);
}

TEST_F(MessageLink, CopiesGoToTheFurtherApplicationsButNotToTheSender)
{
    const Bytes read = requestFrame(1, 0, 0x13070000, {});
    deliver(ipcMessage(0x120000, read));
    deliver(ipcMessage(0x140000, read));
    clearSent();
    deliver(ipcMessage(kPcTask, read));
    std::vector<uint32_t> receivers;
    for (const SentMessage& m : sent())
        receivers.push_back(m.envelope.uiid);
    EXPECT_EQ((std::vector<uint32_t> {kPcTask, kFpxTask, 0x120000, 0x140000}), receivers);

    clearSent();
    deliver(ipcMessage(0x120000, read)); // its own request is not copied back to it
    receivers.clear();
    for (const SentMessage& m : sent())
        receivers.push_back(m.envelope.uiid);
    EXPECT_EQ((std::vector<uint32_t> {0x120000, kFpxTask, 0x140000}), receivers);
}

TEST_F(MessageLink, PictureControlWritesAreAnsweredButNotCopied)
{
    deliver(ipcMessage(kPcTask, requestFrame(3, 1, 0x13411000, {1, 0})));
    deliver(ipcMessage(kPcTask, requestFrame(4, 1, 0x13400000, {0})));
    const std::vector<SentMessage> out = sent();
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(kPcTask, out[0].envelope.uiid);
    EXPECT_EQ(kPcTask, out[1].envelope.uiid);
}

TEST_F(MessageLink, WrongCheckValueGetsAck2NoDispatchAndIsStillCopied)
{
    for (uint8_t destination : {uint8_t(0), uint8_t(5)}) {
        clearSent();
        Bytes bad = requestFrame(9, 1, zorv::reg::kInputMosaicReport, {0x11, 0x22}, destination);
        bad.back() ^= 0x01;
        deliver(ipcMessage(kPcTask, bad));
        EXPECT_EQ(0u, McuIProcessThread::instance()->PendingCount()) << "destination " << int(destination);
        const std::vector<SentMessage> out = sent();
        ASSERT_EQ(2u, out.size());
        EXPECT_EQ(JSHL_CRCERR_Request, decodeAnswer(out[0]).m_ucAck);
        EXPECT_EQ(2u, out[0].envelope.result);
        EXPECT_EQ(bad, out[1].payload);
    }
}

TEST_F(MessageLink, OtherDeviceTypeIsAnsweredWithoutDispatch)
{
    deliver(ipcMessage(kPcTask, requestFrame(5, 1, zorv::reg::kInputMosaicReport, {0x11}, 0, 1)));
    EXPECT_EQ(0u, McuIProcessThread::instance()->PendingCount());
    ASSERT_FALSE(sent().empty());
    const ThirdProtoVNTCMsg answer = decodeAnswer(sent()[0]);
    EXPECT_EQ(JSHL_OK, answer.m_ucAck);
    EXPECT_EQ(1, answer.m_ucDeviceType);
}

TEST_F(MessageLink, NothingIsAnsweredBeforeThePowerUpPassesState2)
{
    const Bytes read = ipcMessage(kPcTask, requestFrame(1, 0, zorv::reg::kInputMosaicReport, {}));
    for (uint8_t state : {uint8_t(0), uint8_t(2)}) {
        setPowerUpState(state);
        deliver(read);
        EXPECT_TRUE(sent().empty()) << "state " << int(state);
    }
    setPowerUpState(3);
    deliver(read);
    EXPECT_EQ(2u, sent().size());
}

TEST_F(MessageLink, ShortOversizedAndForeignMessagesAreDropped)
{
    Bytes request = requestFrame(1, 0, zorv::reg::kInputMosaicReport, {});
    request.pop_back(); // 19 bytes
    deliver(ipcMessage(kPcTask, request));
    EXPECT_TRUE(sent().empty());

    // A request longer than a send buffer can hold is refused, not forwarded.
    Bytes huge = requestFrame(1, 1, zorv::reg::kInputMosaicReport, Bytes(65530, 0));
    ASSERT_GT(huge.size(), 65536u);
    deliver(ipcMessage(kPcTask, huge));
    EXPECT_TRUE(sent().empty());

    // "data interrupt": logged only
    deliver(ipcMessage(kPcTask, requestFrame(1, 0, zorv::reg::kInputMosaicReport, {}), 28, 3));
    deliver(ipcMessage(kPcTask, requestFrame(1, 0, zorv::reg::kInputMosaicReport, {}), 29, 0)); // released unread
    EXPECT_TRUE(sent().empty());
}

TEST_F(MessageLink, KnownApplicationsAreBounded)
{
    const Bytes read = requestFrame(1, 0, 0x13070000, {});
    for (uint32_t i = 0; i < 3 * McuKRXThread::kMaxKnownApplications; ++i)
        deliver(ipcMessage(0x0B0000 + i, read));
    EXPECT_EQ(McuKRXThread::kMaxKnownApplications, m_link->KnownApplications().size());
}

TEST_F(MessageLink, FailedCopyStopsTheCopying)
{
    deliver(ipcMessage(0x120000, requestFrame(1, 0, 0x13070000, {})));
    int sends = 0;
    McuKRXThread::SetSendHookForTest([&sends](uint32_t, const uint8_t*, size_t) {
        ++sends;
        return sends == 2 ? -1 : 0; // the first copy (to the panel) fails
    });
    deliver(ipcMessage(kPcTask, requestFrame(1, 0, 0x13070000, {})));
    EXPECT_EQ(2, sends); // the answer, the failed copy; the copy to 0x120000 is not tried
}

struct ReportCase {
    const char* name;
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
        const uint32_t reg = frame[12] | frame[13] << 8 | frame[14] << 16 | static_cast<uint32_t>(frame[15]) << 24;
        EXPECT_EQ(c.reg, reg);
        EXPECT_EQ(c.length, frame[16] | frame[17] << 8) << std::hex << c.reg;
        EXPECT_EQ(20u + c.length, frame.size());
    }
}

} // namespace
