/*
 * Checks how a 48-byte record answers reads and writes addressed by register offset. SetUp fills
 * the record with a counting pattern, so the bytes of an answer show which offset they came from.
 * The tests send frames through exchange() and then call runChanges(), which hands queued changes
 * to the recorder. A write therefore shows up first as an acknowledgement and only later as a
 * recorded payload, while the record itself keeps its pattern.
 */
#include "data_common.h"
#include "griddharness.h"
#include "mcuprocessthread.h"
#include "registermap.h"
#include "tprocess_ctl.h"
#include "vntcmessagestruct.h"

#include <cstring>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {


// The mosaic block reached through the real receive path and dispatch; the change handler is replaced by a
// recorder, since applying the record is the handler's work.
class MosaicBlock : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(kPowerUpReady);
        // Byte i holds 0x40 + i, up to 0x6F at offset 47. No two bytes are equal, so a wrong
        // offset or swapped byte order is visible.
        for (size_t i = 0; i < 48; ++i)
            record()[i] = static_cast<uint8_t>(0x40 + i);
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* block) {
            m_keys.push_back(block->m_key);
            m_headers.push_back(block->ipcHeader);
            m_payloads.emplace_back(block->getData(), block->getData() + block->getDataLen());
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it must be removed before the fixture is
        // destroyed.
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    static uint8_t* record() { return reinterpret_cast<uint8_t*>(&Data_Global::getInstance()->MosaicPara); }

    std::pair<uint8_t, Bytes> read(uint32_t reg, uint16_t length) { return exchange(readFrame(1, reg, length)); }

    std::pair<uint8_t, Bytes> exchange(const Bytes& frame, uint32_t sender = kPcTask)
    {
        const Answer answer = request(frame, sender);
        return {answer.ack, answer.data};
    }

    // The three vectors grow together, one entry per dispatched block, so the same index in each
    // belongs to the same change.
    std::vector<int32_t> m_keys;
    std::vector<ipcHeaderInfo> m_headers;
    std::vector<Bytes> m_payloads;
};

TEST_F(MosaicBlock, ReadsAnswerTheRecordsBytes)
{
    struct Case {
        uint32_t reg;
        uint16_t length;
        Bytes expected;
    };
    Bytes whole(48);
    for (size_t i = 0; i < 48; ++i)
        whole[i] = static_cast<uint8_t>(0x40 + i);
    // Offset 0x12 is 18, and 0x40 + 18 = 0x52. A read of length 0 is acknowledged with no data.
    const Case cases[] = {
        {zorv::reg::kInputMosaicReport, 48, whole},
        {zorv::reg::kInputMosaicReport + 0x12, 2, {0x52, 0x53}}, // StartX of region 0, low byte first
        {zorv::reg::kInputMosaicReport + 47, 1, {0x6F}},
        {zorv::reg::kInputMosaicReport, 0, {}},
    };
    for (const Case& c : cases) {
        const auto answer = read(c.reg, c.length);
        EXPECT_EQ(JSHL_OK, answer.first) << std::hex << c.reg;
        EXPECT_EQ(c.expected, answer.second) << std::hex << c.reg;
    }
    EXPECT_EQ(0, runChanges());
}

TEST_F(MosaicBlock, WriteQueuesTheOverlaidRecordWithKey9)
{
    // Offset 0x16 is 22, where the pattern holds 0x56 and 0x57. The sender differs from the
    // default so that the header check below means something.
    const auto answer = exchange(requestFrame(2, 1, zorv::reg::kInputMosaicReport + 0x16, {0x34, 0x12}), kFpxTask);
    EXPECT_EQ(JSHL_OK, answer.first);
    EXPECT_TRUE(answer.second.empty());
    EXPECT_EQ(0x56, record()[22]); // the data model waits for the handler

    ASSERT_EQ(1, runChanges());
    ASSERT_EQ(1u, m_keys.size());
    EXPECT_EQ(InputMosaicParaKey, m_keys[0]);
    EXPECT_EQ(kFpxTask, m_headers[0].uiid);
    Bytes expected(record(), record() + 48);
    expected[22] = 0x34;
    expected[23] = 0x12;
    EXPECT_EQ(expected, m_payloads[0]);

    // A write of length 0 queues the record unchanged.
    exchange(requestFrame(3, 1, zorv::reg::kInputMosaicReport, {}));
    // The first change was recorded but not applied, so this payload carries the original pattern
    // again.
    ASSERT_EQ(1, runChanges());
    EXPECT_EQ(Bytes(record(), record() + 48), m_payloads[1]);
}

TEST_F(MosaicBlock, AccessesPastTheRecordOrWithOtherCodesAreRefused)
{
    const Bytes before(record(), record() + 48);
    struct Case {
        uint32_t reg;
        uint8_t code;
        Bytes data;
    };
    // The first write starts on the last byte and runs one past it. Code 2 is neither read (0) nor
    // write (1).
    const Case cases[] = {
        {zorv::reg::kInputMosaicReport + 47, 1, {1, 2}},
        {zorv::reg::kInputMosaicReport + 48, 1, {1}},
        {zorv::reg::kInputMosaicReport + 0x100, 1, {1}},
        {zorv::reg::kInputMosaicReport + 0xFFFF, 1, {1}},
        {zorv::reg::kInputMosaicReport, 2, {}},
    };
    for (const Case& c : cases) {
        const auto answer = exchange(requestFrame(4, c.code, c.reg, c.data));
        EXPECT_EQ(JSHL_invalidCMD, answer.first) << std::hex << c.reg;
    }
    // 40 + 9 = 49, one byte more than the record holds.
    EXPECT_EQ(JSHL_invalidCMD, read(zorv::reg::kInputMosaicReport + 40, 9).first);
    EXPECT_EQ(0, runChanges());
    EXPECT_EQ(before, Bytes(record(), record() + 48));
}

} // namespace
