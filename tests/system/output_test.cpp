// The output resolution set by PC software through the relay, with the daemon, the simulated device and the panel
// stand-in as real processes: the write is answered, the outputs are re-timed in the FPGA register file and by the
// clock chip, and the panel hears of it.

#include "registermap.h"
#include "simtest.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace zorv::test {
namespace {


constexpr long kTimingBlock0 = 0x30000;
constexpr long kTimingBlock1 = 0x31000;
// 1280 x 720 at 60 Hz: table timing on the preview output (1650 x 750, 37.125 MHz); the programme output pads it
// to its lowest clock, 896 clocks of 744 lines. Horizontal values count clocks of two pixels.
const std::vector<uint8_t> k720p60 = {0x00, 0x39, 0x03, 0xEE, 0x02, 0x14, 0x00, 0x05, 0x00, 0x82,
                                      0x00, 0x19, 0x00, 0x02, 0x03, 0xE9, 0x02, 0x1A, 0x41};
const std::vector<uint8_t> k720p60Padded = {0x00, 0x80, 0x03, 0xE8, 0x02, 0x0A, 0x00, 0x02, 0x00, 0x14,
                                            0x00, 0x04, 0x00, 0x94, 0x02, 0xD4, 0x02, 0x1A, 0x41};

class DaemonOutput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_device.start({"-debug"})); }

    std::vector<LoggedMessage> panel() const { return m_device.panel(); }

    // A report the daemon sent the panel (header 0xAA 0x55, code 0) at `reg` with `data`; not the copy of the PC's
    // request, which starts 0x55 0xAA.
    bool panelReported(uint32_t reg, const std::vector<uint8_t>& data) const
    {
        for (const LoggedMessage& m : framesAt(panel(), reg)) {
            if (m.from == kGriddTask && m.payload.size() > 2 && m.payload[0] == 0xAA && m.payload[1] == 0x55
                && m.code() == 0 && m.data() == data)
                return true;
        }
        return false;
    }

    // The clock-chip request for `hz` on output selector `select` reached the device file.
    bool clockRequested(unsigned long hz, int select) const
    {
        std::istringstream lines(readFile(m_device.at("/var/sim/clock.log")));
        const std::string want =
            "fre_hz=" + std::to_string(hz) + " out_select=" + std::to_string(select) + " ";
        std::string line;
        while (std::getline(lines, line))
            if (line.find(want) != std::string::npos)
                return true;
        return false;
    }

    std::vector<uint8_t> timing(long block) const { return fileBytes(m_device.at("/var/fpga/dev0.bin"), block, 19); }

    ToolRun write(uint32_t reg, const std::string& hex) { return m_device.write(reg, hex); }
    std::string panelLog() const { return readFile(m_device.sim().panelLog()); }

    SimDevice m_device;
};

TEST_F(DaemonOutput, PcSetsThePreviewLayoutAndResolution)
{
    // The PC switches the programme output to the preview layout: answered, and the panel told at once.
    ToolRun r = write(0x13042007, "01");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(waitFor([&] { return panelReported(zorv::reg::kPreviewOutputFlagReport, {0x01}); }, kSimWait))
        << panelLog();

    // 1280 x 720 at 60 Hz for the preview: both outputs run it, the programme padded to its lowest clock.
    r = write(0x13041401, "0005d0027017");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(waitFor([&] { return timing(kTimingBlock1) == k720p60 && timing(kTimingBlock0) == k720p60Padded; },
                        kSimWait));
    EXPECT_TRUE(waitFor([&] { return clockRequested(37125000, 1) && clockRequested(39997440, 2); }, kSimWait))
        << readFile(m_device.at("/var/sim/clock.log"));
    EXPECT_EQ(std::vector<uint8_t> {0x01}, fileBytes(m_device.at("/var/fpga/dev0.bin"), kTimingBlock1 + 0x20, 1));
    // A change the PC made is reported to the panel.
    EXPECT_TRUE(waitFor([&] { return panelReported(zorv::reg::kPreviewResolutionReport,
                                                   {0x00, 0x05, 0xD0, 0x02, 0x70, 0x17}); },
                        kSimWait))
        << panelLog();
    // Stored in the output record.
    EXPECT_TRUE(waitFor([&] {
        return fileBytes(m_device.at("/var/flash.bin"), 0xF60A, 6)
               == std::vector<uint8_t> {0x00, 0x05, 0xD0, 0x02, 0x70, 0x17};
    }, kSimWait));

    // A programme rate write takes the programme back from the preview layout and reports the switch cleared.
    r = write(0x13040007, "7017");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_TRUE(waitFor([&] { return panelReported(zorv::reg::kPreviewOutputFlagReport, {0x00}); }, kSimWait))
        << panelLog();

    // A rate no output runs at is refused and changes nothing.
    r = write(0x13041405, "0000");
    EXPECT_EQ(1, r.status) << r.output;
}

} // namespace
} // namespace zorv::test
