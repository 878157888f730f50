#pragma once
// The work a queued change holds: the waits for the hardware its handler is known to make (proto/hardwarewaits.h)
// on its longest road, and a little for the handler's own work. The change queue bounds its backlog by this work,
// so that an answered write is in force within seconds however many changes are queued before it, and a power cut
// takes back no more than that.

#include "mcuprocessdatablock.h"

namespace ZORV_VNTC {

// A handler's own work beside its waits (FPGA registers, a record stored), so that a flood of changes that wait
// for nothing is bounded too.
constexpr unsigned kHandlerWorkMs = 2;

// The milliseconds of work `block` holds. Where the handler's road depends on the records (the main window's
// source, black entered or left) or the general record's settings (the transition's and the fade's lengths,
// genlock on), they are read under the model lock: the caller holds it, or this takes it.
unsigned ChangeWorkMs(const MCUProcessDataBlock& block);

} // namespace ZORV_VNTC
