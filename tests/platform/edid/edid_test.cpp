/*
 * Checks the EDID images that the ModifyEDID_API table builds, from plain templates through
 * changed ones to refused requests. A test zeroes a ModifyEDIDData_t, sets the ModifyState bits
 * that say which fields count, and has a whole image written into its own buffer. The image must
 * first pass the header and checksum tests; then, where edid-decode is installed, it goes through
 * that outside program and the report is searched for the expected text. Where it is not, those
 * tests end as skipped after their byte checks. The last tests pin the record layout, also as C
 * code reports it.
 */
#include "zorv_edid.h"

#include "commandrunner.h"
#include "temproot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Needs C linkage, because a C++ declaration would look for a mangled name that a C object file
// does not have.
extern "C" int zorv_edid_layout_from_c(size_t* sizes, size_t count);

namespace {

using Image = std::array<unsigned char, EDID_IMAGE_SIZE>;

// The fields not named are zero, which matters to the callers: a zero state asks for no change,
// and a zero AdvancedResData leaves the timing to be calculated from the resolution.
ModifyEDIDData_t record(EDIDTemplate_t type, uint8_t state)
{
    ModifyEDIDData_t d;
    std::memset(&d, 0, sizeof d);
    d.EDIDType = type;
    d.ModifyState = state;
    return d;
}

// Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
// After a failure the caller still gets an image, zeros unless the call wrote to it.
Image templateImage(EDIDTemplate_t type)
{
    Image image {};
    EXPECT_EQ(EDID_RESULT_OK, ModifyEDID_API.Get_EDID(type, image.data()));
    return image;
}

// An EDID block is valid when its 128 bytes add up to a multiple of 256, the last byte being
// chosen to make it so. If the first 127 bytes sum to 0x1234, the last is 0xCC and the total
// 0x1300 gives 0 here.
unsigned blockSum(const Image& image, size_t block)
{
    unsigned s = 0;
    for (size_t i = 0; i < 128; ++i)
        s += image[block * 128 + i];
    return s & 0xFF;
}

// The checks the daemon applies before it loads an image: header, base checksum and, with an extension counted,
// the extension's checksum.
void expectLoadable(const Image& image)
{
    const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_EQ(0, std::memcmp(header, image.data(), 8));
    EXPECT_EQ(0u, blockSum(image, 0));
    EXPECT_EQ(1, image[126]) << "every template carries one extension";
    EXPECT_EQ(0u, blockSum(image, 1));
    EXPECT_EQ(0x02, image[128]) << "a CTA-861 extension";
}

// Runs the outside decoder on an image written into the test's root.
class EdidDecoder : public ::testing::Test {
protected:
    // Runs before each test, so the probe is repeated for each. An exit code other than zero still
    // counts as installed.
    void SetUp() override
    {
        // A program that cannot be started reports status -1.
        m_haveDecoder = zorv::runCommand({"edid-decode", "--version"}).status >= 0;
    }

    // Skips the calling test when edid-decode is not installed.
    bool needDecoder()
    {
        // The skip does not leave the calling test, so the caller has to return when this answers
        // false. Failures recorded before the skip still make the test fail.
        if (!m_haveDecoder)
            markSkipped();
        return m_haveDecoder;
    }

    std::string decode(const Image& image)
    {
        const std::string path = m_root.at("/edid.bin");
        // Building the string from iterators keeps the zero bytes, which an image is full of and
        // which would end a C string.
        EXPECT_TRUE(zorv::test::writeFile(path, std::string(image.begin(), image.end())));
        // The -c option asks for the conformity verdict that expectConforms looks for.
        return zorv::runCommand({"edid-decode", "-c", path}).output;
    }

    static void expectConforms(const std::string& text)
    {
        EXPECT_NE(std::string::npos, text.find("EDID conformity: PASS")) << text;
        EXPECT_EQ(std::string::npos, text.find("Failures:")) << text;
    }

    // edid-decode's own CVT reduced-blanking timing of a mode, as its three report lines without their labels.
    static std::vector<std::string> cvtOracle(unsigned w, unsigned h, unsigned hz)
    {
        // For 1920x1080 at 60 Hz this reads w=1920,h=1080,fps=60,rb=1. The expected timing thus
        // comes from a separate implementation and not from the library under test.
        const std::string spec = "w=" + std::to_string(w) + ",h=" + std::to_string(h) + ",fps=" + std::to_string(hz) +
                                 ",rb=1";
        return timingLines(zorv::runCommand({"edid-decode", "--cvt", spec}).output, "CVT:");
    }

    // The three lines that follow `label` in a report (size and rates, horizontal, vertical), trimmed of the
    // label and of a "(RB)" mark.
    static std::vector<std::string> timingLines(const std::string& text, const std::string& label)
    {
        std::vector<std::string> lines;
        const size_t at = text.find(label);
        // An absent label gives an empty list, and a report that ends early gives fewer than three
        // lines. Callers must check the size, because two empty lists compare equal.
        if (at == std::string::npos)
            return lines;
        // The first line is the remainder of the label's own line, so the label's width makes no
        // difference to the comparison.
        std::istringstream in(text.substr(at + label.size()));
        std::string line;
        for (int i = 0; i < 3 && std::getline(in, line); ++i) {
            const size_t rb = line.find(" (RB)");
            // Drops the mark together with whatever follows it on that line.
            if (rb != std::string::npos)
                line.erase(rb);
            const size_t first = line.find_first_not_of(' ');
            const size_t last = line.find_last_not_of(' ');
            // A line of blanks has no first character to cut from and becomes an empty string;
            // otherwise both ends count, so first 2 and last 5 give four characters.
            lines.push_back(first == std::string::npos ? "" : line.substr(first, last - first + 1));
        }
        return lines;
    }

    zorv::test::TempRoot m_root;

private:
    // A function of its own because GTEST_SKIP contains a plain return, which does not compile in
    // needDecoder with its bool result.
    void markSkipped() { GTEST_SKIP() << "edid-decode is not installed; scripts/test installs it"; }
    bool m_haveDecoder = false;
};

// --- templates -------------------------------------------------------------------------------------------------

struct TemplateCase {
    EDIDTemplate_t type;
    const char* name;
    const char* preferred; // the first detailed timing as the decoder reports it
};

// Prints the template number, since several cases share one product name.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << "template " << c.type; }

class Templates : public EdidDecoder, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(Templates, AreLoadableAndConform)
{
    const TemplateCase c = GetParam();
    const Image image = templateImage(c.type);
    expectLoadable(image);
    if (!needDecoder())
        return;
    const std::string text = decode(image);
    expectConforms(text);
    // The quotes belong to the searched text, so a longer name with the same beginning does not
    // match.
    EXPECT_NE(std::string::npos, text.find(std::string("Display Product Name: '") + c.name + "'")) << text;
    EXPECT_NE(std::string::npos, text.find(std::string("DTD 1:  ") + c.preferred)) << text;
}

// Fourteen rows cover the fourteen template numbers 0 to 13; a further template needs its own row
// to be checked. Note that the VIC and WideRes variants are expected to prefer 1920x1080 despite
// the 4K2K in their names, and HDMI2DP_4K2K prefers 30 Hz.
INSTANTIATE_TEST_SUITE_P(
    All, Templates,
    ::testing::Values(TemplateCase {HDMI_2K1K, "ZORV HDMI", "1920x1080   60.000000 Hz"},
                      TemplateCase {HDMI_4K1K, "ZORV HDMI", "1920x1080   60.000000 Hz"},
                      TemplateCase {HDMI_4K2K, "ZORV HDMI", "3840x2160   60.000000 Hz"},
                      TemplateCase {DVI_2K1K, "ZORV DVI", "1920x1080   60.000000 Hz"},
                      TemplateCase {DVI_4K1K, "ZORV DVI", "1920x1080   60.000000 Hz"},
                      TemplateCase {DP_2K1K, "ZORV DP", "1920x1080   60.000000 Hz"},
                      TemplateCase {DP_4K1K, "ZORV DP", "1920x1080   60.000000 Hz"},
                      TemplateCase {DP_4K2K, "ZORV DP", "3840x2160   60.000000 Hz"},
                      TemplateCase {VGA_2K1K, "ZORV VGA", "1920x1080   60.000000 Hz"},
                      TemplateCase {HDMI_4K2K_VIC, "ZORV HDMI", "1920x1080   60.000000 Hz"},
                      TemplateCase {HDMI_4K2K_WideRes, "ZORV HDMI", "1920x1080   60.000000 Hz"},
                      TemplateCase {DP_4K2K_VIC, "ZORV DP", "1920x1080   60.000000 Hz"},
                      TemplateCase {DP_4K2K_WideRes, "ZORV DP", "1920x1080   60.000000 Hz"},
                      TemplateCase {HDMI2DP_4K2K, "ZORV HDMI", "3840x2160   30.000000 Hz"}));

// --- the daemon's requests -------------------------------------------------------------------------------------

class DaemonRequest : public EdidDecoder {
protected:
    // The record the daemon builds for an input before it puts its own timing in.
    static ModifyEDIDData_t daemonRecord(bool dvi)
    {
        // The two states differ in the lowest bit, which asks for the name change. Without it the
        // empty ProductName is ignored, whereas with the name bit set an empty name is refused.
        // The other three bits stay set in both cases and ask for settings that must leave this
        // template as it is.
        ModifyEDIDData_t d = record(HDMI_4K1K, dvi ? 0x0F : 0x0E);
        d.InterfaceType = Typ_HDMI_a;
        d.ColorSpace = RGB444;
        d.ColorDepth = Col_8Bit;
        // Nine bytes are the eight characters and the terminating zero.
        if (dvi)
            std::memcpy(d.ProductName, "ZORV DVI", 9);
        return d;
    }
};

TEST_F(DaemonRequest, DviInputsGetTheProductNameAndNothingElseChanges)
{
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(daemonRecord(true), image.data()));
    expectLoadable(image);
    // The name descriptor: tag 0xFC, "ZORV DVI", then 0x0A and spaces.
    const unsigned char nameDescriptor[18] = {0x00, 0x00, 0x00, 0xFC, 0x00, 0x5A, 0x4F, 0x52, 0x56,
                                              0x20, 0x44, 0x56, 0x49, 0x0A, 0x20, 0x20, 0x20, 0x20};
    EXPECT_EQ(0, std::memcmp(nameDescriptor, &image[108], sizeof nameDescriptor));
    const Image plain = templateImage(HDMI_4K1K);
    for (size_t i = 0; i < image.size(); ++i) {
        // Leaves out the 18-byte name descriptor at 108 to 125, compared above, and byte 127, the
        // base checksum, which has to change with the name. Byte 126 and the whole extension block
        // are still compared.
        if (i < 108 || (i > 125 && i != 127)) {
            EXPECT_EQ(plain[i], image[i]) << "byte " << i;
        }
    }
    if (!needDecoder())
        return;
    const std::string text = decode(image);
    expectConforms(text);
    EXPECT_NE(std::string::npos, text.find("Display Product Name: 'ZORV DVI'")) << text;
}

TEST_F(DaemonRequest, HdmiInputsGetTheTemplateAsItIs)
{
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(daemonRecord(false), image.data()));
    // Although three change bits are set, the result must equal the template in every byte,
    // checksums included.
    EXPECT_EQ(templateImage(HDMI_4K1K), image);
}

// --- resolutions -----------------------------------------------------------------------------------------------

struct ModeCase {
    // The template is part of the case because it limits the pixel clock: a mode that fits one
    // template may be refused by another.
    EDIDTemplate_t type;
    unsigned width;
    unsigned height;
    unsigned hz;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << "template " << c.type << " " << c.width << "x" << c.height << "@" << c.hz;
}

class RequestedMode : public EdidDecoder, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RequestedMode, IsThePreferredTimingAsCvtReducedBlankingHasIt)
{
    const ModeCase c = GetParam();
    // Two changes go into one request, so the test also shows that the name and the timing do not
    // disturb each other.
    ModifyEDIDData_t d = record(c.type, EDID_MODIFY_RESOLUTION | EDID_MODIFY_NAME);
    d.Resolution = {c.width, c.height, c.hz};
    std::memcpy(d.ProductName, "LED WALL 7", 11);
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(d, image.data()));
    expectLoadable(image);
    // A detailed timing keeps the low eight bits of a size in one byte and the upper four in the
    // high nibble of another. 1920 is 0x780: byte 56 holds 0x80, the high nibble of byte 58 holds
    // 7, and 0x80 | 0x700 is 1920 again. The height is split the same way over bytes 59 and 61.
    EXPECT_EQ(c.width, image[56] | (image[58] >> 4) << 8u);
    EXPECT_EQ(c.height, image[59] | (image[61] >> 4) << 8u);
    if (!needDecoder())
        return;
    const std::string text = decode(image);
    expectConforms(text);
    EXPECT_NE(std::string::npos, text.find("Display Product Name: 'LED WALL 7'")) << text;
    const std::vector<std::string> oracle = cvtOracle(c.width, c.height, c.hz);
    // Guards the comparison below: if the calculator printed no timing, an empty list could match
    // another empty list.
    ASSERT_EQ(3u, oracle.size());
    EXPECT_EQ(oracle, timingLines(text, "DTD 1:")) << text;
}

// These widths are all multiples of 8 and no rate is below 30 Hz. A width off that grid and a 24
// Hz mode have tests of their own, with figures worked out by hand.
INSTANTIATE_TEST_SUITE_P(Modes, RequestedMode,
                         ::testing::Values(ModeCase {HDMI_4K1K, 1920, 1080, 60}, ModeCase {HDMI_4K1K, 1920, 1200, 60},
                                           ModeCase {HDMI_4K1K, 3840, 1080, 60}, ModeCase {HDMI_4K1K, 1920, 1080, 50},
                                           ModeCase {HDMI_2K1K, 1280, 1024, 75}, ModeCase {DVI_2K1K, 1024, 768, 60},
                                           ModeCase {DP_2K1K, 800, 600, 120}, ModeCase {DP_4K2K, 2560, 1440, 60},
                                           ModeCase {HDMI_4K2K, 3840, 2160, 30}, ModeCase {DVI_4K1K, 2048, 1152, 60},
                                           ModeCase {VGA_2K1K, 1600, 1200, 60}, ModeCase {DP_2K1K, 1024, 768, 48}));

TEST_F(EdidDecoder, ASlowModeTakesTheMinimumVerticalBlanking)
{
    // At 24 Hz the 460 us of blanking take fewer lines than front porch, sync and the 6 lines of back porch that
    // reduced blanking keeps at least (edid-decode's own calculator keeps 7 there; the daemon's CVT and xcvt 6).
    ModifyEDIDData_t d = record(DP_2K1K, EDID_MODIFY_RESOLUTION);
    d.Resolution = {1024, 768, 24};
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(d, image.data()));
    expectLoadable(image);
    // The blanking height has its low eight bits in byte 60 and its upper four in the low nibble
    // of byte 61. A line lasts about 53.7 us here, (41667 - 460) / 768, so 460 us would fill just
    // 9 lines, and the minimum of 13 takes over.
    const unsigned vBlank = image[60] | (image[61] & 0x0F) << 8;
    EXPECT_EQ(3u + 4u + 6u, vBlank);
    EXPECT_EQ(0x34, image[64]) << "front porch 3, sync 4 (a 4:3 mode)";
    if (!needDecoder())
        return;
    // Checks conformity alone; the timing is not compared with the calculator, whose minimum back
    // porch is a line longer.
    expectConforms(decode(image));
}

TEST_F(EdidDecoder, AWidthOffTheCellKeepsItsPixelsAndTheCellTotal)
{
    ModifyEDIDData_t d = record(HDMI_4K1K, EDID_MODIFY_RESOLUTION);
    d.Resolution = {1366, 768, 60};
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(d, image.data()));
    expectLoadable(image);
    const unsigned active = image[56] | (image[58] >> 4) << 8;
    const unsigned blanking = image[57] | (image[58] & 0x0F) << 8;
    EXPECT_EQ(1366u, active);
    // Reduced blanking counts in cells of 8 pixels: 1366 rounds down to 1360, and 160 pixels of
    // blanking make a line of 1520. The active part stays at 1366, which leaves 154 for blanking.
    EXPECT_EQ(1360u + 160u, active + blanking);
    // The usual front porch of 48 pixels shrinks by 1366 - 1360 = 6, while the sync and the back
    // porch keep their widths.
    EXPECT_EQ(42, image[62]) << "the front porch gives up the six pixels";
    if (!needDecoder())
        return;
    const std::string text = decode(image);
    expectConforms(text);
    EXPECT_NE(std::string::npos, text.find("DTD 1:  1366x768 ")) << text;
}

TEST_F(EdidDecoder, AnOwnTimingIsPackedAsGiven)
{
    // 1920x1080 at 60 Hz with the DMT/CEA blanking: 148.5 MHz (14850 x 10 kHz), 280/45 blanking, 88/4 front
    // porches, 44/5 sync widths, digital separate sync with both polarities negative.
    ModifyEDIDData_t d = record(HDMI_4K1K, EDID_MODIFY_RESOLUTION);
    d.Resolution = {1920, 1080, 60};
    // In each group of four the order is blanking, sync, front porch, polarity, so the sync comes
    // before the porch. No clock is handed over; it follows from the totals: (1920 + 280) x (1080
    // + 45) x 60 = 148500000 Hz.
    d.AdvancedResData = {280, 44, 88, 0, 45, 5, 4, 0};
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(d, image.data()));
    // The clock comes first, low byte first: 14850 is 0x3A02. In the fifth byte, 0x71, the upper
    // nibbles of 1920 (0x780) and 280 (0x118) share one byte.
    const unsigned char descriptor[18] = {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58,
                                          0x2C, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18};
    EXPECT_EQ(0, std::memcmp(descriptor, &image[54], sizeof descriptor));
    expectLoadable(image);
    if (!needDecoder())
        return;
    const std::string text = decode(image);
    expectConforms(text);
    // The back porches are what remains of the blanking: 280 - 88 - 44 = 148 pixels and 45 - 4 - 5
    // = 36 lines.
    EXPECT_EQ((std::vector<std::string> {"1920x1080   60.000000 Hz  16:9     67.500 kHz    148.500000 MHz",
                                         "Hfront   88 Hsync  44 Hback  148 Hpol N",
                                         "Vfront    4 Vsync   5 Vback   36 Vpol N"}),
              timingLines(text, "DTD 1:"));
}

TEST_F(EdidDecoder, AFastModeWidensTheRangeLimits)
{
    ModifyEDIDData_t d = record(DP_4K1K, EDID_MODIFY_RESOLUTION);
    // The calculated frame is 1440 pixels by 772 lines. Exactly 144 Hz would take 160.08 MHz, but
    // the clock is rounded down to a step of 0.25 MHz, and 160 MHz over that frame gives 143.926
    // Hz.
    d.Resolution = {1280, 720, 144};
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(d, image.data()));
    expectLoadable(image);
    if (!needDecoder())
        return;
    const std::string text = decode(image);
    expectConforms(text);
    // 143.93 Hz is past the template's 61 Hz: the limits now end at 144 Hz.
    EXPECT_NE(std::string::npos, text.find("DTD 1:  1280x720   143.926310 Hz")) << text;
    // The upper limit is a whole number of hertz and has to be rounded up, or the preferred timing
    // would lie outside the range the image itself states.
    EXPECT_NE(std::string::npos, text.find("23-144 Hz V")) << text;
}

// --- colour, depth, interface, video codes ---------------------------------------------------------------------

struct SettingCase {
    // One request and the traces it must leave in the decoder's report. The image bytes themselves
    // are not compared, apart from the header and checksum tests.
    const char* what;
    EDIDTemplate_t type;
    // Chooses which of the four settings below count; the others are copied into the record all
    // the same and must have no effect.
    uint8_t state;
    ColorSpace_t space;
    ColorDepth_t depth;
    InterfaceType_t interfaceType;
    VICNumList_t vic;
    // Texts the report must contain, and below them texts it must not contain; an empty list
    // checks nothing.
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.what; }

class Setting : public EdidDecoder, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(Setting, ShowsInTheDecodedImage)
{
    const SettingCase& c = GetParam();
    ModifyEDIDData_t d = record(c.type, c.state);
    d.ColorSpace = c.space;
    d.ColorDepth = c.depth;
    d.InterfaceType = c.interfaceType;
    d.VICNum = c.vic;
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(d, image.data()));
    expectLoadable(image);
    if (!needDecoder())
        return;
    const std::string text = decode(image);
    expectConforms(text);
    // The searched text is put before the report in the message, as one case may look for several.
    for (const std::string& s : c.present)
        EXPECT_NE(std::string::npos, text.find(s)) << s << "\n" << text;
    for (const std::string& s : c.absent)
        EXPECT_EQ(std::string::npos, text.find(s)) << s << "\n" << text;
}

constexpr uint8_t kSpaceDepthInterface = EDID_MODIFY_COLOR_SPACE | EDID_MODIFY_COLOR_DEPTH | EDID_MODIFY_INTERFACE;

// The deep colour names count all three channels, so 12 bits per channel is DC_36bit. A depth
// brings the lower ones along: 16 bits lists 48, 36 and 30, 12 bits lists 36 and 30 but not 48,
// and 8 bits must not list 30. NumofVICNum fills the column in rows whose state lacks
// EDID_MODIFY_VIC.
INSTANTIATE_TEST_SUITE_P(
    Settings, Setting,
    ::testing::Values(
        SettingCase {"dpAllSpaces10Bit", DP_4K1K, kSpaceDepthInterface, AllColSpa, Col_10Bit, Typ_DP, NumofVICNum,
                     {"Bits per primary color channel: 10", "DisplayPort interface",
                      "Supported color formats: RGB 4:4:4, YCrCb 4:4:4, YCrCb 4:2:2", "Supports YCbCr 4:4:4",
                      "Supports YCbCr 4:2:2", "YCbCr quantization: Selectable"},
                     {}},
        SettingCase {"dviAsHdmiB12Bit444", DVI_2K1K, kSpaceDepthInterface, RGB444YCbCr444, Col_12Bit, Typ_HDMI_b,
                     NumofVICNum,
                     {"Bits per primary color channel: 12", "HDMI-b interface", "Supports YCbCr 4:4:4"},
                     {"Supports YCbCr 4:2:2"}},
        SettingCase {"dpUndefinedInterface", DP_2K1K, kSpaceDepthInterface, RGB444YCbCr422, Col_Undef, Typ_Undef,
                     NumofVICNum,
                     {"Digital interface is not defined", "Supports YCbCr 4:2:2"},
                     {"Bits per primary color channel", "Supports YCbCr 4:4:4"}},
        SettingCase {"hdmiDeepColour444", HDMI_4K1K, kSpaceDepthInterface, RGB444YCbCr444, Col_12Bit, Typ_HDMI_a,
                     NumofVICNum, {"DC_36bit", "DC_30bit", "DC_Y444", "Supports YCbCr 4:4:4"}, {"DC_48bit"}},
        SettingCase {"hdmi16BitRgb", HDMI_2K1K, EDID_MODIFY_COLOR_DEPTH, RGB444, Col_16Bit, Typ_Undef, NumofVICNum,
                     {"DC_48bit", "DC_36bit", "DC_30bit"}, {"DC_Y444", "Supports YCbCr"}},
        SettingCase {"hdmi8BitHasNoDeepColour", HDMI_4K2K, kSpaceDepthInterface, AllColSpa, Col_8Bit, Typ_HDMI_a,
                     NumofVICNum, {"Supports YCbCr 4:2:2"}, {"DC_30bit"}},
        SettingCase {"vic4096At30", HDMI_4K2K_VIC, EDID_MODIFY_VIC, RGB444, Col_Undef, Typ_Undef, VIC_4096_2160_30,
                     {"VIC 100:"}, {}},
        SettingCase {"vic4096At60", DP_4K2K, EDID_MODIFY_VIC, RGB444, Col_Undef, Typ_Undef, VIC_4096_2160_60,
                     {"VIC 102:"}, {}}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.what); });

// Adding a video code the template already lists must not enter it twice. The image has to equal
// the template byte for byte, so no decoder is needed.
TEST(EdidCodes, ACodeAlreadyListedLeavesTheTemplate)
{
    ModifyEDIDData_t d = record(HDMI_4K2K_VIC, EDID_MODIFY_VIC);
    d.VICNum = VIC_3840_2160_30;
    Image image {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(d, image.data()));
    EXPECT_EQ(templateImage(HDMI_4K2K_VIC), image);
}

// --- refusals --------------------------------------------------------------------------------------------------

struct RefusalCase {
    const char* what;
    // Turns a record for HDMI_4K1K with no changes requested into the one to be refused, setting
    // the change bit along with the value where one is needed.
    std::function<void(ModifyEDIDData_t&)> change;
    unsigned char result;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, AnswersTheResultAndLeavesTheBufferAlone)
{
    ModifyEDIDData_t d = record(HDMI_4K1K, 0);
    GetParam().change(d);
    Image image;
    // The pattern is neither zero nor what an image begins with, so a buffer that was cleared or
    // partly written before the refusal would show. The library therefore has to check a request
    // completely before it writes.
    image.fill(0xAA);
    EXPECT_EQ(GetParam().result, ModifyEDID_API.Modify_EDID(d, image.data()));
    Image untouched;
    untouched.fill(0xAA);
    EXPECT_EQ(untouched, image);
}

// EDID_RESULT_ARG answers a value that is not in its list, and also a resolution of all zeros.
// EDID_RESULT_RANGE answers a value that is well formed but does not fit the template, the
// descriptor or the remaining timing.
INSTANTIATE_TEST_SUITE_P(
    Requests, Refusal,
    ::testing::Values(
        RefusalCase {"templateBeyondTheList", [](ModifyEDIDData_t& d) { d.EDIDType = EDIDTemplate_t(14); },
                     EDID_RESULT_ARG},
        RefusalCase {"negativeTemplate", [](ModifyEDIDData_t& d) { d.EDIDType = EDIDTemplate_t(-1); },
                     EDID_RESULT_ARG},
        RefusalCase {"emptyName", [](ModifyEDIDData_t& d) { d.ModifyState = EDID_MODIFY_NAME; }, EDID_RESULT_RANGE},
        RefusalCase {"nameWithANewline",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_NAME;
                         // In the descriptor a newline marks the end of the name, so a name
                         // containing one would be cut to its first part.
                         std::memcpy(d.ProductName, "AB\nC", 5);
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"colourSpaceBeyondTheList",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_COLOR_SPACE;
                         d.ColorSpace = ColorSpace_t(4);
                     },
                     EDID_RESULT_ARG},
        RefusalCase {"depthBeyondTheList",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_COLOR_DEPTH;
                         d.ColorDepth = ColorDepth_t(7);
                     },
                     EDID_RESULT_ARG},
        RefusalCase {"sixBitsOnHdmi",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_COLOR_DEPTH;
                         // A listed depth, hence RANGE and not ARG: it is the HDMI template that
                         // cannot carry it.
                         d.ColorDepth = Col_6Bit;
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"interfaceBeyondTheList",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_INTERFACE;
                         d.InterfaceType = InterfaceType_t(6);
                     },
                     EDID_RESULT_ARG},
        RefusalCase {"displayPortOnAnHdmiTemplate",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_INTERFACE;
                         d.InterfaceType = Typ_DP;
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"colourSpaceOfAnAnalogInput",
                     [](ModifyEDIDData_t& d) {
                         // The colour space keeps its zeroed value; the analog template is what
                         // makes the change impossible.
                         d.EDIDType = VGA_2K1K;
                         d.ModifyState = EDID_MODIFY_COLOR_SPACE;
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"codeOutsideTheList",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_VIC;
                         // Lower than the listed 97, so an upper bound alone would not catch it;
                         // the code has to be looked up among the listed ones.
                         d.VICNum = VICNumList_t(16);
                     },
                     EDID_RESULT_ARG},
        RefusalCase {"codeAboveTheTemplatesClock",
                     [](ModifyEDIDData_t& d) {
                         d.EDIDType = HDMI_4K2K_VIC;
                         d.ModifyState = EDID_MODIFY_VIC;
                         // This mode runs at 4400 x 2250 x 60 = 594 MHz. The same template accepts
                         // a 4096x2160 code at 30 Hz in the settings above.
                         d.VICNum = VIC_3840_2160_60;
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"noResolution", [](ModifyEDIDData_t& d) { d.ModifyState = EDID_MODIFY_RESOLUTION; },
                     EDID_RESULT_ARG},
        RefusalCase {"widerThanADescriptor",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_RESOLUTION;
                         // A detailed timing has 12 bits for the width, so 4095 is the largest and
                         // 4096 is one too many.
                         d.Resolution = {4096, 2160, 30};
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"modeAboveTheTemplatesClock",
                     [](ModifyEDIDData_t& d) {
                         d.EDIDType = HDMI_2K1K;
                         d.ModifyState = EDID_MODIFY_RESOLUTION;
                         // The template is what matters here: the same mode is accepted with
                         // DP_4K2K in the list of requested modes.
                         d.Resolution = {2560, 1440, 60};
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"rateWithNoRoomForBlanking",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_RESOLUTION;
                         // A frame at 2200 Hz lasts about 454.5 us, less than the 460 us of
                         // blanking, which leaves no time for the picture.
                         d.Resolution = {640, 480, 2200};
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"porchesWiderThanTheBlanking",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_RESOLUTION;
                         d.Resolution = {1920, 1080, 60};
                         // Front porch and sync take 60 + 60 = 120 pixels of a blanking of 100, so
                         // the back porch would be negative.
                         d.AdvancedResData = {100, 60, 60, 1, 45, 5, 4, 1};
                     },
                     EDID_RESULT_RANGE},
        RefusalCase {"polarityNotABit",
                     [](ModifyEDIDData_t& d) {
                         d.ModifyState = EDID_MODIFY_RESOLUTION;
                         d.Resolution = {1920, 1080, 60};
                         // The accepted timing from the packing test with the horizontal polarity
                         // set to 2, so the flag is what gets refused; it has room for 0 or 1.
                         d.AdvancedResData = {280, 44, 88, 2, 45, 5, 4, 1};
                     },
                     EDID_RESULT_RANGE}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.what); });

TEST(EdidTable, RefusesNullPointers)
{
    unsigned char name[] = "X";
    EXPECT_EQ(EDID_RESULT_ARG, ModifyEDID_API.Get_EDID(HDMI_2K1K, nullptr));
    EXPECT_EQ(EDID_RESULT_ARG, ModifyEDID_API.Get_EDIDVersion(nullptr));
    // The two-byte array is passed as the output image here, so the absent name has to be refused
    // before anything is written, or the write would run past its end.
    EXPECT_EQ(EDID_RESULT_ARG, ModifyEDID_API.Modify_Name(HDMI_2K1K, nullptr, name));
    EXPECT_EQ(EDID_RESULT_ARG, ModifyEDID_API.Modify_Name(HDMI_2K1K, name, nullptr));
    EXPECT_EQ(EDID_RESULT_ARG, ModifyEDID_API.Modify_EDID(record(HDMI_2K1K, 0), nullptr));
}

// --- the single-change functions -------------------------------------------------------------------------------

struct SingleCase {
    // Pairs a single-purpose function with the record that asks Modify_EDID for the same change.
    // Both sides work on DP_4K2K, so a new row has to use that template too.
    const char* what;
    std::function<unsigned char(unsigned char*)> single;
    // Has to set the change bit as well as the value, because the record it receives asks for
    // nothing.
    std::function<void(ModifyEDIDData_t&)> same;
};

void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.what; }

class SingleChange : public ::testing::TestWithParam<SingleCase> {};

TEST_P(SingleChange, MakesWhatModifyEdidMakesWithItsOneBit)
{
    Image single {};
    ASSERT_EQ(EDID_RESULT_OK, GetParam().single(single.data()));
    ModifyEDIDData_t d = record(DP_4K2K, 0);
    GetParam().same(d);
    Image whole {};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Modify_EDID(d, whole.data()));
    EXPECT_EQ(whole, single);
    // Without this, two functions that both ignored the change and returned the bare template
    // would pass.
    EXPECT_NE(templateImage(DP_4K2K), single) << "the change shows";
}

INSTANTIATE_TEST_SUITE_P(
    Functions, SingleChange,
    ::testing::Values(
        SingleCase {"name",
                    [](unsigned char* e) {
                        // A local array, because a string literal does not convert to a pointer to
                        // unsigned char.
                        unsigned char name[] = "SCREEN-A";
                        return ModifyEDID_API.Modify_Name(DP_4K2K, name, e);
                    },
                    [](ModifyEDIDData_t& d) {
                        d.ModifyState = EDID_MODIFY_NAME;
                        std::memcpy(d.ProductName, "SCREEN-A", 9);
                    }},
        SingleCase {"colourSpace", [](unsigned char* e) { return ModifyEDID_API.Modify_ColorSpace(DP_4K2K, AllColSpa, e); },
                    [](ModifyEDIDData_t& d) {
                        d.ModifyState = EDID_MODIFY_COLOR_SPACE;
                        d.ColorSpace = AllColSpa;
                    }},
        SingleCase {"colourDepth", [](unsigned char* e) { return ModifyEDID_API.Modify_ColorDepth(DP_4K2K, Col_10Bit, e); },
                    [](ModifyEDIDData_t& d) {
                        d.ModifyState = EDID_MODIFY_COLOR_DEPTH;
                        d.ColorDepth = Col_10Bit;
                    }},
        SingleCase {"interface", [](unsigned char* e) { return ModifyEDID_API.Modify_InterfaceType(DP_4K2K, Typ_DVI, e); },
                    [](ModifyEDIDData_t& d) {
                        d.ModifyState = EDID_MODIFY_INTERFACE;
                        d.InterfaceType = Typ_DVI;
                    }},
        SingleCase {"videoCode", [](unsigned char* e) { return ModifyEDID_API.Modify_EDID_VIC(DP_4K2K, VIC_4096_2160_24, e); },
                    [](ModifyEDIDData_t& d) {
                        d.ModifyState = EDID_MODIFY_VIC;
                        d.VICNum = VIC_4096_2160_24;
                    }},
        SingleCase {"wider",
                    [](unsigned char* e) {
                        // The empty AdvancedResData_t corresponds to the zeroed field of the
                        // record on the other side, so both have the timing calculated.
                        return ModifyEDID_API.Modify_EDID_Wider(DP_4K2K, Resolution_t {3840, 1200, 60},
                                                                 AdvancedResData_t {}, e);
                    },
                    [](ModifyEDIDData_t& d) {
                        d.ModifyState = EDID_MODIFY_RESOLUTION;
                        d.Resolution = {3840, 1200, 60};
                    }}),
    [](const ::testing::TestParamInfo<SingleCase>& info) { return std::string(info.param.what); });

TEST(EdidTable, ReportsTheLibraryVersion)
{
    // Filled beforehand so that the expected 0 in the second byte must really have been written.
    unsigned char version[2] = {0xEE, 0xEE};
    ASSERT_EQ(EDID_RESULT_OK, ModifyEDID_API.Get_EDIDVersion(version));
    EXPECT_EQ(1, version[0]);
    EXPECT_EQ(0, version[1]);
}

// --- record layout ---------------------------------------------------------------------------------------------

TEST(EdidRecords, HaveTheDeviceLayout)
{
    // The parts add up: the resolution starts at 40 and takes 12 bytes, the timing data starts at
    // 52 and takes 32, and 52 + 32 is 84.
    EXPECT_EQ(84u, sizeof(ModifyEDIDData_t));
    EXPECT_EQ(0u, offsetof(ModifyEDIDData_t, EDIDType));
    // The state is a single byte, and three bytes of padding follow it to bring the next field to
    // a multiple of four.
    EXPECT_EQ(4u, offsetof(ModifyEDIDData_t, ModifyState));
    EXPECT_EQ(8u, offsetof(ModifyEDIDData_t, InterfaceType));
    EXPECT_EQ(12u, offsetof(ModifyEDIDData_t, ProductName));
    EXPECT_EQ(28u, offsetof(ModifyEDIDData_t, ColorSpace));
    EXPECT_EQ(32u, offsetof(ModifyEDIDData_t, ColorDepth));
    EXPECT_EQ(36u, offsetof(ModifyEDIDData_t, VICNum));
    EXPECT_EQ(40u, offsetof(ModifyEDIDData_t, Resolution));
    EXPECT_EQ(52u, offsetof(ModifyEDIDData_t, AdvancedResData));
    EXPECT_EQ(12u, sizeof(Resolution_t));
    EXPECT_EQ(32u, sizeof(AdvancedResData_t));
    EXPECT_EQ(4u, sizeof(EDIDTemplate_t));
    // Counted in pointers because the table, unlike the records, grows with the platform: 36 bytes
    // with 32-bit pointers and 72 with 64-bit ones.
    EXPECT_EQ(9 * sizeof(void*), sizeof(ModifyEDID_API_t)) << "nine functions";
    EXPECT_EQ(13, HDMI2DP_4K2K);
    EXPECT_EQ(97, VIC_3840_2160_60);
}

TEST(EdidRecords, AreTheSameWhenSeenFromC)
{
    size_t sizes[3] = {};
    // The result is the number of entries filled in. It is asserted first, since otherwise the
    // comparisons below would run against the zeros the array starts with.
    ASSERT_EQ(3, zorv_edid_layout_from_c(sizes, 3));
    EXPECT_EQ(sizeof(ModifyEDIDData_t), sizes[0]);
    EXPECT_EQ(offsetof(ModifyEDIDData_t, AdvancedResData), sizes[1]);
    EXPECT_EQ(sizeof(ModifyEDID_API_t), sizes[2]);
}

} // namespace
