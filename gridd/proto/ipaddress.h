#pragma once
// Dotted IPv4 texts as the network library passes them: "a.b.c.d", each part a decimal number 0 to 255, in a buffer
// of 16 bytes. The general record holds the four parts, most significant first, in fields wider than a part.

#include <cstddef>
#include <cstdint>

namespace ZORV_VNTC {

constexpr size_t kIpTextSize = 16; // 15 characters and the terminating zero

// The four parts of `text`. False, with `parts` untouched, unless the text is exactly four decimal parts 0 to 255 of
// one to three digits each, separated by ".", and ends within kIpTextSize bytes.
bool ParseDottedAddress(const char* text, uint16_t parts[4]);

// "%d.%d.%d.%d" into `text`. False, with an empty text, when a part is above 255: such a value has no address.
bool FormatDottedAddress(unsigned a, unsigned b, unsigned c, unsigned d, char (&text)[kIpTextSize]);

template <class Part>
bool FormatDottedAddress(const Part (&parts)[4], char (&text)[kIpTextSize])
{
    return FormatDottedAddress(parts[0], parts[1], parts[2], parts[3], text);
}

} // namespace ZORV_VNTC
