#pragma once
// The three questions the self check asks the device's tools "fpga" and "stm32". The tools run through the
// command runner without a shell; the filters that followed them on a shell line are done here. Each answer is
// what that line would have printed: empty when it prints nothing. A tool that is missing prints nothing, as it
// does in the line.

#include <QString>

namespace ZORV {

// "fpga -v | grep FPGA | tail -l | awk '{print $4}'": the fourth field of the last line naming the FPGA, and a
// line end; empty when no line names it.
QString fpgaVersionProbe();

// "fpga r v 0x101f 1 | grep 0x01 -c": how many lines of the register read hold "0x01", and a line end.
QString fpgaDdrProbe();

// "stm32 -v | grep mcu | grep 20 -c": how many lines of the microcontroller's version hold "mcu" and "20", and a
// line end.
QString mcuProbe();

} // namespace ZORV
