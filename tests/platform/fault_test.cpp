#include "zorv_fault.h"

#include "temproot.h"

#include <gtest/gtest.h>

namespace {

class FaultSwitches : public ::testing::Test {
protected:
    void SetUp() override { zorv_fault_clear_all(); }
    void TearDown() override { zorv_fault_clear_all(); }
    zorv::test::TempRoot m_root;
};

TEST_F(FaultSwitches, ACountFailsExactlyThatManyCalls)
{
    ASSERT_EQ(0, zorv_fault_arm("flash.write", 2));
    EXPECT_EQ(1, zorv_fault_take("flash.write"));
    EXPECT_EQ(0, zorv_fault_take("flash.read"));
    EXPECT_EQ(1, zorv_fault_take("flash.write"));
    EXPECT_EQ(0, zorv_fault_take("flash.write"));
    EXPECT_EQ(0, zorv_fault_peek("flash.write"));
}

TEST_F(FaultSwitches, MinusOneFailsUntilTurnedOff)
{
    ASSERT_EQ(0, zorv_fault_arm("fpga.link", -1));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(1, zorv_fault_take("fpga.link"));
    zorv_fault_arm("fpga.link", 0);
    EXPECT_EQ(0, zorv_fault_take("fpga.link"));
    EXPECT_EQ(-1, zorv_fault_arm("", 1));
    EXPECT_EQ(-1, zorv_fault_arm(nullptr, 1));
}

TEST_F(FaultSwitches, TheFileArmsAProcessBeforeItStarts)
{
    ASSERT_TRUE(zorv::test::writeFile(m_root.at("/var/sim/faults.conf"), "ipc.send 1\nsysconf.open -1\n"));
    zorv_fault_clear_all(); // read again at the next consultation
    EXPECT_EQ(1, zorv_fault_take("ipc.send"));
    EXPECT_EQ(0, zorv_fault_take("ipc.send"));
    EXPECT_EQ(1, zorv_fault_take("sysconf.open"));
    EXPECT_EQ(-1, zorv_fault_peek("sysconf.open"));
}

} // namespace
