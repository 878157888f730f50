#pragma once
// The library's template images, one per EDIDTemplate_t, built from a short description of each.

#include "edidimage.h"

#include <cstdint>

namespace zorv::edid {

enum class Family { Hdmi, Dvi, Dp, Vga };

struct TemplateInfo {
    Family family = Family::Hdmi;
    uint32_t maxClock10kHz = 0; // the highest pixel clock the input takes, in 10 kHz units
};

// Builds the template image of `type` (an EDIDTemplate_t value); false for an unknown type.
bool buildTemplate(int32_t type, Image* image, TemplateInfo* info);

// Pixel clock of a 4K video code in 10 kHz units, or 0 for a code that is not one of 93 to 102.
uint32_t videoCodeClock10kHz(int32_t vic);

} // namespace zorv::edid
