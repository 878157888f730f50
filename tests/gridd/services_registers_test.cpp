// The command and feature registers through the real receive path: which accesses the row check refuses, what a
// feature read answers, which change message a feature write queues, and what the writes that act at once store.
// The change handlers are replaced by a recorder; the factory reset itself is in services_defaults_test.cpp.

#include "changekeys.h"
#include "data_common.h"
#include "griddharness.h"
#include "mcuprocessthread.h"

#include <cstring>
#include <ostream>
#include <string>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

struct Queued {
    int32_t key;
    Bytes payload;
    bool operator==(const Queued& o) const { return key == o.key && payload == o.payload; }
};

std::ostream& operator<<(std::ostream& os, const Queued& q)
{
    os << "key " << q.key << " [";
    for (uint8_t b : q.payload)
        os << ' ' << std::hex << int(b) << std::dec;
    return os << " ]";
}

template <class Record>
Bytes bytesOf(const Record& r)
{
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// Enable on, eye order 50, side by side, right-eye starts 960 and 540, launcher state 7, delay 0x030201.
const Bytes k3D = hexBytes("A8 32 28 C0 03 1C 02 07 01 02 03");

class FeatureRegisters : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(kPowerUpReady);
        std::memcpy(&global()->_3DPara, k3D.data(), k3D.size());
        global()->_3DParaOld = global()->_3DPara;
        OutputReSulution_T& out = Data_Screen::getInstance()->SolutionParaReg.OutputRes;
        out.OutResHor = 1920;
        out.OutResVer = 1080;
        out.OutResFrame = 5994;
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* block) {
            m_queued.push_back(Queued {block->m_key, Bytes(block->getData(), block->getData() + block->getDataLen())});
            m_uiids.push_back(block->ipcHeader.uiid);
        });
    }
    void TearDown() override
    {
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    static Data_Global* global() { return Data_Global::getInstance(); }

    std::vector<Queued> queued()
    {
        runChanges();
        std::vector<Queued> out;
        out.swap(m_queued);
        return out;
    }


    // The answer to a request of PC software: a write is shown to the panel first.
    Answer answer(const Bytes& frame)
    {
        clearSent();
        deliver(ipcMessage(kPcTask, frame));
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.uiid == kPcTask)
                return {f.ack, f.data};
        return {0xFF, {}};
    }

    std::vector<Queued> m_queued;
    std::vector<uint32_t> m_uiids;
};

struct AccessCase {
    const char* name;
    uint8_t code;        // 0 read, 1 write, other values as sent
    uint32_t reg;
    Bytes data;          // written bytes
    uint16_t readLength; // for reads
    uint8_t ack;
    Bytes answer;        // read data
    std::vector<Queued> expected;
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class StaticTableAccess : public FeatureRegisters, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(StaticTableAccess, AnswerAndQueuedChange)
{
    const AccessCase& c = GetParam();
    const Answer a = answer(c.code == 0 ? readFrame(1, c.reg, c.readLength) : requestFrame(2, c.code, c.reg, c.data));
    EXPECT_EQ(c.ack, a.ack);
    EXPECT_EQ(c.answer, a.data);
    EXPECT_EQ(c.expected, queued());
    // The messages of these registers are made inside the daemon: a zeroed envelope.
    for (uint32_t uiid : m_uiids)
        EXPECT_EQ(0u, uiid);
    EXPECT_EQ(k3D, bytesOf(global()->_3DPara)) << "applied only by the worker";
}

Bytes with3D(size_t at, const Bytes& bytes)
{
    Bytes b = k3D;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Registers, StaticTableAccess,
    ::testing::Values(
        // Command space: one register, 1 to 512 bytes, read or write.
        AccessCase {"CommandReadHasNoData", 0, 0x01000002, {}, 1, 0, {}, {}},
        AccessCase {"CommandOtherRegisterRefused", 1, 0x01000000, {1}, 0, 4, {}, {}},
        AccessCase {"CommandRegisterAboveRefused", 1, 0x01000003, {1}, 0, 4, {}, {}},
        AccessCase {"CommandWriteOf513Refused", 1, 0x01000002, Bytes(513, 1), 0, 4, {}, {}},
        AccessCase {"CommandReadOfNothingRefused", 0, 0x01000002, {}, 0, 4, {}, {}},
        AccessCase {"CommandCode2Refused", 2, 0x01000002, {1}, 0, 4, {}, {}},
        // Feature space: every register reaches the one row, 1 to 1024 bytes.
        AccessCase {"EnableRead", 0, 0x02000039, {}, 1, 0, {0xA8}, {}},
        AccessCase {"EnableReadLongerHasZerosAfterIt", 0, 0x02000039, {}, 3, 0, {0xA8, 0, 0}, {}},
        AccessCase {"EyeOrderRead", 0, 0x02000041, {}, 1, 0, {0x32}, {}},
        AccessCase {"VideoTypeRead", 0, 0x02000042, {}, 1, 0, {0x28}, {}},
        AccessCase {"LeftRightStartRead", 0, 0x02000089, {}, 2, 0, {0xC0, 0x03}, {}},
        AccessCase {"UpDownStartRead", 0, 0x0200008B, {}, 2, 0, {0x1C, 0x02}, {}},
        AccessCase {"BothStartsAreNoRead", 0, 0x02000089, {}, 4, 0, {0, 0, 0, 0}, {}},
        AccessCase {"HalfAStartIsNoRead", 0, 0x0200008B, {}, 1, 0, {0}, {}},
        AccessCase {"UnservedReadIsZeros", 0, 0x02000040, {}, 1, 0, {0}, {}},
        AccessCase {"LauncherIsNotRead", 0, 0x02002001, {}, 1, 0, {0}, {}},
        AccessCase {"FeatureReadOf1024", 0, 0x02000100, {}, 1024, 0, Bytes(1024, 0), {}},
        AccessCase {"FeatureReadOf1025Refused", 0, 0x02000039, {}, 1025, 4, {}, {}},
        AccessCase {"FeatureCode2Refused", 2, 0x02000039, {1}, 0, 4, {}, {}},
        AccessCase {"EnableWrite", 1, 0x02000039, {0x28}, 0, 0, {}, {{24, with3D(0, {0x28})}}},
        AccessCase {"EyeOrderWrite", 1, 0x02000041, {100}, 0, 0, {}, {{24, with3D(1, {100})}}},
        AccessCase {"VideoTypeWrite", 1, 0x02000042, {8}, 0, 0, {}, {{24, with3D(2, {8})}}},
        AccessCase {"LeftRightStartWrite", 1, 0x02000089, {0x00, 0x01}, 0, 0, {}, {{24, with3D(3, {0x00, 0x01})}}},
        AccessCase {"BothStartsWrite", 1, 0x02000089, {0x00, 0x01, 0x00, 0x02}, 0, 0, {},
                    {{24, with3D(3, {0x00, 0x01, 0x00, 0x02})}}},
        AccessCase {"UpDownStartWrite", 1, 0x0200008B, {0x10, 0x02}, 0, 0, {}, {{24, with3D(5, {0x10, 0x02})}}},
        AccessCase {"OneByteOfAStartChangesNothing", 1, 0x02000089, {0x05}, 0, 0, {}, {}},
        AccessCase {"EnableWriteOfTwoChangesNothing", 1, 0x02000039, {0xA8, 0}, 0, 0, {}, {}},
        AccessCase {"UnservedWriteChangesNothing", 1, 0x02000040, {1}, 0, 0, {}, {}},
        // Width 10 (no screen) and height 2000: 128 x 2000 at the current frame rate 59.94 Hz.
        AccessCase {"ScreenSizeWrite", 1, 0x020001EC, {10, 0, 0xD0, 0x07}, 0, 0, {},
                    {{12, hexBytes("00 00 00 00 00 80 00 D0 07 6A 17")}}},
        AccessCase {"ScreenSizeAsItIsQueuesNothing", 1, 0x020001EC, {0x80, 0x07, 0x38, 0x04}, 0, 0, {}, {}}),
    [](const ::testing::TestParamInfo<AccessCase>& i) { return std::string(i.param.name); });

TEST_F(FeatureRegisters, TheScreenSizeIsStoredWithItsCorrections)
{
    ASSERT_EQ(0, answer(requestFrame(1, 1, 0x020001EC, {10, 0, 0xD0, 0x07})).ack);
    EXPECT_EQ(hexBytes("80 00 00 00 D0 07 00 00"), flash(0xC20000, 8));

    // The current size, above 15 on both sides: not even stored.
    writeFlash(0xC20000, Bytes(8, 0xEE));
    ASSERT_EQ(0, answer(requestFrame(1, 1, 0x020001EC, {0x80, 0x07, 0x38, 0x04})).ack);
    EXPECT_EQ(Bytes(8, 0xEE), flash(0xC20000, 8));
    queued();

    // What the corrections make of it equals the output: stored, and queued only while a preview change is pending.
    Data_Screen* screen = Data_Screen::getInstance();
    screen->SolutionParaReg.OutputRes.OutResHor = 128;
    screen->SolutionParaReg.OutputRes.OutResVer = 128;
    ASSERT_EQ(0, answer(requestFrame(1, 1, 0x020001EC, {2, 0, 3, 0})).ack);
    EXPECT_EQ(hexBytes("80 00 00 00 80 00 00 00"), flash(0xC20000, 8));
    EXPECT_TRUE(queued().empty());
    screen->pvw_output_change_flg = 1;
    ASSERT_EQ(0, answer(requestFrame(1, 1, 0x020001EC, {2, 0, 3, 0})).ack);
    EXPECT_EQ((std::vector<Queued> {{12, hexBytes("00 00 00 00 00 80 00 80 00 6A 17")}}), queued());
}

TEST_F(FeatureRegisters, TheDeviceModeIsStoredAtOnce)
{
    ASSERT_EQ(0, answer(requestFrame(1, 1, 0x020001DF, {5})).ack);
    EXPECT_EQ(5, global()->device_mode);
    EXPECT_EQ(Bytes {5}, flash(0xA3B1DF, 1));
    EXPECT_TRUE(queued().empty());
}

struct LauncherCase {
    const char* name;
    uint32_t sender;
    uint8_t code; // a short feature frame with data is a write whatever its code
    uint32_t reg;
    Bytes data;
    Bytes stored; // the 3D record afterwards
};

void PrintTo(const LauncherCase& c, std::ostream* os) { *os << c.name; }

class LauncherWrite : public FeatureRegisters, public ::testing::WithParamInterface<LauncherCase> {};

TEST_P(LauncherWrite, IsStoredAtOnceAndShownToThePanelWhenOthersSetIt)
{
    const LauncherCase& c = GetParam();
    clearSent();
    deliver(ipcMessage(c.sender, requestFrame(1, c.code, c.reg, c.data)));
    EXPECT_EQ(c.stored, bytesOf(global()->_3DPara));
    EXPECT_EQ(c.stored, bytesOf(global()->_3DParaOld));
    EXPECT_EQ(c.stored, flash(0x2400, 11));
    EXPECT_EQ(c.stored, flash(0xF550, 11));
    EXPECT_TRUE(queued().empty());
    // What another party set reaches the panel as a report before the answer; the panel's own write does not.
    const std::vector<SentFrame> frames = decodeFrames(sent());
    ASSERT_FALSE(frames.empty());
    if (c.sender == kFpxTask) {
        for (const SentFrame& f : frames)
            EXPECT_FALSE(f.uiid == kFpxTask && f.data == c.data) << "register " << std::hex << f.reg;
    } else {
        EXPECT_EQ(kFpxTask, frames[0].uiid);
        EXPECT_EQ(c.reg, frames[0].reg);
        EXPECT_EQ(0, frames[0].code);
        EXPECT_EQ(c.data, frames[0].data);
        ASSERT_GE(frames.size(), 2u);
        EXPECT_EQ(kPcTask, frames[1].uiid) << "then the answer";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, LauncherWrite,
    ::testing::Values(
        LauncherCase {"StateFromThePanel", kFpxTask, 1, 0x02000001, {0x09}, with3D(7, {0x09})},
        LauncherCase {"StateFromPcSoftware", kPcTask, 1, 0x02000001, {0x09}, with3D(7, {0x09})},
        LauncherCase {"DelayFromPcSoftware", kPcTask, 1, 0x02000002, {0xF8, 0x59, 0x0D},
                      with3D(8, {0xF8, 0x59, 0x0D})},
        LauncherCase {"StateSentAsAReadWithData", kPcTask, 0, 0x02000001, {0x09}, with3D(7, {0x09})}),
    [](const ::testing::TestParamInfo<LauncherCase>& i) { return std::string(i.param.name); });

TEST_F(FeatureRegisters, A3DWriteFromPcSoftwareIsShownToThePanelAndQueued)
{
    clearSent();
    deliver(ipcMessage(kPcTask, requestFrame(1, 1, 0x02000039, {0x28})));
    const std::vector<SentFrame> frames = decodeFrames(sent());
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(kFpxTask, frames[0].uiid);
    EXPECT_EQ(0x02000039u, frames[0].reg);
    EXPECT_EQ(Bytes {0x28}, frames[0].data);
    EXPECT_EQ((std::vector<Queued> {{24, with3D(0, {0x28})}}), queued());
}

} // namespace
