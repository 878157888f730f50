// Scene names through their registers and the change worker; and the other handlers of the scene table: the OSD
// record, the self-test request and the menu data.

#include "scenes_fixture.h"

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// Name writes go in through the receive path and are acknowledged at once, but reach flash only
// when runChanges() runs the queued changes, so each test counts those runs before it looks at a
// slot. Reads return either one scene's 256 name bytes or the status that sums up all ten. The
// OSD, self-test and menu tests skip the registers: they queue a change by its key and check the
// flash or the reports sent to the panel.
constexpr uint32_t kStatus = 0x13200000;
// Scene 2 is at 0x13203000. Valid scenes are 0 to 9; the refusal cases pass 10 to get the first
// register past them.
constexpr uint32_t nameReg(uint32_t scene) { return 0x13201000 + scene * 0x1000; }

class SceneNames : public ScenesFixture {
protected:
    // Asks for 32 bytes although the answer holds ten, one per scene; a request for exactly 10 is
    // refused.
    Bytes status() { return read(kStatus, 32).data; }
};

TEST_F(SceneNames, ARenameIsStoredInTheSlotAndReadBack)
{
    // The bytes count up from 'M' (77) and wrap, so byte 179 is zero: the whole-length comparisons
    // below would catch a copy that ended at a zero byte.
    const Bytes name = pattern(256, 1, 'M');
    // The low 12 bits of a name register are not used for a write.
    ASSERT_EQ(0, write(nameReg(2) + 0x10, name));
    EXPECT_EQ(Bytes(256, 0xFF), flash(slotAddr(2) + 512, 256)) << "stored by the change worker";
    ASSERT_EQ(1, runChanges());
    EXPECT_EQ(name, flash(slotAddr(2) + 512, 256));
    EXPECT_EQ(name, read(nameReg(2), 256).data);

    // An empty slot keeps its name through a save, not through a clear.
    command(0x13510102, {2});
    EXPECT_EQ(name, read(nameReg(2), 256).data);
    command(0x13510104, {0, 2});
    EXPECT_EQ(Bytes(256, 0), read(nameReg(2), 256).data);
}

TEST_F(SceneNames, TheStatusNamesTheScenesWhoseNameDoesNotStartWithZero)
{
    // Erased flash reads 0xFF, which would count as a name that does not start with zero, so the
    // first name byte of all ten slots is zeroed beforehand.
    for (uint32_t n = 0; n < 10; ++n)
        writeFlash(slotAddr(n) + 512, {0});
    ASSERT_EQ(0, write(nameReg(0), pattern(256, 1, 'A')));
    ASSERT_EQ(0, write(nameReg(9), pattern(256, 1, 'J')));
    Bytes zeroFirst = pattern(256, 1, 'x');
    zeroFirst[0] = 0;
    ASSERT_EQ(0, write(nameReg(3), zeroFirst));
    ASSERT_EQ(3, runChanges());
    EXPECT_EQ((Bytes {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}), status());
    EXPECT_EQ(zeroFirst, read(nameReg(3), 256).data) << "stored all the same";
}

struct NameCase {
    const char* name;
    uint8_t code;
    uint32_t reg;
    uint16_t length; // bytes asked for, or written
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SceneNameRefusals : public SceneNames, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SceneNameRefusals, AreAnsweredWith4AndChangeNothing)
{
    const NameCase& c = GetParam();
    // A read frame carries only the length it asks for, while the other codes carry that many
    // bytes of data, so one length field serves both kinds of case.
    const Bytes frame = c.code == 0 ? readFrame(1, c.reg, c.length)
                                    : requestFrame(1, c.code, c.reg, pattern(c.length, 1, 'R'));
    const Answer a = request(frame);
    EXPECT_EQ(4, a.ack);
    EXPECT_TRUE(a.data.empty());
    // Nothing may be queued either: a refused write that still left a change behind would rename
    // the scene later.
    EXPECT_EQ(0, runChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Registers, SceneNameRefusals,
    ::testing::Values(NameCase {"StatusOf10Bytes", 0, kStatus, 10},
                      NameCase {"NameReadOfAByte", 0, nameReg(2) + 4, 256},
                      NameCase {"NameReadOfScene10", 0, nameReg(10), 256},
                      NameCase {"NameReadInTheNextSpace", 0, 0x13210000, 256},
                      NameCase {"NameReadOf255", 0, nameReg(2), 255},
                      NameCase {"WriteOf255", 1, nameReg(2), 255},
                      NameCase {"WriteToTheStatus", 1, kStatus, 256},
                      NameCase {"WriteOfScene10", 1, nameReg(10), 256},
                      NameCase {"WriteInTheLastSpace", 1, 0x13221000, 256},
                      NameCase {"WriteWithoutData", 1, nameReg(2), 0},
                      NameCase {"UnknownCode", 2, nameReg(2), 256}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The OSD record, the self-test request, the menu data.

struct SenderCase {
    const char* name;
    uint32_t uiid;
    bool reported; // told to the panel
};

void PrintTo(const SenderCase& c, std::ostream* os) { *os << c.name; }

class SceneTableSenders : public ScenesFixture, public ::testing::WithParamInterface<SenderCase> {};

TEST_P(SceneTableSenders, AnOsdChangeIsStoredInTheWorkingSceneAndToldToThePanelUnlessItCameFromIt)
{
    const SenderCase& c = GetParam();
    OSDLOGOBKGCtrlBasicPara_T osd;
    std::memcpy(&osd, pattern(64, 3, 1).data(), sizeof osd);
    post(OSDParaInfoKey, osd, c.uiid);
    ASSERT_EQ(1, runChanges());
    EXPECT_EQ(bytesOf(osd), bytesOf(global()->_OSDPara));
    // 0xF560 is the OSD record of the working slot: 0xE400 plus offset 4448.
    EXPECT_EQ(bytesOf(osd), flash(0xF560, 64));
    const std::vector<SentFrame> reports = reportsAt(0x13411000);
    ASSERT_EQ(c.reported ? 1u : 0u, reports.size());
    if (c.reported) {
        EXPECT_EQ(bytesOf(osd), reports[0].data);
    }
}

TEST_P(SceneTableSenders, TheSelfTestReportGoesOnlyToThePanelThatAskedForIt)
{
    const SenderCase& c = GetParam();
    post(SelfTestParaKey, uint8_t {1}, c.uiid);
    ASSERT_EQ(1, runChanges());
    // The expectation is the reverse of the OSD test's: `reported` is false for the panel, yet the
    // panel as sender is the one that gets this report.
    EXPECT_EQ(c.reported ? 0u : 1u, reportsAt(zorv::reg::kSelfTestReport).size());
}

INSTANTIATE_TEST_SUITE_P(Senders, SceneTableSenders,
                         ::testing::Values(SenderCase {"Panel", kFpxTask, false}, SenderCase {"Pc", kPcTask, true}),
                         [](const ::testing::TestParamInfo<SenderCase>& info) { return std::string(info.param.name); });

TEST_F(ScenesFixture, MenuDataIsStoredAsTheMenuRecordAndNoFurther)
{
    const Bytes data = pattern(120, 1, 1);
    auto* block = new MCUProcessDataBlock();
    block->m_key = MenuDataKey;
    ASSERT_TRUE(block->setData(data.data(), static_cast<int>(data.size())));
    McuIProcessThread::instance()->addMessageToList(block);
    ASSERT_EQ(1, runChanges());
    // Of the 120 bytes sent, the first 100 are stored from flash address 0; the last 20 must leave
    // the flash behind the record erased.
    EXPECT_EQ(slice(data, 0, 100), flash(0, 100));
    EXPECT_EQ(Bytes(20, 0xFF), flash(100, 20));
}

} // namespace
