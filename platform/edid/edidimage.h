#pragma once
// The pieces of an EDID image that the editor changes: detailed timing descriptors, display descriptors, the
// video input and feature bytes of the base block and the CTA-861 extension's data blocks.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zorv::edid {

constexpr size_t kBlockSize = 128;
constexpr size_t kImageSize = 2 * kBlockSize;
constexpr size_t kDescriptorSize = 18;
constexpr size_t kFirstDescriptor = 54; // four 18-byte descriptors follow in the base block
constexpr size_t kDescriptorCount = 4;
constexpr size_t kNameChars = 13;       // characters a product-name descriptor holds

using Image = std::array<uint8_t, kImageSize>;

// One video timing, in the units of a detailed timing descriptor.
struct Timing {
    uint32_t clock10kHz = 0; // pixel clock in 10 kHz units
    uint16_t hActive = 0;
    uint16_t hBlank = 0;
    uint16_t hFront = 0; // front porch (sync offset)
    uint16_t hSync = 0;
    uint16_t vActive = 0;
    uint16_t vBlank = 0;
    uint16_t vFront = 0;
    uint16_t vSync = 0;
    bool hPositive = false;
    bool vPositive = false;
};

// Display descriptor tags (byte 3 of a descriptor whose first two bytes are 0).
constexpr uint8_t kTagProductName = 0xFC;
constexpr uint8_t kTagRangeLimits = 0xFD;
constexpr uint8_t kTagDummy = 0x10;

// True when every field fits the bit widths of a detailed timing descriptor and the porches fit the blanking.
bool fitsDescriptor(const Timing& t);
// Writes the 18-byte descriptor of `t` (digital separate sync, no image size, borders or interlace).
void packTiming(const Timing& t, uint8_t* descriptor);
Timing unpackTiming(const uint8_t* descriptor);

// Line rate in hertz and frame rate in millihertz of `t` (0 when its totals are 0).
uint32_t lineRateHz(const Timing& t);
uint32_t frameRateMilliHz(const Timing& t);

// The CVT reduced-blanking timing (first version) of a progressive mode without margins. False when the mode is
// too small or its rate too high for the minimum vertical blanking.
bool cvtReducedBlanking(uint32_t width, uint32_t height, uint32_t hz, Timing* out);

// Base block checksum (byte 127) and, when byte 126 counts an extension, the extension's (byte 255).
void fixChecksums(Image& image);

// Offset of the first base-block display descriptor with `tag`, or 0 when there is none.
size_t findDisplayDescriptor(const Image& image, uint8_t tag);

// Writes a display descriptor with `tag` and a 13-byte text field: the text, then 0x0A and spaces.
void writeTextDescriptor(uint8_t* descriptor, uint8_t tag, const char* text, size_t length);

// Widens the range-limits descriptor, if there is one, so that `t` lies inside it.
void coverInRangeLimits(Image& image, const Timing& t);

// CTA-861 extension: offset (inside the image) of the first data block with `tag` (1 audio, 2 video, 3 vendor,
// 4 speaker, 7 extended), or 0 when there is no such block or no CTA extension.
size_t findCtaBlock(const Image& image, uint8_t tag);

// Offset of the vendor-specific data block of `oui` (0x000C03 HDMI Licensing), or 0.
size_t findCtaVendorBlock(const Image& image, uint32_t oui);

// Offset of the extended-tag data block `extendedTag` (0 video capability), or 0.
size_t findCtaExtendedBlock(const Image& image, uint8_t extendedTag);

// Appends `vic` to the video data block, or makes that block; false when the extension has no room.
bool addVideoCode(Image& image, uint8_t vic);

} // namespace zorv::edid
