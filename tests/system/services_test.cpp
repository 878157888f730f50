// The factory reset requested by PC software through the relay, with the daemon and the simulated device as real
// processes: the request is answered, then the flash holds the default records and the restart is recorded in
// var/sim/commands.log (on the host it is never run).

#include "simtest.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

class FactoryResetOverTheRelay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_device.start()); }

    // The daemon's commands in the log; the tools the test runs are recorded there as well.
    std::string commands() const
    {
        const std::string log = readFile(m_device.at("/var/sim/commands.log"));
        std::string out;
        size_t at = 0;
        while (at < log.size()) {
            const size_t end = log.find('\n', at);
            const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.find("zorv-") == std::string::npos)
                out += line + "\n";
            at = end == std::string::npos ? log.size() : end + 1;
        }
        return out;
    }
    std::string flashHex(long offset, size_t length) const { return m_device.flashHex(offset, length); }

    SimDevice m_device;
};

TEST_F(FactoryResetOverTheRelay, IsAnsweredThenTheDefaultsAreStoredAndTheRestartRecorded)
{
    // A setting of the user's that the reset takes back: a screen size in flash.
    ASSERT_EQ(0, m_device.write(0x020001EC, "00050003").status);
    ASSERT_TRUE(waitFor([&] { return flashHex(0xC20000, 8) == "0005000000030000"; }, kSimWait));

    const ToolRun answer = m_device.write(0x01000002, "01");
    ASSERT_EQ(0, answer.status) << answer.output;
    EXPECT_EQ("0", fieldOf(answer.output, "ack"));
    // The restart waits 5 s for the flash after the answer.
    EXPECT_EQ(std::string::npos, commands().find("reboot -f")) << commands();

    ASSERT_TRUE(waitFor([&] { return commands().find("reboot -f") != std::string::npos; }, kSimWait)) << commands();
    // The screen-size change ran its own "sync" before; the reset ends with one "sync" and the restart.
    const std::string log = commands();
    const std::string tail = "sync\nreboot -f\n";
    ASSERT_GE(log.size(), tail.size()) << log;
    EXPECT_EQ(tail, log.substr(log.size() - tail.size())) << log;
    EXPECT_EQ(log.find("reboot -f"), log.rfind("reboot -f")) << log;

    // The general record: address 192.168.0.10, mask 255.255.255.0, gateway 192.168.0.1; no scene; transition
    // effect on for 0.5 s; audio of window 1 at full volume; no bypass.
    EXPECT_EQ("c000a8000000" "0a00" "ff00ff00ff000000" "c0a80001", flashHex(0x2000 + 6, 20));
    EXPECT_EQ("ff", flashHex(0x2000 + 32, 1));
    EXPECT_EQ("013200", flashHex(0x2000 + 1, 3));
    EXPECT_EQ("016400", flashHex(0x2000 + 158, 3));
    EXPECT_EQ("006428c003c00300f8590d", flashHex(0x2400, 11));
    EXPECT_EQ("000a0080008000701700800738047017", flashHex(0xF600, 16));
    EXPECT_EQ("8000000080000000", flashHex(0xC20000, 8));
    EXPECT_EQ("ffff", flashHex(0x2F10, 2));
    // The working scene is valid again, with window 0 on.
    EXPECT_EQ("a8", flashHex(0xE400 + 10, 1));
    EXPECT_EQ("01", flashHex(0xE800 + 16, 1));
    EXPECT_TRUE(m_device.daemon().running());
}

} // namespace
} // namespace zorv::test
