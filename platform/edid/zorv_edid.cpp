/*
 * Turns a template and a set of requested changes into a finished 256-byte EDID image. The table
 * functions at the end pack their arguments into a ModifyEDIDData_t with one ModifyState bit set,
 * or none for the plain template, and hand it to edit(). That builds a local Image, runs the apply
 * functions whose bits are set, stops at the first one that does not return OK, then fixes the
 * checksums and copies the result out. The apply order matters, because colour depth reads the
 * YCbCr flag that colour space may just have changed. No state is kept between calls.
 */
#include "zorv_edid.h"

#include "edidimage.h"
#include "edidtemplates.h"

#include <cstddef>
#include <cstring>

// The record is exchanged as raw bytes in the device's layout, so a compiler that pads it
// differently must fail the build. Example: ProductName fills bytes 12 to 24, and three bytes of
// padding put ColorSpace at 28.
static_assert(sizeof(ModifyEDIDData_t) == 84, "ModifyEDIDData_t is 84 bytes");
static_assert(offsetof(ModifyEDIDData_t, ModifyState) == 4, "ModifyState at 4");
static_assert(offsetof(ModifyEDIDData_t, InterfaceType) == 8, "InterfaceType at 8");
static_assert(offsetof(ModifyEDIDData_t, ProductName) == 12, "ProductName at 12");
static_assert(offsetof(ModifyEDIDData_t, ColorSpace) == 28, "ColorSpace at 28");
static_assert(offsetof(ModifyEDIDData_t, ColorDepth) == 32, "ColorDepth at 32");
static_assert(offsetof(ModifyEDIDData_t, VICNum) == 36, "VICNum at 36");
static_assert(offsetof(ModifyEDIDData_t, Resolution) == 40, "Resolution at 40");
static_assert(offsetof(ModifyEDIDData_t, AdvancedResData) == 52, "AdvancedResData at 52");

namespace {

using zorv::edid::Family;
using zorv::edid::Image;
using zorv::edid::TemplateInfo;
using zorv::edid::Timing;

constexpr unsigned char kLibraryMajor = 1;
constexpr unsigned char kLibraryMinor = 0;
// Byte 3 of the CTA extension, 128 + 3 = 131 in the whole image.
constexpr size_t kCtaFlags = zorv::edid::kBlockSize + 3;
constexpr uint8_t kCtaYcbcr444 = 0x20;
constexpr uint8_t kCtaYcbcr422 = 0x10;

constexpr uint32_t kHdmiOui = 0x000C03;
constexpr uint8_t kVideoCapabilityTag = 0x00;
constexpr uint8_t kYccSelectable = 0x80;
// Deep-colour flags in the HDMI block's sixth byte.
constexpr uint8_t kDc48 = 0x40;
constexpr uint8_t kDc36 = 0x20;
constexpr uint8_t kDc30 = 0x10;
constexpr uint8_t kDcY444 = 0x08;

// EDID 1.3 images (the HDMI ones) carry depth and interface in the HDMI block, not in the video input byte.
bool isEdid13(const Image& image) { return image[19] == 3; }

bool printableName(const unsigned char* name, size_t length)
{
    if (length == 0)
        return false;
    // The bytes are unsigned, so codes from 0x80 up fail the upper bound instead of turning
    // negative and being judged by the lower one.
    for (size_t i = 0; i < length; ++i) {
        if (name[i] < 0x20 || name[i] > 0x7E)
            return false;
    }
    return true;
}

unsigned char applyName(Image& image, const unsigned char* name)
{
    size_t length = 0;
    // The size test comes first because a 13-character name has no terminator and the next byte
    // belongs to another field.
    while (length < EDID_NAME_SIZE && name[length] != 0)
        ++length;
    if (!printableName(name, length))
        return EDID_RESULT_RANGE;
    // An existing name is overwritten in place; otherwise a dummy descriptor is taken over, so no
    // timing or other descriptor is lost. Offset 0 can mean "none" because the EDID header lies
    // there.
    size_t at = zorv::edid::findDisplayDescriptor(image, zorv::edid::kTagProductName);
    if (at == 0)
        at = zorv::edid::findDisplayDescriptor(image, zorv::edid::kTagDummy);
    if (at == 0)
        return EDID_RESULT_RANGE;
    zorv::edid::writeTextDescriptor(&image[at], zorv::edid::kTagProductName, reinterpret_cast<const char*>(name),
                                    length);
    return EDID_RESULT_OK;
}

unsigned char applyColourSpace(Image& image, const TemplateInfo& info, int32_t space)
{
    if (space < RGB444 || space > AllColSpa)
        return EDID_RESULT_ARG;
    // In an analogue EDID the same feature bits describe the kind of display, not colour
    // encodings, so they must not be written here.
    if (info.family == Family::Vga)
        return EDID_RESULT_RANGE;
    // EDID 1.4: colour encodings in bits 4-3 of the feature byte; the extension repeats the YCbCr ones.
    if (!isEdid13(image))
        image[24] = static_cast<uint8_t>((image[24] & ~0x18) | space << 3);
    // Byte 126 counts the extension blocks; at 0 there is no CTA block whose flags could be set.
    if (image[126] != 0) {
        // Both flags are cleared first, so RGB444 also withdraws YCbCr support that the template
        // announced.
        uint8_t flags = static_cast<uint8_t>(image[kCtaFlags] & ~(kCtaYcbcr444 | kCtaYcbcr422));
        if (space == RGB444YCbCr444 || space == AllColSpa)
            flags |= kCtaYcbcr444;
        if (space == RGB444YCbCr422 || space == AllColSpa)
            flags |= kCtaYcbcr422;
        image[kCtaFlags] = flags;
        // A sink that takes YCbCr lets the source choose its quantisation range too.
        const size_t capability = zorv::edid::findCtaExtendedBlock(image, kVideoCapabilityTag);
        // The low five bits of a data block header give its payload length. Two bytes are needed,
        // the extended tag and the capability byte at +2; with fewer, the write would land in the
        // following block.
        if (capability != 0 && (image[capability] & 0x1F) >= 2) {
            const bool ycbcr = (flags & (kCtaYcbcr444 | kCtaYcbcr422)) != 0;
            image[capability + 2] =
                static_cast<uint8_t>((image[capability + 2] & ~kYccSelectable) | (ycbcr ? kYccSelectable : 0));
        }
    }
    return EDID_RESULT_OK;
}

unsigned char applyColourDepth(Image& image, const TemplateInfo& info, int32_t depth)
{
    if (depth < Col_Undef || depth > Col_16Bit)
        return EDID_RESULT_ARG;
    if (info.family == Family::Vga)
        return EDID_RESULT_RANGE;
    // The enumeration values equal the EDID 1.4 codes for bits 6-4. Mask 0x8F keeps the digital
    // bit and the interface nibble: Col_10Bit (3) puts 0x30 between them.
    if (!isEdid13(image)) {
        image[20] = static_cast<uint8_t>((image[20] & 0x8F) | depth << 4);
        return EDID_RESULT_OK;
    }
    // HDMI knows 8 bits and the deep colours of 10, 12 and 16 bits; 14 bits are carried as 12.
    const size_t block = zorv::edid::findCtaVendorBlock(image, kHdmiOui);
    // The HDMI block cannot express 6 bits, and a payload shorter than six bytes has no
    // deep-colour byte at +6 to write.
    if (depth == Col_6Bit || block == 0 || (image[block] & 0x1F) < 6)
        return EDID_RESULT_RANGE;
    uint8_t flags = 0;
    // The flags accumulate, so a deeper setting also announces the shallower ones: Col_12Bit gives
    // 0x10 | 0x20 = 0x30, Col_16Bit gives 0x70. Col_Undef and Col_8Bit leave 0, which clears deep
    // colour.
    if (depth >= Col_10Bit)
        flags |= kDc30;
    if (depth >= Col_12Bit)
        flags |= kDc36;
    if (depth >= Col_16Bit)
        flags |= kDc48;
    // Deep colour in YCbCr 4:4:4 is announced only along with a deep depth and when the extension
    // says that the encoding is accepted. This reads the flag applyColourSpace writes, so that
    // step has to run earlier.
    if (flags != 0 && (image[kCtaFlags] & kCtaYcbcr444) != 0)
        flags |= kDcY444;
    image[block + 6] = static_cast<uint8_t>((image[block + 6] & ~(kDc48 | kDc36 | kDc30 | kDcY444)) | flags);
    return EDID_RESULT_OK;
}

unsigned char applyInterface(Image& image, const TemplateInfo& info, int32_t interfaceType)
{
    if (interfaceType < Typ_Undef || interfaceType > Typ_DP)
        return EDID_RESULT_ARG;
    if (info.family == Family::Vga)
        return EDID_RESULT_RANGE;
    if (isEdid13(image)) {
        // The HDMI block already says HDMI; 1.3 has no field for another interface.
        const bool hdmi = interfaceType == Typ_Undef || interfaceType == Typ_HDMI_a || interfaceType == Typ_HDMI_b;
        return hdmi ? EDID_RESULT_OK : EDID_RESULT_RANGE;
    }
    // The low nibble takes the interface code; the upper one keeps the digital bit and the colour
    // depth.
    image[20] = static_cast<uint8_t>((image[20] & 0xF0) | interfaceType);
    return EDID_RESULT_OK;
}

unsigned char applyVideoCode(Image& image, const TemplateInfo& info, int32_t vic)
{
    const uint32_t clock = zorv::edid::videoCodeClock10kHz(vic);
    // A non-zero clock proves that the code is between 93 and 102, so the cast to uint8_t below
    // loses nothing.
    if (clock == 0)
        return EDID_RESULT_ARG;
    // The clock is tested first, so a code too fast for the input never reaches the video data
    // block.
    if (clock > info.maxClock10kHz || !zorv::edid::addVideoCode(image, static_cast<uint8_t>(vic)))
        return EDID_RESULT_RANGE;
    return EDID_RESULT_OK;
}

bool ownTiming(const Resolution_t& r, const AdvancedResData_t& a, Timing* t)
{
    // Front porch and sync must fit inside the blanking; what is left is the back porch, which may
    // be 0. The sums are 64-bit because a 32-bit one could wrap to a small value and pass.
    // Blanking is limited to the descriptor's 12-bit fields.
    if (a.HOffset + uint64_t {a.HSync} > a.HBlank || a.VOffset + uint64_t {a.VSync} > a.VBlank ||
        a.HPolarity > 1 || a.VPolarity > 1 || a.HBlank > 0xFFF || a.VBlank > 0xFFF)
        return false;
    // Example: 1920x1080 at 60 Hz with blanking 280 and 45 gives 2200 * 1125 = 2475000 pixels a
    // frame, 148500000 a second, and so a clock of 14850.
    const uint64_t total = (uint64_t {r.Width} + a.HBlank) * (uint64_t {r.Height} + a.VBlank);
    // Pixel clock rounded to the descriptor's 10 kHz step.
    const uint64_t clock = (total * r.Framerate + 5000) / 10000;
    // The descriptor stores the clock in 16 bits, at most 655.35 MHz.
    if (clock > 0xFFFF)
        return false;
    // The narrowing casts lose nothing: the caller limited width and height to 0xFFF, the
    // blankings were checked above, and porch plus sync is no larger than its blanking.
    t->clock10kHz = static_cast<uint32_t>(clock);
    t->hActive = static_cast<uint16_t>(r.Width);
    t->hBlank = static_cast<uint16_t>(a.HBlank);
    t->hFront = static_cast<uint16_t>(a.HOffset);
    t->hSync = static_cast<uint16_t>(a.HSync);
    t->vActive = static_cast<uint16_t>(r.Height);
    t->vBlank = static_cast<uint16_t>(a.VBlank);
    t->vFront = static_cast<uint16_t>(a.VOffset);
    t->vSync = static_cast<uint16_t>(a.VSync);
    t->hPositive = a.HPolarity == 1;
    t->vPositive = a.VPolarity == 1;
    return true;
}

unsigned char applyResolution(Image& image, const TemplateInfo& info, const Resolution_t& r,
                              const AdvancedResData_t& a)
{
    if (r.Width == 0 || r.Height == 0 || r.Framerate == 0)
        return EDID_RESULT_ARG;
    // Active sizes have 12 bits in the descriptor, so a width of 4096 is already refused.
    if (r.Width > 0xFFF || r.Height > 0xFFF)
        return EDID_RESULT_RANGE;
    Timing t;
    // One non-zero blanking is enough to select the caller's timing. With both 0 the other
    // advanced fields are ignored.
    const bool own = a.HBlank != 0 || a.VBlank != 0;
    if (own ? !ownTiming(r, a, &t) : !zorv::edid::cvtReducedBlanking(r.Width, r.Height, r.Framerate, &t))
        return EDID_RESULT_RANGE;
    if (!zorv::edid::fitsDescriptor(t) || t.clock10kHz > info.maxClock10kHz)
        return EDID_RESULT_RANGE;
    // The first descriptor holds the preferred timing, so the template's own preferred mode is
    // replaced.
    zorv::edid::packTiming(t, &image[zorv::edid::kFirstDescriptor]);
    zorv::edid::coverInRangeLimits(image, t);
    return EDID_RESULT_OK;
}

// Builds the template and applies each change `state` asks for; the caller's buffer changes only on success.
unsigned char edit(const ModifyEDIDData_t& d, unsigned char* out)
{
    if (out == nullptr)
        return EDID_RESULT_ARG;
    Image image;
    TemplateInfo info;
    if (!zorv::edid::buildTemplate(static_cast<int32_t>(d.EDIDType), &image, &info))
        return EDID_RESULT_ARG;
    unsigned char result = EDID_RESULT_OK;
    const uint8_t state = d.ModifyState;
    // Each step runs only while the result is still OK, so the caller gets the code of the first
    // change that failed.
    if (result == EDID_RESULT_OK && (state & EDID_MODIFY_NAME) != 0)
        result = applyName(image, d.ProductName);
    if (result == EDID_RESULT_OK && (state & EDID_MODIFY_COLOR_SPACE) != 0)
        result = applyColourSpace(image, info, static_cast<int32_t>(d.ColorSpace));
    if (result == EDID_RESULT_OK && (state & EDID_MODIFY_COLOR_DEPTH) != 0)
        result = applyColourDepth(image, info, static_cast<int32_t>(d.ColorDepth));
    if (result == EDID_RESULT_OK && (state & EDID_MODIFY_INTERFACE) != 0)
        result = applyInterface(image, info, static_cast<int32_t>(d.InterfaceType));
    if (result == EDID_RESULT_OK && (state & EDID_MODIFY_VIC) != 0)
        result = applyVideoCode(image, info, static_cast<int32_t>(d.VICNum));
    if (result == EDID_RESULT_OK && (state & EDID_MODIFY_RESOLUTION) != 0)
        result = applyResolution(image, info, d.Resolution, d.AdvancedResData);
    if (result != EDID_RESULT_OK)
        return result;
    // Checksums come after the last change, since any byte altered later would invalidate them.
    zorv::edid::fixChecksums(image);
    std::memcpy(out, image.data(), image.size());
    return EDID_RESULT_OK;
}

ModifyEDIDData_t request(EDIDTemplate_t type, uint8_t state)
{
    ModifyEDIDData_t d;
    // Zeroing gives the fields that a wrapper does not set a defined value, and leaves a shorter
    // ProductName terminated.
    std::memset(&d, 0, sizeof d);
    d.EDIDType = type;
    d.ModifyState = state;
    return d;
}

unsigned char getEdid(EDIDTemplate_t type, unsigned char* edid) { return edit(request(type, 0), edid); }

unsigned char getEdidVersion(unsigned char* version)
{
    if (version == nullptr)
        return EDID_RESULT_ARG;
    version[0] = kLibraryMajor;
    version[1] = kLibraryMinor;
    return EDID_RESULT_OK;
}

unsigned char modifyName(EDIDTemplate_t type, unsigned char* name, unsigned char* edid)
{
    if (name == nullptr)
        return EDID_RESULT_ARG;
    ModifyEDIDData_t d = request(type, EDID_MODIFY_NAME);
    size_t length = 0;
    // Reads no further than the terminator or 13 characters; a longer name is cut to its first 13,
    // not refused.
    while (length < EDID_NAME_SIZE && name[length] != 0)
        ++length;
    std::memcpy(d.ProductName, name, length);
    return edit(d, edid);
}

unsigned char modifyColourSpace(EDIDTemplate_t type, ColorSpace_t space, unsigned char* edid)
{
    ModifyEDIDData_t d = request(type, EDID_MODIFY_COLOR_SPACE);
    d.ColorSpace = space;
    return edit(d, edid);
}

unsigned char modifyColourDepth(EDIDTemplate_t type, ColorDepth_t depth, unsigned char* edid)
{
    ModifyEDIDData_t d = request(type, EDID_MODIFY_COLOR_DEPTH);
    d.ColorDepth = depth;
    return edit(d, edid);
}

unsigned char modifyInterface(EDIDTemplate_t type, InterfaceType_t interfaceType, unsigned char* edid)
{
    ModifyEDIDData_t d = request(type, EDID_MODIFY_INTERFACE);
    d.InterfaceType = interfaceType;
    return edit(d, edid);
}

unsigned char modifyVideoCode(EDIDTemplate_t type, VICNumList_t vic, unsigned char* edid)
{
    ModifyEDIDData_t d = request(type, EDID_MODIFY_VIC);
    d.VICNum = vic;
    return edit(d, edid);
}

unsigned char modifyWider(EDIDTemplate_t type, Resolution_t resolution, AdvancedResData_t advanced,
                          unsigned char* edid)
{
    ModifyEDIDData_t d = request(type, EDID_MODIFY_RESOLUTION);
    d.Resolution = resolution;
    d.AdvancedResData = advanced;
    return edit(d, edid);
}

unsigned char modifyEdid(ModifyEDIDData_t data, unsigned char* edid) { return edit(data, edid); }

} // namespace

// The initialisers are positional, so their order must follow ModifyEDID_API_t.
extern "C" const ModifyEDID_API_t ModifyEDID_API = {
    getEdid,
    getEdidVersion,
    modifyName,
    modifyColourSpace,
    modifyColourDepth,
    modifyInterface,
    modifyVideoCode,
    modifyWider,
    modifyEdid,
};
