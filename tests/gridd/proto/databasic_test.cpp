/*
 * Drives the Data_Basic helpers that latch, fade and freeze the video FPGA, and checks both the
 * order of their register writes and the values left behind. The fixture flattens the recorded
 * block writes into one (register, byte) pair per byte, so a sequence can be compared as a plain
 * list, and reads single registers back through DriverUtil. The record of writes grows until it is
 * cleared, so a test that runs several cases clears it before each.
 */
#include "data_common.h"
#include "driverutil.h"

#include <chrono>
#include "griddharness.h"

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

class FpgaHelpers : public GriddHarness {
protected:
    // The writes of the video FPGA as (register, first byte) pairs.
    std::vector<std::pair<uint32_t, uint8_t>> writes()
    {
        std::vector<std::pair<uint32_t, uint8_t>> out;
        for (const FpgaWrite& w : fpgaWrites()) {
            // The pairs carry no FPGA index, so a write to another FPGA has to fail here or it
            // would pass as a video one.
            EXPECT_EQ(0, w.index);
            for (size_t i = 0; i < w.data.size(); ++i)
                out.emplace_back(w.addr + static_cast<uint32_t>(i), w.data[i]);
        }
        return out;
    }
    uint8_t reg(uint32_t addr)
    {
        uint8_t v = 0;
        EXPECT_GE(DriverUtil::getInstance()->FPGA_ReadBlock(kFpgaVideo, addr, 1, &v), 0);
        return v;
    }
};

TEST_F(FpgaHelpers, LatchWritesOneBitPerKind)
{
    Data_Basic::getInstance()->FPGA_Para_Apply(EN_LAYER_PARA);
    Data_Basic::getInstance()->FPGA_Para_Apply(EN_BASIC_PARA);
    // A kind without a bit of its own still writes register 0, with no bit set.
    Data_Basic::getInstance()->FPGA_Para_Apply(static_cast<en_fpga_para_updata_t>(40));
    const std::vector<std::pair<uint32_t, uint8_t>> expected {{0, 0x04}, {0, 0x01}, {0, 0x00}};
    EXPECT_EQ(expected, writes());
}

struct FadeCase {
    uint16_t ftbTime;
    uint8_t on;
    std::vector<uint8_t> levels; // fade level writes in order
    uint8_t displayMode;         // 0x3000 at the end
};

TEST_F(FpgaHelpers, FadeRampsToAndFromBlack)
{
    // Both ends count: 127 down to 0 is 128 levels, hence 128 latched writes in a ramp.
    std::vector<uint8_t> down, up;
    for (int l = 127; l >= 0; --l)
        down.push_back(static_cast<uint8_t>(l));
    for (int l = 0; l <= 127; ++l)
        up.push_back(static_cast<uint8_t>(l));
    const FadeCase cases[] = {
        {0, 1, {0}, 1},
        {0, 0, {127}, 2},
        {100, 1, down, 1}, // step 100 x 10 / 128 = 7 ms
        {100, 0, up, 2},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "FtbTime " << c.ftbTime << " on " << int(c.on));
        clearFpgaWrites();
        Data_Global::getInstance()->VR_State.FtbTime = c.ftbTime;
        const auto start = std::chrono::steady_clock::now();
        Data_Basic::getInstance()->FTB_FPGA(c.on);
        const auto took = std::chrono::steady_clock::now() - start;
        const auto w = writes();

        // Enable and direction first, latched; the fade enable switched off last, not latched.
        ASSERT_GE(w.size(), 4u);
        EXPECT_EQ(std::make_pair(0x3011u, uint8_t(1)), w[0]);
        EXPECT_EQ(std::make_pair(0x3012u, uint8_t(c.on << 7)), w[1]);
        EXPECT_EQ(std::make_pair(0x0000u, uint8_t(1)), w[2]);
        EXPECT_EQ(std::make_pair(0x3011u, uint8_t(0)), w.back());

        std::vector<uint8_t> levels;
        // Index 3 skips the enable, the direction and their latch; the last write, the enable
        // going off, is left out as well.
        for (size_t i = 3; i + 1 < w.size(); ++i) {
            if (w[i].first == 0x3012) {
                levels.push_back(w[i].second);
                ASSERT_LT(i + 1, w.size());
                EXPECT_EQ(std::make_pair(0x0000u, uint8_t(1)), w[i + 1]) << "each level is latched";
            }
        }
        EXPECT_EQ(c.levels, levels);
        EXPECT_EQ(c.displayMode, reg(0x3000));
        EXPECT_EQ(0, reg(0x3011));
        EXPECT_EQ(c.on ? 0 : 127, reg(0x3012));
        // A lower bound only, so a slow host cannot fail it: 100 ms without a ramp, 100 + 128 x 7
        // = 996 ms with one.
        EXPECT_GE(took, std::chrono::milliseconds(100 + (c.ftbTime == 100 ? 128 * 7 : 0)));
    }
}

TEST_F(FpgaHelpers, FreezeOnAndOff)
{
    Data_Basic* b = Data_Basic::getInstance();
    struct Step {
        uint8_t layer, on, expected;
    };
    // The steps build on each other, so their order matters. Layer 3 addresses all bits; from
    // 0xFF, bit 1 off gives 0xFD and bit 0 off gives 0xFC. Layer 2 on then yields 0x04 alone: the
    // upper bits are not carried over.
    const Step steps[] = {
        {3, 1, 0xFF}, {1, 0, 0xFD}, {0, 0, 0xFC}, {2, 1, 0x04}, {3, 0, 0x00},
    };
    for (const Step& s : steps) {
        clearFpgaWrites();
        b->Freeze_FPGA(s.layer, s.on);
        const auto w = writes();
        ASSERT_EQ(2u, w.size());
        EXPECT_EQ(std::make_pair(0x3010u, s.expected), w[0]) << int(s.layer) << " " << int(s.on);
        EXPECT_EQ(std::make_pair(0x0000u, uint8_t(1)), w[1]);
    }

    // While the freeze display mode holds the picture, nothing is written.
    Data_Global::getInstance()->FreezeDisp_flag = 1;
    clearFpgaWrites();
    b->Freeze_FPGA(3, 1);
    b->Freeze_FPGA(3, 0);
    EXPECT_TRUE(fpgaWrites().empty());
}

} // namespace
