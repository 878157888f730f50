#pragma once
// How far a width, height or frame rate of a reduced-blanking CVT timing may go, the other two fixed, before its
// pixel rate (total pixels per line x total lines x frame rate) leaves a limit: the largest value whose rate does
// not exceed the limit, or the smallest whose rate reaches it. Rates are hundredths of a hertz (6000 is 60 Hz);
// the limit is pixels per second. Each search starts from an estimate and steps by one.

namespace ZORV {

unsigned int _CVT_GetHeightMaxValue(unsigned int limit, unsigned short width, unsigned short rate);
unsigned int _CVT_GetWidthMaxValue(unsigned int limit, unsigned short height, unsigned short rate);
unsigned int _CVT_GetHeightMinValue(unsigned int limit, unsigned short width, unsigned short rate);
unsigned int _CVT_GetWidthMinValue(unsigned int limit, unsigned short height, unsigned short rate);
// Rounded down (maximum) or up (minimum) to a hundredth of a hertz from a search exact to a millihertz.
unsigned int _CVT_GetframeRateMaxValue(unsigned int limit, unsigned short width, unsigned short height);
unsigned int _CVT_GetframeRateMinValue(unsigned int limit, unsigned short width, unsigned short height);

// The pixel rate of one timing as the searches count it, frequency in hertz.
unsigned int cvtPixelRate(unsigned short width, unsigned short height, float frequency);

} // namespace ZORV
