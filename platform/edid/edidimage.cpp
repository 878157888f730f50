/*
 * Packs, reads and edits parts of a 256-byte EDID image in place: descriptors in the base block
 * and data blocks in the CTA extension behind it. A mode becomes a Timing in cvtReducedBlanking,
 * which checks it with fitsDescriptor; packTiming then turns it into bytes, and coverInRangeLimits
 * widens the advertised limits to match. The find functions return image offsets, with 0 for no
 * match, and addVideoCode builds on them. Edits leave the checksums stale, so fixChecksums has to
 * run after the last one.
 */
#include "edidimage.h"

#include <algorithm>
#include <cstring>

namespace zorv::edid {

namespace {

constexpr size_t kCtaStart = kBlockSize;
constexpr uint8_t kCtaTag = 0x02;
constexpr size_t kCtaDataStart = kCtaStart + 4;
constexpr size_t kCtaChecksum = kImageSize - 1;

// CVT reduced blanking, first version: fixed horizontal blanking and porches, a minimum vertical blanking time.
constexpr uint32_t kCvtCell = 8;
constexpr uint32_t kCvtHBlank = 160;
constexpr uint32_t kCvtHSync = 32;
constexpr uint32_t kCvtHFront = 48;
constexpr uint32_t kCvtMinVBlankUs = 460;
constexpr uint32_t kCvtVFront = 3;
constexpr uint32_t kCvtMinVBack = 6;
constexpr uint32_t kCvtClockStepHz = 250000;

uint8_t sum(const uint8_t* p, size_t n)
{
    unsigned s = 0;
    for (size_t i = 0; i < n; ++i)
        s += p[i];
    return static_cast<uint8_t>(s);
}

// The vertical sync width by aspect ratio tells a CVT timing's aspect to a sink.
uint32_t cvtVSync(uint32_t w, uint32_t h)
{
    // Cross-multiplying keeps the ratio tests exact in integers: 1920x1080 gives 17280 on both
    // sides of the 16:9 test, so 5 lines. A ratio that matches none, such as 3840x1080, gets 10.
    if (w * 3 == h * 4)
        return 4;
    if (w * 9 == h * 16)
        return 5;
    if (w * 10 == h * 16)
        return 6;
    if (w * 4 == h * 5 || w * 9 == h * 15)
        return 7;
    return 10;
}

bool isCta(const Image& image) { return image[126] != 0 && image[kCtaStart] == kCtaTag; }

// End (exclusive) of the detailed timing descriptors that follow the extension's data blocks.
size_t ctaDescriptorsEnd(const Image& image)
{
    size_t p = kCtaStart + image[kCtaStart + 2];
    // A descriptor starting with two zero bytes has no pixel clock and marks the start of the
    // padding. The bound keeps the walk off the checksum byte.
    while (p + kDescriptorSize <= kCtaChecksum && (image[p] != 0 || image[p + 1] != 0))
        p += kDescriptorSize;
    return p;
}

// Inserts `count` bytes at `at` inside the extension, moving the later data blocks and descriptors along.
bool insertIntoCta(Image& image, size_t at, const uint8_t* bytes, size_t count)
{
    const size_t end = ctaDescriptorsEnd(image);
    // The inserted bytes eat into the padding between the last descriptor and the checksum.
    // Refusing before anything moves leaves the image unchanged on failure.
    if (end + count > kCtaChecksum)
        return false;
    std::memmove(&image[at + count], &image[at], end - at);
    std::memcpy(&image[at], bytes, count);
    // Byte 2 of the extension is the offset of its first descriptor, which has just moved by
    // `count`.
    image[kCtaStart + 2] = static_cast<uint8_t>(image[kCtaStart + 2] + count);
    return true;
}

} // namespace

bool fitsDescriptor(const Timing& t)
{
    // A clock of 0 is refused because two leading zero bytes would make the result read as a
    // display descriptor.
    return t.clock10kHz >= 1 && t.clock10kHz <= 0xFFFF && t.hActive >= 1 && t.hActive <= 0xFFF && t.hBlank >= 1 &&
           t.hBlank <= 0xFFF && t.hFront <= 0x3FF && t.hSync >= 1 && t.hSync <= 0x3FF &&
           t.hFront + t.hSync <= t.hBlank && t.vActive >= 1 && t.vActive <= 0xFFF && t.vBlank >= 1 &&
           t.vBlank <= 0xFFF && t.vFront <= 0x3F && t.vSync >= 1 && t.vSync <= 0x3F && t.vFront + t.vSync <= t.vBlank;
}

// Values wider than their fields lose their upper bits here without notice, so `t` should have
// passed fitsDescriptor first.
void packTiming(const Timing& t, uint8_t* d)
{
    std::memset(d, 0, kDescriptorSize);
    d[0] = static_cast<uint8_t>(t.clock10kHz);
    d[1] = static_cast<uint8_t>(t.clock10kHz >> 8);
    d[2] = static_cast<uint8_t>(t.hActive);
    d[3] = static_cast<uint8_t>(t.hBlank);
    // Upper nibbles share a byte: an active width of 3840 (0xF00) with a blanking of 160 (0x0A0)
    // gives d[2] = 0x00, d[3] = 0xA0 and d[4] = 0xF0.
    d[4] = static_cast<uint8_t>(((t.hActive >> 8) & 0x0F) << 4 | ((t.hBlank >> 8) & 0x0F));
    d[5] = static_cast<uint8_t>(t.vActive);
    d[6] = static_cast<uint8_t>(t.vBlank);
    d[7] = static_cast<uint8_t>(((t.vActive >> 8) & 0x0F) << 4 | ((t.vBlank >> 8) & 0x0F));
    d[8] = static_cast<uint8_t>(t.hFront);
    d[9] = static_cast<uint8_t>(t.hSync);
    d[10] = static_cast<uint8_t>((t.vFront & 0x0F) << 4 | (t.vSync & 0x0F));
    d[11] = static_cast<uint8_t>(((t.hFront >> 8) & 0x03) << 6 | ((t.hSync >> 8) & 0x03) << 4 |
                                 ((t.vFront >> 4) & 0x03) << 2 | ((t.vSync >> 4) & 0x03));
    // Digital separate sync, with the polarities in bits 2 (vertical) and 1 (horizontal).
    d[17] = static_cast<uint8_t>(0x18 | (t.vPositive ? 0x04 : 0) | (t.hPositive ? 0x02 : 0));
}

// Image size, borders and the other flags of byte 17 are not kept, so unpacking and packing again
// clears them. A display descriptor comes back with a clock of 0.
Timing unpackTiming(const uint8_t* d)
{
    Timing t;
    t.clock10kHz = static_cast<uint32_t>(d[0] | d[1] << 8);
    t.hActive = static_cast<uint16_t>(d[2] | (d[4] >> 4) << 8);
    t.hBlank = static_cast<uint16_t>(d[3] | (d[4] & 0x0F) << 8);
    t.vActive = static_cast<uint16_t>(d[5] | (d[7] >> 4) << 8);
    t.vBlank = static_cast<uint16_t>(d[6] | (d[7] & 0x0F) << 8);
    t.hFront = static_cast<uint16_t>(d[8] | (d[11] >> 6) << 8);
    t.hSync = static_cast<uint16_t>(d[9] | ((d[11] >> 4) & 0x03) << 8);
    t.vFront = static_cast<uint16_t>((d[10] >> 4) | ((d[11] >> 2) & 0x03) << 4);
    t.vSync = static_cast<uint16_t>((d[10] & 0x0F) | (d[11] & 0x03) << 4);
    t.vPositive = (d[17] & 0x04) != 0;
    t.hPositive = (d[17] & 0x02) != 0;
    return t;
}

uint32_t lineRateHz(const Timing& t)
{
    const uint32_t hTotal = uint32_t {t.hActive} + t.hBlank;
    return hTotal == 0 ? 0 : static_cast<uint32_t>(uint64_t {t.clock10kHz} * 10000 / hTotal);
}

uint32_t frameRateMilliHz(const Timing& t)
{
    const uint64_t total = (uint64_t {t.hActive} + t.hBlank) * (uint64_t {t.vActive} + t.vBlank);
    // Needs 64 bits: 1080p at 14850 units is 148500000000 before the division by 2200 x 1125,
    // which gives 60000.
    return total == 0 ? 0 : static_cast<uint32_t>(uint64_t {t.clock10kHz} * 10000 * 1000 / total);
}

bool cvtReducedBlanking(uint32_t width, uint32_t height, uint32_t hz, Timing* out)
{
    if (out == nullptr || width < kCvtCell || height == 0 || hz == 0 || width > 0xFFF || height > 0xFFF)
        return false;
    // The active part of a frame must leave at least the minimum blanking time.
    const uint64_t frameUs = 1000000;
    // Also keeps the divisor below positive; 2173 Hz is the highest rate that passes.
    if (uint64_t {hz} * kCvtMinVBlankUs >= frameUs)
        return false;
    const uint32_t hRounded = width / kCvtCell * kCvtCell;
    const uint32_t vSync = cvtVSync(hRounded, height);
    // Lines that the minimum blanking time takes at the estimated line period, plus one.
    const uint64_t blankLines = uint64_t {kCvtMinVBlankUs} * height * hz / (frameUs - uint64_t {hz} * kCvtMinVBlankUs) + 1;
    // For 3840x1080 at 60 Hz, 29808000 / 972400 + 1 gives 31 lines, above the floor of 3 + 10 + 6
    // = 19.
    const uint32_t vBlank = static_cast<uint32_t>(std::max<uint64_t>(blankLines, kCvtVFront + vSync + kCvtMinVBack));
    const uint64_t vTotal = uint64_t {height} + vBlank;
    const uint64_t hTotal = uint64_t {hRounded} + kCvtHBlank;
    // Rounds the clock down to a 250 kHz step, so the real rate may fall slightly short of `hz`.
    // The same mode needs 60 x 1111 x 4000 = 266640000 Hz, which becomes 1066 steps or 26650
    // units.
    const uint64_t clockSteps = uint64_t {hz} * vTotal * hTotal / kCvtClockStepHz;
    Timing t;
    t.clock10kHz = static_cast<uint32_t>(clockSteps * (kCvtClockStepHz / 10000));
    t.hActive = static_cast<uint16_t>(width);
    // A width off the character cell keeps the cell-rounded total: the front porch gives up the difference.
    t.hBlank = static_cast<uint16_t>(hTotal - width);
    t.hSync = static_cast<uint16_t>(kCvtHSync);
    // Width 1366 rounds to 1360: blanking is 154 and the front porch 42, leaving the back porch at
    // 80.
    t.hFront = static_cast<uint16_t>(kCvtHFront - (width - hRounded));
    t.vActive = static_cast<uint16_t>(height);
    t.vBlank = static_cast<uint16_t>(vBlank);
    t.vFront = static_cast<uint16_t>(kCvtVFront);
    t.vSync = static_cast<uint16_t>(vSync);
    t.hPositive = true;
    t.vPositive = false;
    // Catches modes beyond the descriptor, such as 3840x2160 at 120 Hz, whose clock of 109775
    // units exceeds 0xFFFF. `out` is written on success alone.
    if (!fitsDescriptor(t))
        return false;
    *out = t;
    return true;
}

void fixChecksums(Image& image)
{
    // Makes the block's 128 bytes add up to 0 modulo 256; a sum of 0 gives 0x100, which the cast
    // turns into 0.
    image[kBlockSize - 1] = static_cast<uint8_t>(0x100 - sum(image.data(), kBlockSize - 1));
    if (image[126] != 0)
        image[kCtaChecksum] = static_cast<uint8_t>(0x100 - sum(&image[kCtaStart], kBlockSize - 1));
}

size_t findDisplayDescriptor(const Image& image, uint8_t tag)
{
    for (size_t i = 0; i < kDescriptorCount; ++i) {
        const size_t at = kFirstDescriptor + i * kDescriptorSize;
        // The zero clock bytes tell a display descriptor from a timing. Offsets start at 54, which
        // leaves 0 free to mean not found.
        if (image[at] == 0 && image[at + 1] == 0 && image[at + 2] == 0 && image[at + 3] == tag)
            return at;
    }
    return 0;
}

void writeTextDescriptor(uint8_t* d, uint8_t tag, const char* text, size_t length)
{
    std::memset(d, 0, 5);
    d[3] = tag;
    length = std::min(length, kNameChars);
    for (size_t i = 0; i < kNameChars; ++i) {
        // "ZORV DP" fills 7 places, then come 0x0A and five spaces. A text of 13 or more
        // characters fills the field and gets no 0x0A.
        if (i < length)
            d[5 + i] = static_cast<uint8_t>(text[i]);
        else
            d[5 + i] = i == length ? 0x0A : 0x20;
    }
}

void coverInRangeLimits(Image& image, const Timing& t)
{
    const size_t at = findDisplayDescriptor(image, kTagRangeLimits);
    const uint32_t milliHz = frameRateMilliHz(t);
    const uint32_t lineHz = lineRateHz(t);
    if (at == 0 || milliHz == 0)
        return;
    uint8_t* d = &image[at];
    const auto clampByte = [](uint32_t v) { return static_cast<uint8_t>(std::clamp<uint32_t>(v, 1, 255)); };
    d[4] = 0; // no +255 offsets: every rate we write fits a byte
    // Minimums round down and maximums up, so a fractional rate stays inside: 59968 mHz needs 59
    // to 60 Hz.
    d[5] = std::min(d[5], clampByte(milliHz / 1000));
    d[6] = std::max(d[6], clampByte((milliHz + 999) / 1000));
    d[7] = std::min(d[7], clampByte(lineHz / 1000));
    d[8] = std::max(d[8], clampByte((lineHz + 999) / 1000));
    // Maximum pixel clock in 10 MHz units.
    d[9] = std::max(d[9], clampByte((t.clock10kHz + 999) / 1000));
}

namespace {

// Walks the extension's data blocks; the first for which `match(offset, length)` holds, or 0.
template <typename Match>
size_t findBlock(const Image& image, Match match)
{
    if (!isCta(image))
        return 0;
    const size_t end = kCtaStart + std::min<size_t>(image[kCtaStart + 2], kBlockSize - 1);
    size_t p = kCtaDataStart;
    while (p < end) {
        const size_t length = image[p] & 0x1F;
        // A block claiming to run past the data area ends the search. Because this comes before
        // `match`, the matchers may read all `length` payload bytes.
        if (p + 1 + length > end)
            return 0;
        if (match(p, length))
            return p;
        p += 1 + length;
    }
    return 0;
}

} // namespace

size_t findCtaBlock(const Image& image, uint8_t tag)
{
    return findBlock(image, [&](size_t p, size_t) { return (image[p] >> 5) == tag; });
}

size_t findCtaVendorBlock(const Image& image, uint32_t oui)
{
    return findBlock(image, [&](size_t p, size_t length) {
        // The OUI is stored low byte first, so 0x000C03 appears as 03 0C 00.
        return (image[p] >> 5) == 3 && length >= 3 &&
               (image[p + 1] | image[p + 2] << 8 | image[p + 3] << 16) == static_cast<int>(oui);
    });
}

size_t findCtaExtendedBlock(const Image& image, uint8_t extendedTag)
{
    return findBlock(image, [&](size_t p, size_t length) {
        return (image[p] >> 5) == 7 && length >= 1 && image[p + 1] == extendedTag;
    });
}

bool addVideoCode(Image& image, uint8_t vic)
{
    // An offset below 4 leaves no data area behind the 4-byte header to insert into.
    if (!isCta(image) || image[kCtaStart + 2] < 4)
        return false;
    const size_t block = findCtaBlock(image, 2);
    if (block == 0) {
        const uint8_t fresh[2] = {static_cast<uint8_t>(2 << 5 | 1), vic};
        return insertIntoCta(image, kCtaDataStart, fresh, sizeof fresh);
    }
    const size_t length = image[block] & 0x1F;
    for (size_t i = 0; i < length; ++i) {
        // Codes 1 to 64 may carry the native flag in bit 7.
        const uint8_t code = image[block + 1 + i];
        // Code 16 thus also matches 0x90, its native form, and is not added twice.
        if (code == vic || (code >= 0x81 && code <= 0xC0 && (code & 0x7F) == vic))
            return true;
    }
    // The length field has 5 bits, so 31 codes fill a block. The new code goes at the end, keeping
    // the existing order, and the header is updated only once the insertion has succeeded.
    if (length == 0x1F || !insertIntoCta(image, block + 1 + length, &vic, 1))
        return false;
    image[block] = static_cast<uint8_t>(2 << 5 | (length + 1));
    return true;
}

} // namespace zorv::edid
