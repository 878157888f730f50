// An OSD picture sent by PC software through the relay, in uneven chunks, to the daemon as a real process: it ends
// as both picture files under the root and as one load in the FPGA (the transfer head in the register file, the
// padded rows on the data port in pieces of at most 12,288 bytes), and the panel hears that the picture is there.
// A restart loads the stored picture once more, through the picture-send thread; a deletion removes it. Transfers
// that must be refused leave no trace, in the inventory, the files or the next start's loads.

#include "registermap.h"
#include "simtest.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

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

// Video-FPGA writes at `addr` among `w`, from the `from`th on.
size_t writesAt(const std::vector<LoggedWrite>& w, uint32_t addr, size_t from = 0)
{
    return static_cast<size_t>(std::count_if(w.begin() + static_cast<long>(std::min(from, w.size())), w.end(),
                                             [addr](const LoggedWrite& x) { return x.addr == addr; }));
}

// The writes among `w`, from the `from`th on, that a picture load or the OSD makes: the transfer head (0x40000),
// the OSD settings (0x40010) and the picture data port (0x41000); each as "0x<addr> <length>".
std::vector<std::string> pictureWrites(const std::vector<LoggedWrite>& w, size_t from)
{
    std::vector<std::string> out;
    for (size_t i = from; i < w.size(); ++i) {
        if (w[i].addr == 0x40000 || w[i].addr == 0x40010 || w[i].addr == 0x41000) {
            std::ostringstream text;
            text << std::hex << "0x" << w[i].addr << ' ' << std::dec << w[i].length;
            out.push_back(text.str());
        }
    }
    return out;
}

class PicturesOverTheRelay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_device.start({}, kWriteLog)); }

    std::vector<LoggedMessage> panel() const { return m_device.panel(); }

    // The daemon's reports to the panel of picture n's state (header 0xAA 0x55), not copies of requests; of the
    // messages that reached the panel from the `from`th on.
    std::vector<std::vector<uint8_t>> panelToldStates(uint32_t n, size_t from = 0) const
    {
        std::vector<LoggedMessage> all = panel();
        all.erase(all.begin(), all.begin() + static_cast<long>(std::min(from, all.size())));
        std::vector<std::vector<uint8_t>> out;
        for (const LoggedMessage& m : framesAt(all, zorv::reg::picturePresentReport(n)))
            if (m.from == kGriddTask && m.payload.size() > 2 && m.payload[0] == 0xAA)
                out.push_back(m.data());
        return out;
    }
    bool panelToldState(uint8_t state) const
    {
        const auto told = panelToldStates(kPicture);
        return std::find(told.begin(), told.end(), std::vector<uint8_t> {state}) != told.end();
    }

    int write(uint32_t reg, const std::vector<uint8_t>& data) { return m_device.write(reg, data, 10000).status; }
    // The ack of a write, as PC software reads it; "" without an answer.
    std::string ackOf(uint32_t reg, const std::vector<uint8_t>& data)
    {
        return fieldOf(m_device.write(reg, data, 10000).output, "ack");
    }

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

// Picture 2 is stored; PC software then sends heads the daemon must refuse, each with pixel bytes after it. Nothing
// of them is kept: the inventory still names picture 2 alone, no file of another picture appears, the panel hears
// of none (beyond the states of every picture that the start sent), and the next start loads picture 2 alone.
TEST_F(PicturesOverTheRelay, RefusedTransfersLeaveNoTrace)
{
    const std::vector<uint8_t> stored = pixels();
    ASSERT_EQ(0, write(0x13410000, {2, 0}));
    ASSERT_EQ(0, write(0x13400000, head(kRow * kHeight, kWidth, kHeight, 0xA8)));
    for (size_t at = 0; at < stored.size(); at += 2080)
        ASSERT_EQ(0, write(0x13400000, std::vector<uint8_t>(stored.begin() + static_cast<long>(at),
                                                            stored.begin() + static_cast<long>(std::min(
                                                                at + 2080, stored.size())))));
    ASSERT_EQ("0102" + std::string(30, 'f'), m_device.readData(0x13410400, 17));

    const struct {
        const char* name;
        uint8_t picture;
        std::vector<uint8_t> head;
        std::vector<uint8_t> pixels;
    } refused[] = {
        {"length disagrees with the size", 3, head(25, 4, 2, 0xA8), std::vector<uint8_t>(25, 0x33)},
        // 65280 x 21931 x 3 = 0xFFFFFF00: with the head the count would wrap.
        {"length wraps", 4, head(0xFFFFFF00u, 65280, 21931, 0xA8), std::vector<uint8_t>(2080, 0x44)},
        // Padded rows of 6016 bytes: 6,016,000 bytes, more than the 4 MiB slot. Black pixels in chunks of a head's
        // size look like a head that deletes the picture.
        {"over its slot", 5, head(6000000, 2000, 1000, 0xA8), std::vector<uint8_t>(256, 0)},
        {"no such picture", 8, head(24, 4, 2, 0xA8), std::vector<uint8_t>(24, 0x88)},
    };
    const size_t writesBefore = writes().size();
    const size_t panelBefore = panel().size();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ("0", ackOf(0x13410000, {r.picture, 0}));
        EXPECT_EQ("4", ackOf(0x13400000, r.head));
        EXPECT_EQ("4", ackOf(0x13400000, r.pixels));
        EXPECT_EQ("4", ackOf(0x13400000, r.pixels)) << "nor the next";
    }
    EXPECT_EQ("0102" + std::string(30, 'f'), m_device.readData(0x13410400, 17));
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        const std::string n = std::to_string(r.picture);
        EXPECT_FALSE(fileExists(m_device.at("/usr/zorv/etc/osd/" + n + "_osd_all.bmp")));
        EXPECT_FALSE(fileExists(m_device.at("/usr/zorv/etc/osd/" + n + "_osd.bmp")));
        EXPECT_TRUE(panelToldStates(r.picture, panelBefore).empty());
    }
    EXPECT_EQ(stored, bytesOfFile(m_device.at("/usr/zorv/etc/osd/2_osd.bmp")));
    // Nothing loaded into the FPGA, the OSD not touched. Only the writes of a picture load or of the OSD count:
    // the ready report does not wait for the end of the power-up, whose outputs are switched on about 5 s after
    // its loop began (the no-signal state of each output and the audio output), and those writes fall among the
    // refused transfers whenever the ready report comes before them.
    EXPECT_EQ(std::vector<std::string> {}, pictureWrites(writes(), writesBefore));

    // The next start loads picture 2 alone: one transfer head, its padded rows, then the OSD.
    const size_t streamBefore = stream().size();
    ASSERT_TRUE(m_device.restartDaemon({}, kWriteLog));
    auto loaded = [&] {
        const std::vector<LoggedWrite> w = writes();
        for (size_t i = w.size(); i > writesBefore; --i)
            if (w[i - 1].addr == 0x40000)
                return false; // a head with no OSD write after it: still loading
            else if (w[i - 1].addr == 0x40010)
                return writesAt(w, 0x40000, writesBefore) > 0;
        return false;
    };
    ASSERT_TRUE(waitFor(loaded, kSimWait));
    EXPECT_EQ(1u, writesAt(writes(), 0x40000, writesBefore));
    EXPECT_EQ(streamBefore + kPaddedRow * kHeight, stream().size());
    EXPECT_EQ(bytesOf("00008004" "6400" "3200" "00000000000000" "01"),
              fileBytes(m_device.at("/var/fpga/dev0.bin"), 0x40000, 16)) << "picture 2's slot, 100 x 50";
}

} // namespace
} // namespace zorv::test
