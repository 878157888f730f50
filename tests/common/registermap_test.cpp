// The register numbers both programs share, against the numbers the device's register map gives.

#include "registermap.h"

#include <gtest/gtest.h>

namespace {

using namespace zorv::reg;

// Checks register constants and address functions against literals written out in full, so a
// changed base or stride shows up as a mismatch instead of moving both sides together. One test
// walks a table of names, actual and expected values; the other tries each 16-bit space number,
// then takes an address apart and builds a base. They share no state and can run in any order.
struct Row {
    const char* name;
    uint32_t actual;
    uint32_t expected;
};

TEST(RegisterMap, ReportRegistersAreTheDevicesNumbers)
{
    // Two indices pin a stride: inputs 0 and 4 lie 0x80 apart, so one input takes 0x20; layers 0
    // and 2 lie 0x60 apart, so one layer takes 0x30.
    const Row rows[] = {
        {"display mode", kDisplayModeReport, 0x13000004},
        {"ip", kIpReport, 0x13000006},
        {"ip mode", kIpModeReport, 0x1300001A},
        {"sync", kSyncReport, 0x1300002A},
        {"system mode", kSysModeReport, 0x1300002C},
        {"genlock status", kGenlockStatusReport, 0x1300009D},
        {"audio output", kAudioOutputReport, 0x1300009E},
        {"heartbeat", kHeartbeatReport, 0x13001004},
        {"input 0", inputStatusReport(0), 0x13010001},
        {"input 4", inputStatusReport(4), 0x13010081},
        {"audio of input 2", inputAudioReport(2), 0x13019035},
        {"layer 0", layerReport(0), 0x13020010},
        {"layer 2", layerReport(2), 0x13020070},
        {"crop 0 of group 0", windowCropReport(0, 0), 0x13024014},
        {"crop 2 of group 3", windowCropReport(2, 3), 0x1302414C},
        {"screen", kScreenReport, 0x13030000},
        {"programme resolution", kOutputResolutionReport, 0x13040003},
        {"bypass resolution", kBypassResolutionReport, 0x13040010},
        {"preview resolution", kPreviewResolutionReport, 0x13041401},
        {"preview flag", kPreviewOutputFlagReport, 0x13042007},
        {"image quality 7", imageQualityReport(7), 0x1305008C},
        {"mosaic", kInputMosaicReport, 0x13060000},
        {"OSD record", kOsdReport, 0x13411000},
        {"picture 0", picturePresentReport(0), 0x13412000},
        {"picture 7", picturePresentReport(7), 0x13412007},
        {"self test", kSelfTestReport, 0x13800000},
        {"ready", kReadyReport, 0x14000000},
        {"plinthd window origin", kPlinthdWindowOrigin, 0x020001F0},
        {"3D on", k3DEnableReport, 0x02000039},
        {"3D eye order", k3DEyeOrderReport, 0x02000041},
        {"3D video type", k3DVideoTypeReport, 0x02000042},
        {"3D right start x", k3DRightStartXReport, 0x02000089},
        {"3D right start y", k3DRightStartYReport, 0x0200008B},
        {"3D launcher state", k3DLauncherStateReport, 0x02002001},
        {"3D launcher delay", k3DLauncherDelayReport, 0x02002002},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.expected, r.actual) << r.name;
}

TEST(RegisterMap, OnlyThePictureSpacesAreNotCopied)
{
    // The counter must be wider than 16 bits: a uint16_t would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (uint32_t space = 0; space <= 0xFFFF; ++space)
        EXPECT_EQ(space != 0x1340 && space != 0x1341, isCopiedSpace(space)) << std::hex << space;
    // The space is the upper half of the address: 0x13024014 >> 16 is 0x1302.
    EXPECT_EQ(0x1302u, spaceOf(0x13024014));
    EXPECT_EQ(0x13020000u, spaceBase(kSpaceWindows));
}

} // namespace
