// Loading stored pictures into the FPGA's picture memory: once at power-up by the picture-send thread, each load
// whole (its transfer head, then all its pieces) however many threads load at once, and nothing for a picture
// that has no slot or does not fit it.

#include "pictures_fixture.h"

#include "modellock.h"
#include "waitfor.h"

#include <chrono>
#include <thread>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

using namespace std::chrono_literals;

struct Stored {
    uint8_t picture;
    uint32_t width;
    uint32_t height;
    uint32_t ddr;
    uint32_t paddedRow;
};

// Splits the picture writes into loads: each a transfer head at 0x40000 and the pieces at 0x41000 after it. False
// when a piece comes before any head.
bool loadsOf(const std::vector<FpgaWrite>& writes, std::vector<std::pair<Bytes, Bytes>>& loads)
{
    for (const FpgaWrite& w : writes) {
        if (w.addr == 0x40000) {
            loads.push_back({w.data, {}});
        } else if (w.addr == 0x41000) {
            if (loads.empty())
                return false;
            loads.back().second = cat(loads.back().second, w.data);
        }
    }
    return true;
}

Bytes transferHead(uint32_t ddr, uint32_t width, uint32_t height)
{
    Bytes h(16, 0);
    putLe(h, 0, ddr, 4);
    putLe(h, 4, width, 2);
    putLe(h, 6, height, 2);
    h[15] = 1;
    return h;
}

class PictureLoad : public PictureFixture {};

TEST_F(PictureLoad, PowerUpLoadsEveryStoredPictureOnceThenAppliesTheOsd)
{
    const Stored stored[] = {{0, 4, 2, 0x4000000, 64}, {2, 100, 50, 0x4800000, 320}, {5, 64, 1, 0x5400000, 192}};
    for (const Stored& s : stored)
        storePicture(s.picture, pictureHead(s.width, s.height), pixels(s.width, s.height, s.picture));
    // A stored picture too large for its slot is not loaded, nor one whose head cannot be read.
    storePicture(6, pictureHead(1920, 1080), {});
    ASSERT_TRUE(writeFile(whole(7), std::string(100, 'x')));

    Data_OSDBKGLOGO* store = Data_OSDBKGLOGO::getInstance();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, store->CreatSendPicThread());
    EXPECT_EQ(0, store->CreatSendPicThread()) << "a second start starts nothing";
    ASSERT_TRUE(waitFor([&] { return store->OSDLoadOverFlag.load(); }, 30s));
    // A pause of 50 ms after each of the three loads.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    Data_OSDBKGLOGO::StopSendPicThreadForTest();

    const std::vector<FpgaWrite> writes = pictureWrites();
    std::vector<std::pair<Bytes, Bytes>> loads;
    ASSERT_TRUE(loadsOf(writes, loads));
    ASSERT_EQ(3u, loads.size());
    Bytes all;
    for (size_t i = 0; i < 3; ++i) {
        const Stored& s = stored[i];
        EXPECT_EQ(transferHead(s.ddr, s.width, s.height), loads[i].first) << "picture " << int(s.picture);
        const Bytes rows = paddedRows(pixels(s.width, s.height, s.picture), s.width, s.paddedRow);
        EXPECT_EQ(rows, loads[i].second) << "picture " << int(s.picture);
        all = cat(all, rows);
    }
    EXPECT_EQ(all, stream());
    // The OSD applied once, last.
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(0x40010u, writes.back().addr);
    size_t osd = 0;
    for (const FpgaWrite& w : writes)
        osd += w.addr == 0x40010 ? 1 : 0;
    EXPECT_EQ(1u, osd);
}

TEST_F(PictureLoad, LoadsFromSeveralThreadsNeverInterleave)
{
    const Stored stored[] = {{1, 100, 100, 0x4400000, 320}, {4, 64, 40, 0x5000000, 192}};
    for (const Stored& s : stored)
        storePicture(s.picture, pictureHead(s.width, s.height), pixels(s.width, s.height, s.picture));
    constexpr int kLoads = 20;
    auto loader = [](const Stored& s) {
        for (int i = 0; i < kLoads; ++i)
            Data_OSDBKGLOGO::getInstance()->WritePicToFPGA(0, s.picture, static_cast<uint16_t>(s.width),
                                                          static_cast<uint16_t>(s.height));
    };
    Data_OSDBKGLOGO::getInstance();
    std::thread a(loader, stored[0]);
    std::thread b(loader, stored[1]);
    a.join();
    b.join();

    std::vector<std::pair<Bytes, Bytes>> loads;
    ASSERT_TRUE(loadsOf(pictureWrites(), loads));
    ASSERT_EQ(2u * kLoads, loads.size());
    for (const auto& load : loads) {
        const Stored& s = load.first == transferHead(stored[0].ddr, stored[0].width, stored[0].height) ? stored[0]
                                                                                                          : stored[1];
        ASSERT_EQ(transferHead(s.ddr, s.width, s.height), load.first);
        ASSERT_EQ(paddedRows(pixels(s.width, s.height, s.picture), s.width, s.paddedRow), load.second)
            << "the pieces of another load came in between";
    }
}

TEST_F(PictureLoad, WhatCannotBeLoadedLoadsNoPixels)
{
    storePicture(3, pictureHead(4, 2), pixels(4, 2, 3));
    ASSERT_TRUE(writeFile(pixelFile(1), std::string(20, 'x'))); // one row and a bit of 4 x 2
    const struct {
        const char* name;
        uint8_t picture;
        uint16_t width, height;
        bool head; // the transfer head is written
    } rows[] = {
        {"picture 8 has no slot", 8, 4, 2, false},
        {"a picture beyond its slot", 3, 1365, 1025, false},
        {"no pixel file", 2, 4, 2, true},
        {"a short pixel file", 1, 4, 2, true},
    };
    for (const auto& r : rows) {
        clearFpgaWrites();
        Data_OSDBKGLOGO::getInstance()->WritePicToFPGA(0, r.picture, r.width, r.height);
        const std::vector<FpgaWrite> writes = pictureWrites();
        ASSERT_EQ(r.head ? 1u : 0u, writes.size()) << r.name;
        if (r.head) {
            EXPECT_EQ(0x40000u, writes[0].addr) << r.name;
        }
    }
    EXPECT_TRUE(stream().empty());
}

TEST(PictureSlots, PicturesZeroToSevenHaveA4MiBSlot)
{
    const struct {
        uint8_t picture;
        uint32_t ddr;
    } rows[] = {{0, 0x4000000}, {3, 0x4C00000}, {7, 0x5C00000}, {8, 0}, {255, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(r.ddr, Data_OSDBKGLOGO::GetPicDDRaddress(0, r.picture)) << int(r.picture);
}

TEST_F(PictureLoad, WritingIntoAPictureFileEmptiesItFirst)
{
    ASSERT_TRUE(writeFile(whole(2), std::string(300, 'a')));
    EXPECT_EQ(0, Data_OSDBKGLOGO::WritedatatoPicture(2, 4, 3, reinterpret_cast<const uint8_t*>("xyz")));
    EXPECT_EQ((Bytes {0, 0, 0, 0, 'x', 'y', 'z'}), fileOf(whole(2)));
    EXPECT_EQ(-1, Data_OSDBKGLOGO::WritedatatoPicture(2, -1, 3, reinterpret_cast<const uint8_t*>("xyz")));
}

} // namespace
