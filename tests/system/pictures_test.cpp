// An OSD picture sent by PC software through the relay, in uneven chunks, to the daemon as a real process: it ends
// as both picture files under the root and as one load in the FPGA (the transfer head in the register file, the
// padded rows on the data port in pieces of at most 12,288 bytes), and the panel hears that the picture is there.
// A restart loads the stored picture once more, through the picture-send thread; a deletion removes it.

#include "registermap.h"
#include "simtest.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <sstream>

namespace zorv::test {
namespace {

// Picture 4, 100 x 50: rows of 300 bytes padded to 320, 16,000 bytes in two pieces.
constexpr uint32_t kPicture = 4;
constexpr uint32_t kWidth = 100;
constexpr uint32_t kHeight = 50;
constexpr size_t kRow = kWidth * 3;
constexpr size_t kPaddedRow = 320;
const char* const kTransferHead = "00000005" "6400" "3200" "00000000000000" "01"; // DDR 0x5000000, 100 x 50

std::vector<uint8_t> head(uint32_t fileLen, uint32_t width, uint32_t height, uint8_t flag)
{
    std::vector<uint8_t> h(256, 0);
    for (int i = 0; i < 4; ++i) {
        h[static_cast<size_t>(i)] = static_cast<uint8_t>(fileLen >> (8 * i));
        h[21 + static_cast<size_t>(i)] = static_cast<uint8_t>(width >> (8 * i));
        h[25 + static_cast<size_t>(i)] = static_cast<uint8_t>(height >> (8 * i));
    }
    h[6] = flag;
    return h;
}

std::vector<uint8_t> pixels()
{
    std::vector<uint8_t> p(kRow * kHeight);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(i * 13 + i / 300);
    return p;
}

std::vector<uint8_t> padded(const std::vector<uint8_t>& p)
{
    std::vector<uint8_t> out;
    for (size_t at = 0; at < p.size(); at += kRow) {
        out.insert(out.end(), p.begin() + static_cast<long>(at), p.begin() + static_cast<long>(at + kRow));
        out.resize(out.size() + kPaddedRow - kRow, 0);
    }
    return out;
}

std::vector<uint8_t> bytesOfFile(const std::string& path)
{
    const std::string s = readFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// One line of var/fpga/writes.log: "<index> 0x<addr> <length> <bytes or stream>".
struct LoggedWrite {
    uint32_t addr;
    size_t length;
};

std::vector<LoggedWrite> loggedWrites(const std::string& path)
{
    std::vector<LoggedWrite> out;
    std::istringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int index = -1;
        std::string addr;
        size_t length = 0;
        if (fields >> index >> addr >> length && index == 0)
            out.push_back({static_cast<uint32_t>(std::stoul(addr, nullptr, 16)), length});
    }
    return out;
}

class PicturesOverTheRelay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_device.start({}, kWriteLog)); }

    std::vector<LoggedMessage> panel() const { return m_device.panel(); }

    // The daemon's report to the panel of picture n's state (header 0xAA 0x55), not a copy of a request.
    bool panelToldState(uint8_t state) const
    {
        for (const LoggedMessage& m : framesAt(panel(), zorv::reg::picturePresentReport(kPicture)))
            if (m.from == kGriddTask && m.payload.size() > 2 && m.payload[0] == 0xAA
                && m.data() == std::vector<uint8_t> {state})
                return true;
        return false;
    }

    int write(uint32_t reg, const std::vector<uint8_t>& data) { return m_device.write(reg, data, 10000).status; }

    std::vector<LoggedWrite> writes() const { return loggedWrites(m_device.at("/var/fpga/writes.log")); }
    std::vector<uint8_t> stream() const { return bytesOfFile(m_device.at("/var/fpga/stream.bin")); }
    std::string whole() const { return m_device.at("/usr/zorv/etc/osd/4_osd_all.bmp"); }
    std::string pixelFile() const { return m_device.at("/usr/zorv/etc/osd/4_osd.bmp"); }

    // The daemon logs every FPGA write (var/fpga/writes.log).
    const std::vector<std::string> kWriteLog = {"ZORV_FPGA_WRITE_LOG=1"};
    SimDevice m_device;
};

TEST_F(PicturesOverTheRelay, APictureIsStoredLoadedAgainAfterARestartAndDeleted)
{
    const std::vector<uint8_t> h = head(kRow * kHeight, kWidth, kHeight, 0xA8);
    const std::vector<uint8_t> p = pixels();
    ASSERT_EQ(0, write(0x13410000, {kPicture, 0}));
    ASSERT_EQ(0, write(0x13400000, h));
    const size_t chunks[] = {1999, 1, 2080, 777, 5};
    for (size_t at = 0, i = 0; at < p.size(); ++i) {
        const size_t n = std::min(chunks[i % 5], p.size() - at);
        const uint32_t reg = 0x13400000 + static_cast<uint32_t>(i % 2) * 0x100;
        ASSERT_EQ(0, write(reg, std::vector<uint8_t>(p.begin() + static_cast<long>(at),
                                                     p.begin() + static_cast<long>(at + n))));
        at += n;
    }

    std::vector<uint8_t> all = h;
    all.insert(all.end(), p.begin(), p.end());
    EXPECT_EQ(all, bytesOfFile(whole()));
    EXPECT_EQ(p, bytesOfFile(pixelFile()));
    const std::vector<uint8_t> rows = padded(p);
    EXPECT_EQ(rows, stream());
    EXPECT_EQ(bytesOf(kTransferHead), fileBytes(m_device.at("/var/fpga/dev0.bin"), 0x40000, 16));
    std::vector<size_t> pieces;
    for (const LoggedWrite& w : writes())
        if (w.addr == 0x41000)
            pieces.push_back(w.length);
    EXPECT_EQ((std::vector<size_t> {12288, 3712}), pieces);
    EXPECT_TRUE(waitFor([&] { return panelToldState(1); }, kSimWait)) << readFile(m_device.sim().panelLog());

    // Restarted: the picture-send thread loads the stored picture once, then applies the OSD.
    ASSERT_TRUE(m_device.restartDaemon({}, kWriteLog));
    const auto at = [](uint32_t addr) { return [addr](const LoggedWrite& x) { return x.addr == addr; }; };
    auto loadedTwice = [&] {
        const std::vector<LoggedWrite> w = writes();
        const auto lastHead = std::find_if(w.rbegin(), w.rend(), at(0x40000));
        return std::count_if(w.begin(), w.end(), at(0x40000)) == 2 && std::any_of(w.rbegin(), lastHead, at(0x40010));
    };
    EXPECT_TRUE(waitFor(loadedTwice, kSimWait));
    std::vector<uint8_t> twice = rows;
    twice.insert(twice.end(), rows.begin(), rows.end());
    EXPECT_EQ(twice, stream());
    const std::vector<LoggedWrite> w = writes();
    EXPECT_EQ(2, std::count_if(w.begin(), w.end(), at(0x40000))) << "one load at the receive, one at the restart";

    // Deleted: both files gone, the OSD hidden, the panel told.
    ASSERT_EQ(0, write(0x13410000, {kPicture, 0}));
    ASSERT_EQ(0, write(0x13400000, head(0, 0, 0, 0)));
    EXPECT_FALSE(fileExists(whole()));
    EXPECT_FALSE(fileExists(pixelFile()));
    std::vector<uint8_t> hidden(32, 0);
    hidden[31] = 1;
    EXPECT_EQ(hidden, fileBytes(m_device.at("/var/fpga/dev0.bin"), 0x40010, 32));
    EXPECT_TRUE(waitFor([&] { return panelToldState(0); }, kSimWait)) << readFile(m_device.sim().panelLog());
}

} // namespace
} // namespace zorv::test
