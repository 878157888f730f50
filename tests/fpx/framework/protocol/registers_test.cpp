// The registers both programs name, as the panel's tables take them: every report register the panel handles is
// in the receive table, with the length of the record its parser reads, and the catalogue's reads of whole
// blocks cover records of that table, each within its block.

#include "proto3rdreceiveparse.h"
#include "registermap.h"
#include "tgprotocolparser3rd.h"

#include "fpxtest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

namespace reg = zorv::reg;

struct Report {
    std::string name;
    uint32_t address;
    uint32_t length; // the record the parser reads; 0 for a text of any length
};

void PrintTo(const Report& r, std::ostream* os) { *os << r.name; }

std::vector<Report> handledReports()
{
    std::vector<Report> v = {
        {"DisplayMode", reg::kDisplayModeReport, 1},
        {"Ip", reg::kIpReport, 20},
        {"IpMode", reg::kIpModeReport, 1},
        {"Sync", reg::kSyncReport, 2},
        {"SysMode", reg::kSysModeReport, 1},
        {"GenlockStatus", reg::kGenlockStatusReport, 1},
        {"AudioOutput", reg::kAudioOutputReport, 2},
        {"Screen", reg::kScreenReport, 28},
        {"OutputResolution", reg::kOutputResolutionReport, 6},
        {"BypassResolution", reg::kBypassResolutionReport, 9},
        {"PreviewResolution", reg::kPreviewResolutionReport, 6},
        {"PreviewOutputFlag", reg::kPreviewOutputFlagReport, 1},
        {"InputMosaic", reg::kInputMosaicReport, 33},   // the two regions' source codes end at byte 32
        {"Osd", reg::kOsdReport, 40},                   // the fields the panel shows, of the 64-byte record
        {"SelfTest", reg::kSelfTestReport, 0},
        {"Ready", reg::kReadyReport, 1},
        {"3DEnable", reg::k3DEnableReport, 1},
        {"3DEyeOrder", reg::k3DEyeOrderReport, 1},
        {"3DVideoType", reg::k3DVideoTypeReport, 1},
        {"3DRightStartX", reg::k3DRightStartXReport, 2},
        {"3DRightStartY", reg::k3DRightStartYReport, 2},
        {"3DLauncherState", reg::k3DLauncherStateReport, 1},
        {"3DLauncherDelay", reg::k3DLauncherDelayReport, 3},
        {"PlinthdWindowOrigin", reg::kPlinthdWindowOrigin, 8},
        {"FactoryReset", reg::kFactoryResetCommand, 1},
        {"CardBrightness", reg::kCardBrightness, 1},
    };
    const auto add = [&](const std::string& name, uint32_t address, uint32_t length) {
        v.push_back({name, address, length});
    };
    for (uint32_t n = 0; n < 9; ++n) // eight inputs and the genlock reference
        add("InputStatus" + std::to_string(n), reg::inputStatusReport(n), 27);
    for (uint32_t n = 0; n < 8; ++n) {
        add("InputAudio" + std::to_string(n), reg::inputAudioReport(n), 1);
        add("ImageQuality" + std::to_string(n), reg::imageQualityReport(n), 7);
        add("PicturePresent" + std::to_string(n), reg::picturePresentReport(n), 1);
    }
    for (uint32_t w = 0; w < 3; ++w) {
        add("Layer" + std::to_string(w), reg::layerReport(w), 48);
        // Window 0 crops nine input slots, the picture-in-picture windows six.
        for (uint32_t g = 0; g < (w == 0 ? 9u : 6u); ++g)
            add("Crop" + std::to_string(w) + "_" + std::to_string(g), reg::windowCropReport(w, g), 11);
    }
    return v;
}

// The receive table as the decoder enters it: a later row of an address replaces an earlier one.
std::map<uint32_t, const ZORV::Function_Recive3rd_cmd*> receiveTable()
{
    int count = 0;
    const ZORV::Function_Recive3rd_cmd* rows = ZORV::Proto3rdReceiveParse::table(count);
    std::map<uint32_t, const ZORV::Function_Recive3rd_cmd*> out;
    for (int i = 0; i < count; ++i)
        out[rows[i].address] = &rows[i];
    return out;
}

class HandledReport : public ::testing::TestWithParam<Report> {};

TEST_P(HandledReport, IsInTheReceiveTableWithItsRecordLength)
{
    const Report& r = GetParam();
    const auto table = receiveTable();
    ASSERT_EQ(1u, table.count(r.address)) << std::hex << r.address;
    const ZORV::Function_Recive3rd_cmd* row = table.at(r.address);
    EXPECT_NE(nullptr, row->parser);
    EXPECT_EQ(r.length, row->minLength);
}

INSTANTIATE_TEST_SUITE_P(Table, HandledReport, ::testing::ValuesIn(handledReports()),
                         [](const ::testing::TestParamInfo<Report>& i) { return i.param.name; });

// Reports the panel takes before its decoder, or not at all, have no row: the heartbeat is recognised by the
// third protocol itself; the splicing switch is written, never shown.
TEST(ReceiveTable, HasNoRowForTheReportsItDoesNotDecode)
{
    const auto table = receiveTable();
    for (uint32_t address : {reg::kHeartbeatReport, reg::kSplicingReport})
        EXPECT_EQ(0u, table.count(address)) << std::hex << address;
}

// A read of a whole block: its records as the report registers number them.
struct BlockRead {
    const char* name;
    catalogue::Read read;
    uint32_t (*record)(uint32_t n);
    uint32_t records;
};

void PrintTo(const BlockRead& b, std::ostream* os) { *os << b.name; }

const BlockRead kBlockReads[] = {
    {"InputSourceStatus", TGProtocolParser3rd::Get_InputSourceStatus, reg::inputStatusReport, 8},
    {"LayerInfo", TGProtocolParser3rd::Get_LayerInfo, reg::layerReport, 3},
    {"QualitySource", TGProtocolParser3rd::Get_QualitySource, reg::imageQualityReport, 8},
};

class CatalogueRead : public ::testing::TestWithParam<BlockRead> {};

TEST_P(CatalogueRead, CoversWholeRecordsOfTheReceiveTable)
{
    const BlockRead& b = GetParam();
    const uint32_t stride = b.record(1) - b.record(0);
    EXPECT_EQ(b.record(0), b.read.reg);
    EXPECT_EQ(b.records * stride, static_cast<uint32_t>(b.read.length));
    const auto table = receiveTable();
    for (uint32_t n = 0; n < b.records; ++n) {
        const auto it = table.find(b.record(n));
        ASSERT_NE(table.end(), it) << "record " << n;
        EXPECT_LE(it->second->minLength, stride) << "record " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CatalogueRead, ::testing::ValuesIn(kBlockReads),
                         [](const ::testing::TestParamInfo<BlockRead>& i) { return std::string(i.param.name); });

} // namespace
