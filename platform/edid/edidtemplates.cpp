#include "edidtemplates.h"

#include <cstring>
#include <vector>

namespace zorv::edid {

namespace {

enum class Mode { None, Cea1080p60, Cea2160p60, Cea2160p30, Wide3840x1080p60 };

enum class Codes { Basic, Uhd30, Uhd60 };

struct Description {
    Family family;
    uint16_t maxClockMHz;
    Mode preferred;
    Mode second;
    Codes codes;
    bool hdmiForum; // an HDMI Forum block lifts the TMDS limit above 340 MHz
};

// Indexed by EDIDTemplate_t. The 2K1K inputs stop at single-link rates, 4K1K at HDMI 1.4 (dual-link DVI) rates,
// 4K2K at 3840x2160 60 Hz; the VIC variants offer the 4K video codes, the WideRes variants a wide native mode.
constexpr Description kTemplates[] = {
    {Family::Hdmi, 165, Mode::Cea1080p60, Mode::None, Codes::Basic, false},             // HDMI_2K1K
    {Family::Hdmi, 340, Mode::Cea1080p60, Mode::Wide3840x1080p60, Codes::Basic, false}, // HDMI_4K1K
    {Family::Hdmi, 600, Mode::Cea2160p60, Mode::Cea1080p60, Codes::Uhd60, true},        // HDMI_4K2K
    {Family::Dvi, 165, Mode::Cea1080p60, Mode::None, Codes::Basic, false},              // DVI_2K1K
    {Family::Dvi, 330, Mode::Cea1080p60, Mode::Wide3840x1080p60, Codes::Basic, false},  // DVI_4K1K
    {Family::Dp, 165, Mode::Cea1080p60, Mode::None, Codes::Basic, false},               // DP_2K1K
    {Family::Dp, 340, Mode::Cea1080p60, Mode::Wide3840x1080p60, Codes::Basic, false},   // DP_4K1K
    {Family::Dp, 600, Mode::Cea2160p60, Mode::Cea1080p60, Codes::Uhd60, false},         // DP_4K2K
    {Family::Vga, 165, Mode::Cea1080p60, Mode::None, Codes::Basic, false},              // VGA_2K1K
    {Family::Hdmi, 340, Mode::Cea1080p60, Mode::None, Codes::Uhd30, false},             // HDMI_4K2K_VIC
    {Family::Hdmi, 600, Mode::Cea1080p60, Mode::Wide3840x1080p60, Codes::Uhd60, true},  // HDMI_4K2K_WideRes
    {Family::Dp, 600, Mode::Cea1080p60, Mode::None, Codes::Uhd60, false},               // DP_4K2K_VIC
    {Family::Dp, 600, Mode::Cea1080p60, Mode::Wide3840x1080p60, Codes::Uhd60, false},   // DP_4K2K_WideRes
    {Family::Hdmi, 340, Mode::Cea2160p30, Mode::Cea1080p60, Codes::Uhd30, false},       // HDMI2DP_4K2K
};
constexpr int32_t kTemplateCount = static_cast<int32_t>(sizeof kTemplates / sizeof kTemplates[0]);

constexpr uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
// "ZRV" in three 5-bit letters, big-endian.
constexpr uint8_t kMaker[2] = {0x6A, 0x56};
constexpr uint16_t kProductBase = 0x0100;
constexpr uint8_t kWeek = 1;
constexpr uint8_t kYearSince1990 = 29;
// sRGB primaries and D65 white, as the colour-characteristics bytes carry them.
constexpr uint8_t kSrgbChromaticity[10] = {0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54};
// Established timings: 640x480, 800x600 and 1024x768 at 60 Hz.
constexpr uint8_t kEstablished[3] = {0x21, 0x08, 0x00};
// Standard timings: 1280x1024, 1680x1050 and 1920x1080 at 60 Hz; the rest unused.
constexpr uint8_t kStandard[16] = {0x81, 0x80, 0xB3, 0x00, 0xD1, 0xC0, 0x01, 0x01,
                                   0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
constexpr uint8_t kGamma22 = 120; // (gamma x 100) - 100

// Feature byte: preferred timing is the native mode, sRGB is the default colour space, continuous frequency.
constexpr uint8_t kFeatures = 0x07;
constexpr uint8_t kAnalogRgbDisplay = 0x08;
// EDID 1.3 feature byte: RGB colour display, sRGB default, preferred timing; no GTF.
constexpr uint8_t kFeatures13 = 0x0E;
// Analog input: 0.7 V levels, separate, composite and sync-on-green sync.
constexpr uint8_t kAnalogInput = 0x0E;
constexpr uint8_t kDigitalInput = 0x80;
constexpr uint8_t kDepth8Bit = 2;

// Range limits: 24 Hz (the slowest 4K code) to 61 Hz, 15 to 136 kHz; widened for any timing written later.
constexpr uint8_t kMinVHz = 23;
constexpr uint8_t kMaxVHz = 61;
constexpr uint8_t kMinHkHz = 15;
constexpr uint8_t kMaxHkHz = 136;

constexpr uint8_t kBasicCodes[] = {16, 4, 3, 2, 1};
constexpr uint8_t kUhd30Codes[] = {95, 94, 93, 16, 4, 3, 2, 1};
constexpr uint8_t kUhd60Codes[] = {97, 96, 95, 94, 93, 16, 4, 3, 2, 1};

Timing ceaTiming(uint32_t clock10kHz, uint16_t w, uint16_t hBlank, uint16_t hFront, uint16_t hSync, uint16_t h,
                 uint16_t vBlank, uint16_t vFront, uint16_t vSync)
{
    Timing t;
    t.clock10kHz = clock10kHz;
    t.hActive = w;
    t.hBlank = hBlank;
    t.hFront = hFront;
    t.hSync = hSync;
    t.vActive = h;
    t.vBlank = vBlank;
    t.vFront = vFront;
    t.vSync = vSync;
    t.hPositive = true;
    t.vPositive = true;
    return t;
}

bool modeTiming(Mode mode, Timing* t)
{
    switch (mode) {
    case Mode::Cea1080p60:
        *t = ceaTiming(14850, 1920, 280, 88, 44, 1080, 45, 4, 5);
        return true;
    case Mode::Cea2160p60:
        *t = ceaTiming(59400, 3840, 560, 176, 88, 2160, 90, 8, 10);
        return true;
    case Mode::Cea2160p30:
        *t = ceaTiming(29700, 3840, 560, 176, 88, 2160, 90, 8, 10);
        return true;
    case Mode::Wide3840x1080p60:
        return cvtReducedBlanking(3840, 1080, 60, t);
    case Mode::None:
        break;
    }
    return false;
}

uint8_t preferredCode(Mode mode)
{
    switch (mode) {
    case Mode::Cea2160p60:
        return 97;
    case Mode::Cea2160p30:
        return 95;
    default:
        break;
    }
    return 16; // 1920x1080 60 Hz
}

const char* familyName(Family f)
{
    switch (f) {
    case Family::Hdmi:
        return "ZORV HDMI";
    case Family::Dvi:
        return "ZORV DVI";
    case Family::Dp:
        return "ZORV DP";
    case Family::Vga:
        break;
    }
    return "ZORV VGA";
}

// HDMI sinks describe themselves in EDID 1.3 (as HDMI asks), where colour depth and interface live in the HDMI
// block; the others in EDID 1.4.
bool isEdid13(Family f) { return f == Family::Hdmi; }

uint8_t videoInputByte(Family f)
{
    switch (f) {
    case Family::Hdmi:
        return kDigitalInput;
    case Family::Dvi:
        return static_cast<uint8_t>(kDigitalInput | kDepth8Bit << 4 | 1);
    case Family::Dp:
        return static_cast<uint8_t>(kDigitalInput | kDepth8Bit << 4 | 5);
    case Family::Vga:
        break;
    }
    return kAnalogInput;
}

uint8_t featureByte(Family f)
{
    if (isEdid13(f))
        return kFeatures13;
    return f == Family::Vga ? static_cast<uint8_t>(kFeatures | kAnalogRgbDisplay) : kFeatures;
}

void buildBase(const Description& d, int32_t type, Image& image)
{
    std::memcpy(&image[0], kHeader, sizeof kHeader);
    std::memcpy(&image[8], kMaker, sizeof kMaker);
    const uint16_t product = static_cast<uint16_t>(kProductBase + type);
    image[10] = static_cast<uint8_t>(product);
    image[11] = static_cast<uint8_t>(product >> 8);
    image[16] = kWeek;
    image[17] = kYearSince1990;
    image[18] = 1;
    image[19] = isEdid13(d.family) ? 3 : 4;
    image[20] = videoInputByte(d.family);
    // Bytes 21-22 stay 0: the size of an LED wall is not the input's to state.
    image[23] = kGamma22;
    image[24] = featureByte(d.family);
    std::memcpy(&image[25], kSrgbChromaticity, sizeof kSrgbChromaticity);
    std::memcpy(&image[35], kEstablished, sizeof kEstablished);
    std::memcpy(&image[38], kStandard, sizeof kStandard);

    size_t at = kFirstDescriptor;
    Timing t;
    for (Mode m : {d.preferred, d.second}) {
        if (modeTiming(m, &t)) {
            packTiming(t, &image[at]);
            at += kDescriptorSize;
        }
    }
    uint8_t* range = &image[at];
    std::memset(range, 0, kDescriptorSize);
    range[3] = kTagRangeLimits;
    range[5] = kMinVHz;
    range[6] = kMaxVHz;
    range[7] = kMinHkHz;
    range[8] = kMaxHkHz;
    range[9] = static_cast<uint8_t>((d.maxClockMHz + 9) / 10);
    range[10] = isEdid13(d.family) ? 0x00 : 0x01; // EDID 1.3 knows no bare limits: default GTF there
    range[11] = 0x0A;
    std::memset(&range[12], 0x20, 6);
    at += kDescriptorSize;
    const char* name = familyName(d.family);
    writeTextDescriptor(&image[at], kTagProductName, name, std::strlen(name));
    at += kDescriptorSize;
    for (; at < kFirstDescriptor + kDescriptorCount * kDescriptorSize; at += kDescriptorSize) {
        std::memset(&image[at], 0, kDescriptorSize);
        image[at + 3] = kTagDummy;
    }
    image[126] = 1;
}

void appendBlock(std::vector<uint8_t>& blocks, uint8_t tag, std::initializer_list<uint8_t> payload)
{
    blocks.push_back(static_cast<uint8_t>(tag << 5 | payload.size()));
    blocks.insert(blocks.end(), payload);
}

void buildExtension(const Description& d, Image& image)
{
    std::vector<uint8_t> blocks;
    const uint8_t* codes = kBasicCodes;
    size_t codeCount = sizeof kBasicCodes;
    if (d.codes == Codes::Uhd30) {
        codes = kUhd30Codes;
        codeCount = sizeof kUhd30Codes;
    } else if (d.codes == Codes::Uhd60) {
        codes = kUhd60Codes;
        codeCount = sizeof kUhd60Codes;
    }
    // The preferred mode's code comes first: sinks take the first code as the preferred video format.
    const uint8_t first = preferredCode(d.preferred);
    blocks.push_back(static_cast<uint8_t>(2 << 5 | codeCount));
    blocks.push_back(first);
    for (size_t i = 0; i < codeCount; ++i) {
        if (codes[i] != first)
            blocks.push_back(codes[i]);
    }
    const bool audio = d.family == Family::Hdmi || d.family == Family::Dp;
    if (audio) {
        appendBlock(blocks, 1, {0x09, 0x07, 0x07}); // LPCM, 2 channels, 32/44.1/48 kHz, 16/20/24 bit
        appendBlock(blocks, 4, {0x01, 0x00, 0x00}); // front left and right speakers
    }
    if (d.family == Family::Hdmi) {
        const uint16_t tmdsMHz = d.maxClockMHz < 340 ? d.maxClockMHz : 340;
        // HDMI Licensing OUI 00-0C-03, physical address 1.0.0.0, maximum TMDS clock in 5 MHz units.
        appendBlock(blocks, 3, {0x03, 0x0C, 0x00, 0x10, 0x00, 0x00, static_cast<uint8_t>(tmdsMHz / 5)});
        if (d.hdmiForum) {
            // HDMI Forum OUI C4-5D-D8, version 1, maximum TMDS character rate in 5 MHz units, SCDC present.
            appendBlock(blocks, 3, {0xD8, 0x5D, 0xC4, 0x01, static_cast<uint8_t>(d.maxClockMHz / 5), 0x80, 0x00});
        }
    }
    // Video capability block: RGB quantisation range selectable; IT and CE formats always underscanned.
    appendBlock(blocks, 7, {0x00, 0x4A});

    const size_t cta = kBlockSize;
    image[cta] = 0x02;
    image[cta + 1] = 0x03;
    image[cta + 2] = static_cast<uint8_t>(4 + blocks.size());
    image[cta + 3] = static_cast<uint8_t>(0x80 | (audio ? 0x40 : 0x00) | 0x01); // underscan, basic audio, one native
    std::memcpy(&image[cta + 4], blocks.data(), blocks.size());
}

} // namespace

bool buildTemplate(int32_t type, Image* image, TemplateInfo* info)
{
    if (type < 0 || type >= kTemplateCount || image == nullptr)
        return false;
    const Description& d = kTemplates[type];
    image->fill(0);
    buildBase(d, type, *image);
    buildExtension(d, *image);
    fixChecksums(*image);
    if (info != nullptr) {
        info->family = d.family;
        info->maxClock10kHz = uint32_t {d.maxClockMHz} * 100;
    }
    return true;
}

uint32_t videoCodeClock10kHz(int32_t vic)
{
    // 3840x2160 and 4096x2160 at 24, 25 and 30 Hz run at 297 MHz, at 50 and 60 Hz at 594 MHz.
    if ((vic >= 93 && vic <= 95) || (vic >= 98 && vic <= 100))
        return 29700;
    if (vic == 96 || vic == 97 || vic == 101 || vic == 102)
        return 59400;
    return 0;
}

} // namespace zorv::edid
