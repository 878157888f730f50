// The factory reset requested through the command register, in each of its modes, against the host platform: the
// answer leaves first, then the change worker writes the default records into flash, clears the scenes, sets the
// network, makes the flash durable and restarts the device (recorded in var/sim/commands.log, never run here).

#include "scenes_fixture.h"
#include "waitfor.h"
#include "zorv_netinfo.h"
#include "zorv_sysconf.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kFactoryReset = 0x01000002;

// The general record before the reset: every byte its own, then the fields a user sets.
GeneralVal_T userRecord(uint8_t dhcpEn)
{
    GeneralVal_T v;
    const Bytes bytes = pattern(sizeof v, 1, 0x10);
    std::memcpy(&v, bytes.data(), sizeof v);
    const uint16_t ip[4] = {172, 16, 0, 5};
    const uint16_t mask[4] = {255, 255, 0, 0};
    const uint8_t gw[4] = {172, 16, 0, 1};
    std::memcpy(v.IpAdr, ip, sizeof ip);
    std::memcpy(v.SubMask, mask, sizeof mask);
    std::memcpy(v.GateWay, gw, sizeof gw);
    v.DhcpEn = dhcpEn;
    v.VideoBypass = 1;
    v.SourceEffect = 1;
    return v;
}

// The general record the reset leaves: the defaults written out here field by field.
GeneralVal_T resetRecord(GeneralVal_T v, bool network)
{
    if (network) {
        const uint16_t ip[4] = {192, 168, 0, 10};
        const uint16_t mask[4] = {255, 255, 255, 0};
        const uint8_t gw[4] = {192, 168, 0, 1};
        std::memcpy(v.IpAdr, ip, sizeof ip);
        std::memcpy(v.SubMask, mask, sizeof mask);
        std::memcpy(v.GateWay, gw, sizeof gw);
        v.VideoBypass = 0;
    }
    v.SourceEffect = v.VideoBypass == 0 ? 1 : 0;
    v.SourceEffectTime = 50;
    v.TestBriValue = 3;
    v.TestSpaceValue = 6;
    v.TestSpdValue = 4;
    v.SceneNo = 255;
    v.SyncModeState = 0;
    v.SyncModeSel = 3;
    v.SysMode = 0;
    v.FtbSupport = 1;
    v.FtbTime = 0;
    v.DispMode = 3;
    v.SplicSwitch = 0;
    std::memset(v.SplicName, 0, sizeof v.SplicName);
    v.AudioOutputSelect = 1;
    v.AudioVolume = 100;
    return v;
}

class FactoryReset : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        ASSERT_EQ(0, zorv_sysconf_write_defaults());
        ASSERT_EQ(0, zorv_netinfo_write_defaults());
        ASSERT_EQ(0, netinfo_set_curr_ip("172.16.0.5", "255.255.0.0", "172.16.0.1"));
        for (uint8_t n = 0; n < 10; ++n)
            Data_Preset::getInstance()->SaveScene(n, 1, 0);
        // Reserved bytes with contents of their own, which the reset keeps.
        std::memcpy(global()->InputBackup.SetPara.Reserve, pattern(14, 3, 1).data(), 14);
        std::memcpy(Data_Screen::getInstance()->Screen2ParaReg.Reserve, pattern(13, 5, 2).data(), 13);
        Data_Preset::getInstance()->LoadScene = _LoadScene_T {3, 3};
        writeFlash(0x2F10, {3, 3});
        clearSent();
    }

    void useRecord(const GeneralVal_T& v)
    {
        global()->VR_State = v;
        writeFlash(0x2000, bytesOf(v));
    }

    std::string commands() { return readFile(m_root.at("/var/sim/commands.log")); }

    std::string libraryAddress()
    {
        char ip[16] = {}, mask[16] = {}, gw[16] = {};
        int mode = -1;
        if (netinfo_get_curr_ip(ip, mask, gw, &mode) != 0)
            return "";
        return std::string(ip) + " " + mask + " " + gw + " mode " + std::to_string(mode);
    }
};

struct ModeCase {
    const char* name;
    uint8_t mode;
    uint8_t dhcpEn;
    bool network;      // address and bypass back to their defaults
    bool scenesCleared;
    const char* library; // the network library's address afterwards
    const char* commands;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class FactoryResetMode : public FactoryReset, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FactoryResetMode, IsAnsweredThenStoresTheDefaults)
{
    const ModeCase& c = GetParam();
    const GeneralVal_T before = userRecord(c.dhcpEn);
    useRecord(before);
    std::vector<Bytes> storedScenes;
    for (uint32_t n = 0; n < 10; ++n)
        storedScenes.push_back(slot(n));

    // The answer leaves before anything is reset.
    const Answer a = request(requestFrame(1, 1, kFactoryReset, {c.mode, 0x55}), kPcTask);
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ(bytesOf(before), flash(0x2000, 161));
    EXPECT_EQ("", commands());

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(1, runChanges());
    // The flash is made durable and given 5 s before the restart.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(c.commands, commands());

    const GeneralVal_T expected = resetRecord(before, c.network);
    EXPECT_EQ(bytesOf(expected), flash(0x2000, 161));
    EXPECT_EQ(bytesOf(expected), bytesOf(global()->VR_State));

    const Bytes threeD = hexBytes("00 64 28 C0 03 C0 03 00 F8 59 0D");
    // The working scene's copy at 0xF550 is then the cleared scene's, checked with the slot below.
    EXPECT_EQ(threeD, flash(0x2400, 11));
    EXPECT_EQ(threeD, bytesOf(global()->_3DPara));

    Bytes inputs;
    for (int g = 0; g < 8; ++g)
        inputs = cat({inputs, hexBytes("00 0F 38 04 70 17")}); // 3840 x 1080 at 60 Hz
    inputs = cat({inputs, hexBytes("01 01 01 01 01 00 01 00 01 00 01 00 01 00 01 00")}); // HDCP off; audio on A, B
    EXPECT_EQ(inputs, flash(0x15600, 64));

    EXPECT_EQ(hexBytes("00 0A 00 80 00 80 00 70 17 00 80 07 38 04 70 17"), flash(0xF600, 16));
    EXPECT_EQ(Bytes {0}, flash(0x2F00, 1));
    EXPECT_EQ(hexBytes("80 00 00 00 80 00 00 00"), flash(0xC20000, 8));
    EXPECT_EQ(cat({hexBytes("01 01 01"), pattern(13, 5, 2), hexBytes("00 00 00 00 00 00 00 00 80 00 80 00")}),
              flash(0x12600, 28));

    // Backup pairs A/B and C/D and the mosaic group with itself, all off; groups 0 and 2 are 0x61 and 0x69.
    EXPECT_EQ(cat({hexBytes("00 03"), pattern(14, 3, 1), hexBytes("61 00 FF 01  69 02 FF 03  E0 07 FF 07"),
                   Bytes(25, 0)}),
              flash(0x10600, 53));

    EXPECT_EQ(hexBytes("FF FF"), flash(0x2F10, 2));
    EXPECT_EQ(255, Data_Preset::getInstance()->LoadScene.LoadPVW);

    const Bytes working = slot(10);
    EXPECT_EQ(savedHeader(2), slice(working, 0, 512));
    expectDefaultRecords(working, true);
    for (uint32_t n = 0; n < 10; ++n) {
        const Bytes s = slot(n);
        if (!c.scenesCleared) {
            EXPECT_EQ(storedScenes[n], s) << "scene " << n;
            continue;
        }
        EXPECT_EQ(Bytes(512, 0), slice(s, 0, 512)) << "scene " << n;
        expectDefaultRecords(s, false);
    }

    EXPECT_EQ(c.library, libraryAddress());
    EXPECT_EQ(c.dhcpEn == kDhcpOn && c.network && c.mode != 2, global()->dhcp_flg);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FactoryResetMode,
    ::testing::Values(
        ModeCase {"KeepsTheNetworkAndTheScenes", 0, 0, false, false, "172.16.0.5 255.255.0.0 172.16.0.1 mode 0",
                  "sync\nreboot -f\n"},
        ModeCase {"AppliesTheDefaultAddress", 1, 0, true, true, "192.168.0.10 255.255.255.0 192.168.0.1 mode 0",
                  "sync\nreboot -f\n"},
        ModeCase {"SwitchesToDhcpWhenItIsOn", 1, kDhcpOn, true, true,
                  "192.168.0.100 255.255.255.0 192.168.0.1 mode 1", "sync\nreboot -f\n"},
        ModeCase {"AnyOtherModeIsMode1", 0x7F, 0, true, true, "192.168.0.10 255.255.255.0 192.168.0.1 mode 0",
                  "sync\nreboot -f\n"},
        ModeCase {"Mode2NeitherAppliesTheAddressNorRestarts", 2, 0, true, true,
                  "172.16.0.5 255.255.0.0 172.16.0.1 mode 0", "sync\n"}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(FactoryReset, RegistersAreServedWhileTheResetWaitsForTheFlash)
{
    useRecord(userRecord(0));
    ASSERT_EQ(0, request(requestFrame(1, 1, kFactoryReset, {2}), kPcTask).ack);
    std::atomic<bool> done {false};
    std::thread worker([this, &done] {
        runChanges();
        done = true;
    });
    const bool waiting = waitFor([this] { return commands() == "sync\n"; }, 60s);
    // A read while the worker waits its 5 s for the flash is answered at once, not after the reset.
    const auto start = std::chrono::steady_clock::now();
    const Answer mosaic = request(readFrame(1, 0x13060000, 48));
    const auto took = std::chrono::steady_clock::now() - start;
    const bool doneAtAnswer = done;
    worker.join();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(0, mosaic.ack);
    EXPECT_EQ(48u, mosaic.data.size());
    EXPECT_FALSE(doneAtAnswer);
    // Sound: under a millisecond; the fault, a read that waits for the reset, waits out its 5 s.
    EXPECT_LT(took, 3s);
}

TEST_F(FactoryReset, AReadResetsNothing)
{
    useRecord(userRecord(0));
    EXPECT_EQ(0, request(readFrame(1, kFactoryReset, 1)).ack);
    EXPECT_EQ(0, runChanges());
    EXPECT_EQ("", commands());
    EXPECT_EQ(bytesOf(userRecord(0)), flash(0x2000, 161));
}

} // namespace
