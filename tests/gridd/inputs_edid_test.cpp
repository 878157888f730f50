// The EDID images the DVI and HDMI inputs present: the template of the input's kind with the preferred timing of
// the mode the user set, loaded into the board; checked byte for byte where the timing is known and by the outside
// decoder edid-decode as a whole.

#include "commandrunner.h"
#include "cvt.h"
#include "data_common.h"
#include "flashlayout.h"
#include "griddharness.h"
#include "inputSource.h"
#include "zorv_board.h"
#include "zorv_fault.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr size_t kDtd = 54;
constexpr size_t kDtdSize = 18;

Bytes slice(const Bytes& b, size_t from, size_t n)
{
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
}

// Hex digits in pairs without separators, as the board log writes them.
Bytes pairsOf(const std::string& hex)
{
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

unsigned blockSum(const Bytes& image, size_t block)
{
    unsigned s = 0;
    for (size_t i = 0; i < 128; ++i)
        s += image[block * 128 + i];
    return s & 0xFF;
}

class InputEdid : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        m_haveDecoder = zorv::runCommand({"edid-decode", "--version"}).status >= 0;
    }

    static InputSource* in() { return InputSource::getInstance(); }

    // The images the boards took, in order, with the object id they went to.
    std::vector<std::pair<std::string, Bytes>> loadedImages()
    {
        std::vector<std::pair<std::string, Bytes>> out;
        std::istringstream lines(readFile(m_root.at("/var/sim/boards.log")));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("ll_input_set_edid ", 0) != 0)
                continue;
            const size_t id = line.find("id=");
            const size_t data = line.find("data=");
            if (id == std::string::npos || data == std::string::npos)
                continue;
            out.emplace_back(line.substr(id + 3, 6), pairsOf(line.substr(data + 5)));
        }
        return out;
    }

    // What edid-decode -c makes of an image; "" when it is not installed (scripts/test installs it).
    std::string decode(const Bytes& image)
    {
        if (!m_haveDecoder)
            return "";
        const std::string path = m_root.at("/edid.bin");
        EXPECT_TRUE(writeFile(path, std::string(image.begin(), image.end())));
        return zorv::runCommand({"edid-decode", "-c", path}).output;
    }

    void expectConforms(const Bytes& image)
    {
        if (!m_haveDecoder) {
            ADD_FAILURE() << "edid-decode is not installed; scripts/test installs it";
            return;
        }
        const std::string text = decode(image);
        EXPECT_NE(std::string::npos, text.find("EDID conformity: PASS")) << text;
        EXPECT_EQ(std::string::npos, text.find("Failures:")) << text;
    }

    bool m_haveDecoder = false;
};

// --- the preferred timing --------------------------------------------------------------------------------------------

struct TimingCase {
    const char* name;
    uint16_t width;
    uint16_t height;
    uint16_t rate; // hundredths of a hertz
    const char* dtd;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class PreferredTiming : public InputEdid, public ::testing::WithParamInterface<TimingCase> {};

// 1080p60 from the table: 60 x 2200 x 1125 = 148.5 MHz (14850 in 10 kHz units), blanking 280/45, sync offset 88/4,
// width 44/5, digital separate sync. At 59.94 Hz the clock is 148.5 MHz x 1000/1001, 14835, trimmed to 14836, the
// first clock whose stated rate is 59.94 Hz. 1366 x 768 at 60 Hz takes the first row within 0.4 Hz (row 37:
// 1792 x 798 totals, blanking 426/30, sync 143/3, start 356/27): 85.80096 MHz, 8580, trimmed to 8581.
TEST_P(PreferredTiming, IsTheTableTimingWithItsClockTrimmed)
{
    const TimingCase& c = GetParam();
    in()->EDIDSetByMode(2, c.width, c.height, c.rate);
    const auto images = loadedImages();
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ("0x0200", images[0].first) << "the board of group 2";
    const Bytes& image = images[0].second;
    ASSERT_EQ(256u, image.size());
    EXPECT_EQ(hexBytes(c.dtd), slice(image, kDtd, kDtdSize));
    EXPECT_EQ(0u, blockSum(image, 0));
    EXPECT_EQ(0u, blockSum(image, 1));
    expectConforms(image);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PreferredTiming,
    ::testing::Values(
        TimingCase {"p1080at60", 1920, 1080, 6000, "02 3A 80 18 71 38 2D 40 58 2C 45 00 00 00 00 00 00 18"},
        TimingCase {"p1080at5994", 1920, 1080, 5994, "F4 39 80 18 71 38 2D 40 58 2C 45 00 00 00 00 00 00 18"},
        TimingCase {"w1366at60", 1366, 768, 6000, "85 21 56 AA 51 00 1E 30 46 8F 33 00 00 00 00 00 00 18"}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

struct CvtCase {
    const char* name;
    uint16_t width;
    uint16_t height;
    uint16_t rate;
};

void PrintTo(const CvtCase& c, std::ostream* os) { *os << c.name; }

class CvtTiming : public InputEdid, public ::testing::WithParamInterface<CvtCase> {};

// A mode the table does not hold (another size, or a rate 0.4 Hz or more from the rows of its size) takes the CVT
// reduced-blanking timing, with the clock trimmed until the descriptor states the wanted rate.
TEST_P(CvtTiming, TakesTheReducedBlankingTimingAtTheWantedRate)
{
    const CvtCase& c = GetParam();
    __mode m;
    vert_refresh(c.width, c.height, c.rate / 100.0f, 0, 1, 0, 0, &m);
    in()->EDIDSetByMode(0, c.width, c.height, c.rate);
    const auto images = loadedImages();
    ASSERT_EQ(1u, images.size());
    const Bytes d = slice(images[0].second, kDtd, kDtdSize);
    const unsigned clock = d[0] | d[1] << 8;
    const unsigned hActive = d[2] | (d[4] >> 4) << 8, hBlank = d[3] | (d[4] & 0x0F) << 8;
    const unsigned vActive = d[5] | (d[7] >> 4) << 8, vBlank = d[6] | (d[7] & 0x0F) << 8;
    EXPECT_EQ(static_cast<unsigned>(m.hr), hActive);
    EXPECT_EQ(static_cast<unsigned>(m.hfl - m.hr), hBlank);
    EXPECT_EQ(static_cast<unsigned>(m.vr), vActive);
    EXPECT_EQ(static_cast<unsigned>(m.vfl - m.vr), vBlank);
    EXPECT_EQ(static_cast<unsigned>(m.hss - m.hr), d[8] | (d[11] >> 6) << 8) << "sync offset";
    EXPECT_EQ(static_cast<unsigned>(m.hse - m.hss), d[9] | (d[11] >> 4 & 3) << 8) << "sync width";
    // The stated rate, in hundredths of a hertz as a reader truncates it, is the wanted one.
    const double stated = clock * 10000.0 / ((vBlank + vActive) * (hBlank + hActive)) * 100.0;
    EXPECT_EQ(c.rate, static_cast<unsigned>(stated));
    expectConforms(images[0].second);
}

INSTANTIATE_TEST_SUITE_P(Modes, CvtTiming,
                         ::testing::Values(CvtCase {"p1080at50", 1920, 1080, 5000},
                                           CvtCase {"SizeNotInTheTable", 1920, 1081, 6000},
                                           CvtCase {"w1280x720at30", 1280, 720, 3000}),
                         [](const ::testing::TestParamInfo<CvtCase>& info) { return info.param.name; });

struct DmtCase {
    uint16_t width;
    uint16_t height;
    uint16_t rateX10;
    int hTotal; // 0: no row
};

class DmtLookup : public InputEdid, public ::testing::WithParamInterface<DmtCase> {};

TEST_P(DmtLookup, FindsTheFirstRowWithinFourTenthsOfAHertz)
{
    const DmtCase& c = GetParam();
    mode_table_t row {};
    EXPECT_EQ(c.hTotal != 0, in()->GetDmtTiming(c.width, c.height, c.rateX10, &row));
    if (c.hTotal != 0) {
        EXPECT_EQ(c.hTotal, +row.h_total);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DmtLookup,
                         ::testing::Values(DmtCase {1920, 1080, 600, 2200}, DmtCase {1920, 1080, 599, 2200},
                                           DmtCase {1920, 1080, 604, 2200}, DmtCase {1920, 1080, 605, 0},
                                           DmtCase {1920, 1080, 500, 0}, DmtCase {1920, 1081, 600, 0},
                                           DmtCase {1366, 768, 600, 1792}, DmtCase {1024, 768, 750, 1312},
                                           DmtCase {800, 600, 500, 960}));

// --- the image of each kind of input ---------------------------------------------------------------------------------

struct InputCase {
    const char* name;
    uint8_t group;
    const char* board;
    bool dviName;
    uint16_t width;
    uint16_t height;
    uint16_t rate;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputImage : public InputEdid, public ::testing::WithParamInterface<InputCase> {};

// The images of the default inputs conform for the resolutions a user stores (the display ranges hold a preferred
// rate above the template's); the DVI inputs carry the product name "ZORV DVI", the HDMI inputs do not.
TEST_P(InputImage, ConformsAndNamesOnlyTheDviInputs)
{
    const InputCase& c = GetParam();
    in()->InSetPara.InRes[c.group] = InResPara_T {c.width, c.height, c.rate};
    const InResPara_T stored = in()->InSetPara.InRes[c.group];
    in()->EDIDSetByMode(c.group, stored.InResHor, stored.InResVer, stored.InResFrame);
    const auto images = loadedImages();
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ(c.board, images[0].first);
    const Bytes& image = images[0].second;
    expectConforms(image);
    const std::string text = decode(image);
    if (m_haveDecoder) {
        EXPECT_EQ(c.dviName, text.find("Display Product Name: 'ZORV DVI'") != std::string::npos) << text;
        std::ostringstream mode;
        mode << "DTD 1:  " << c.width << "x" << c.height;
        EXPECT_NE(std::string::npos, text.find(mode.str())) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputImage,
    ::testing::Values(InputCase {"Hdmi1At1080p60", 0, "0x0000", false, 1920, 1080, 6000},
                      InputCase {"Hdmi2At720p5994", 1, "0x0100", false, 1280, 720, 5994},
                      InputCase {"Dvi1At1080p60", 2, "0x0200", true, 1920, 1080, 6000},
                      InputCase {"Dvi1At1024x768at75", 2, "0x0200", true, 1024, 768, 7500},
                      InputCase {"Dvi2At1366x768at60", 3, "0x0300", true, 1366, 768, 6000},
                      InputCase {"Dvi2At1600x1200at60", 3, "0x0300", true, 1600, 1200, 6000},
                      InputCase {"Hdmi1At1920x1200at50", 0, "0x0000", false, 1920, 1200, 5000},
                      InputCase {"Hdmi2At1280x1024at85", 1, "0x0100", false, 1280, 1024, 8500}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return info.param.name; });

TEST_F(InputEdid, InputsWithoutAnImageGetNone)
{
    in()->EDIDSetByMode(4, 1920, 1080, 6000); // SDI
    in()->EDIDSetByMode(5, 1920, 1080, 6000); // optical
    in()->EDIDSetByMode(7, 1920, 1080, 6000); // the mosaic
    in()->EDIDSetByMode(9, 1920, 1080, 6000); // beyond the table
    EXPECT_TRUE(loadedImages().empty());
    uint8_t image[256];
    std::memset(image, 0x5A, sizeof image);
    EXPECT_FALSE(in()->ReadEDIDInfo(0x30, 4, image));
    EXPECT_EQ(Bytes(256, 0x5A), Bytes(image, image + 256)) << "left as it was";
}

// The descriptor states the active width and height in 12 bits each: 4095 is the largest it holds, and 4096
// would read as 0. Such a size loads no image; the largest one does.
TEST_F(InputEdid, ASizeTheDescriptorCannotHoldLoadsNothing)
{
    for (const auto& size : {std::pair<uint16_t, uint16_t> {4096, 2160}, {1920, 4096}, {0, 1080}})
        in()->EDIDSetByMode(2, size.first, size.second, 3000);
    EXPECT_TRUE(loadedImages().empty());

    in()->EDIDSetByMode(2, 4095, 2160, 3000);
    const auto images = loadedImages();
    ASSERT_EQ(1u, images.size());
    const Bytes dtd = slice(images[0].second, kDtd, kDtdSize);
    EXPECT_EQ(4095u, dtd[2] | (dtd[4] & 0xF0u) << 4) << "active width";
    EXPECT_EQ(2160u, dtd[5] | (dtd[7] & 0xF0u) << 4) << "active height";
}

TEST_F(InputEdid, ARefusedLoadIsOnlyLogged)
{
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_BOARD_EDID, 1));
    in()->EDIDSetByMode(2, 1920, 1080, 6000);
    std::istringstream lines(readFile(m_root.at("/var/sim/boards.log")));
    std::vector<std::string> loads;
    for (std::string line; std::getline(lines, line);)
        loads.push_back(line.substr(0, line.find(" data=")));
    EXPECT_EQ((std::vector<std::string> {"ll_input_set_edid id=0x0200 len=256 result=-3"}), loads)
        << "tried once, not again";
}

// --- the checks of a model -------------------------------------------------------------------------------------------

struct VerifyCase {
    const char* name;
    size_t byte;       // the byte changed in a good image: its lowest bit turned over
    size_t extension;  // a byte of the extension also changed so, or 0
    bool fixBase;      // the base checksum is made right again
    bool accepted;
};

void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.name; }

class ModelCheck : public InputEdid, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(ModelCheck, AcceptsOnlyAWholeImage)
{
    const VerifyCase& c = GetParam();
    uint8_t model[256];
    ASSERT_TRUE(in()->ReadEDIDInfo(0x61, 0, model));
    ASSERT_TRUE(in()->ResT_verify_EDID(model));
    ASSERT_EQ(1, model[126]) << "the template counts one extension";
    model[c.byte] ^= 0x01;
    if (c.extension != 0)
        model[c.extension] ^= 0x01;
    if (c.fixBase) {
        unsigned sum = 0;
        for (int i = 0; i < 127; ++i)
            sum += model[i];
        model[127] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
    }
    EXPECT_EQ(c.accepted, in()->ResT_verify_EDID(model));
    uint8_t out[256];
    std::memset(out, 0, sizeof out);
    EXPECT_EQ(c.accepted ? 0u : 1u, in()->ResT_calEDID_by_model_new(model, out, 1920, 1080, 6000));
    if (!c.accepted) {
        EXPECT_EQ(Bytes(256, 0), Bytes(out, out + 256)) << "nothing made";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, ModelCheck,
    ::testing::Values(VerifyCase {"Header", 0, 0, true, false},
                      VerifyCase {"HeaderEnd", 7, 0, true, false},
                      VerifyCase {"BaseChecksum", 20, 0, false, false},
                      VerifyCase {"ExtensionChecksum", 200, 0, false, false},
                      // byte 126 becomes 0: no extension is counted, so its broken sum does not count either
                      VerifyCase {"NoExtensionCountedItsSumIsNotChecked", 126, 200, true, true}),
    [](const ::testing::TestParamInfo<VerifyCase>& info) { return info.param.name; });

// --- a received image ------------------------------------------------------------------------------------------------

// The preferred timing of a received image becomes the group's EDID resolution, stored, and loaded.
TEST_F(InputEdid, AReceivedImageGivesItsModeToTheGroup)
{
    uint8_t image[256];
    ASSERT_TRUE(in()->ReadEDIDInfo(0x69, 2, image));
    const Bytes dtd = hexBytes("02 3A 80 18 71 38 2D 40 58 2C 45 00 00 00 00 00 00 18"); // 1080p60
    std::memcpy(image + kDtd, dtd.data(), dtd.size());
    in()->EDIDCommStorage(2, image);

    const InResPara_T r = in()->InSetPara.InRes[2];
    EXPECT_EQ(1920, +r.InResHor);
    EXPECT_EQ(1080, +r.InResVer);
    EXPECT_EQ(6000, +r.InResFrame);
    EXPECT_EQ(hexBytes("80 07 38 04 70 17"), flash(zorv::kFlashInputSetRecord + 12, 6));
    // The received image's clock is raised by 5 (10 kHz units), its checksum kept right.
    EXPECT_EQ(0x07, image[kDtd]);
    EXPECT_EQ(0x3A, image[kDtd + 1]);
    EXPECT_EQ(0u, blockSum(Bytes(image, image + 256), 0));
    const auto images = loadedImages();
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ(dtd, slice(images[0].second, kDtd, kDtdSize));

    // A timing without a size is left alone.
    std::memset(image + kDtd, 0, kDtdSize);
    in()->EDIDCommStorage(3, image);
    EXPECT_EQ(0, +in()->InSetPara.InRes[3].InResHor);
    EXPECT_EQ(1u, loadedImages().size());
}

} // namespace
