// Every record PC software can write, written through the relay, applied by the daemon, and read back the same after
// the daemon was stopped by its pid and started again in the same root: the working scene (windows, crops, image
// quality) and the stored records (general settings, mosaic, backup, inputs, outputs, 3D, OSD, scene names, the
// schedule and a stored scene).

#include "simtest.h"

#include <gtest/gtest.h>
#include <string>

namespace zorv::test {
namespace {

struct StoredWrite {
    const char* name;
    uint32_t reg;     // where the write goes
    const char* hex;  // what it writes
    uint32_t readReg; // where it is read back
    unsigned readLength;
    unsigned at;        // byte of the read where the written value shows
    const char* shows;  // what shows there ("" when it is the written bytes)
};

// clang-format off
const StoredWrite kWrites[] = {
    // The general record: fade-to-black time (1.5 s), then the audio output and its volume, one register each.
    {"FadeToBlackTime",  0x13000033, "9600",                       0x13000033,  2, 0, ""},
    {"AudioOutput",      0x1300009E, "02",                         0x1300009E,  2, 0, ""},
    {"AudioVolume",      0x1300009F, "19",                         0x1300009E,  2, 1, ""},
    // Window 0 at 100, 50, 640 x 480.
    {"WindowPosition",   0x13020015, "64000000320000008002000" "0e0010000", 0x13020010, 48, 5, ""},
    // The crop of window 0 on input group 0: on, from 8, 4, 320 x 200 (the source code is the group's own).
    {"WindowCrop",       0x13024014, "00000108000400400" "1c800",    0x13024014, 11, 2, "0108000400400" "1c800"},
    // Brightness of input group 0.
    {"ImageQuality",     0x13050001, "40",                         0x13050000,  2, 1, ""},
    // The output frame rate: 50 Hz.
    {"OutputFrameRate",  0x13040007, "8813",                       0x13040007,  2, 0, ""},
    // Region 0 of the mosaic starting at x 0x0123.
    {"MosaicStartX",     0x13060012, "2301",                       0x13060012,  2, 0, ""},
    // Input backup switched on.
    {"InputBackup",      0x13120000, "5b",                         0x13120000,  1, 0, ""},
    // HDCP off and audio setting 2 of input group 0 (its record from 0x13019001).
    {"InputHdcp",        0x13019004, "01",                         0x13019001, 16, 3, ""},
    {"InputAudio",       0x13019005, "02",                         0x13019001, 16, 4, ""},
    // 3D output on.
    {"ThreeDEnable",     0x02000039, "a8",                         0x02000039,  1, 0, ""},
    // The OSD control record's bytes 32 to 35.
    {"OsdControl",       0x13411020, "11223344",                   0x13411000, 64, 32, ""},
    // Scene 2 named "soak".
    {"SceneName",        0x13203000, "736f616b",                   0x13203000, 256, 0, ""},
    // The schedule switched off with no entries (byte 9 0: the record, not the clock).
    {"Schedule",         0x13110000, "01000000000000000000",       0x13110000,  2, 0, "0100"},
    // Scene 3 stored from the working scene; the list shows slot 3 and the working scene.
    {"SceneSaved",       0x13510102, "03",                         0x13511000,  5, 0, "0203000a02"},
};
// clang-format on

// A scene name write carries all 256 bytes: the name, then zeros.
std::string written(const StoredWrite& w)
{
    std::string hex = w.hex;
    if (w.reg == 0x13203000)
        hex.resize(512, '0');
    return hex;
}

// What the read shows of the write.
std::string shownOf(const StoredWrite& w)
{
    return *w.shows != '\0' ? std::string(w.shows) : written(w);
}

// The bytes of a read from byte `at` on, as many as `shows` has; "" when the read is not answered.
std::string shownIn(const SimDevice& device, const StoredWrite& w, const std::string& shows)
{
    const std::string data = device.readData(w.readReg, w.readLength);
    return data.size() < 2 * w.at + shows.size() ? std::string() : data.substr(2 * w.at, shows.size());
}

TEST(DaemonRestart, EveryWrittenRecordReadsBackAfterARestart)
{
    SimDevice device;
    ASSERT_TRUE(device.start());

    for (const StoredWrite& w : kWrites) {
        SCOPED_TRACE(w.name);
        ASSERT_EQ(0, device.write(w.reg, written(w)).status);
        const std::string shows = shownOf(w);
        EXPECT_TRUE(waitFor([&] { return shownIn(device, w, shows) == shows; }, kSimWait))
            << device.readData(w.readReg, w.readLength);
    }
    // The change worker applies and stores in order: once a last write reads back, every one before it is stored.
    ASSERT_EQ(0, device.write(0x13060014, "4500").status);
    ASSERT_TRUE(device.readsBack(0x13060014, 2, "4500"));

    const pid_t before = device.daemon().pid();
    ASSERT_TRUE(device.restartDaemon());
    ASSERT_NE(before, device.daemon().pid());
    for (const StoredWrite& w : kWrites) {
        SCOPED_TRACE(w.name);
        const std::string shows = shownOf(w);
        EXPECT_EQ(shows, shownIn(device, w, shows)) << device.readData(w.readReg, w.readLength);
    }
}

} // namespace
} // namespace zorv::test
