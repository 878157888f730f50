#pragma once
// How a queued change relates to the changes queued after it. Most changes set a record (a window, an output's
// timing, a scene name) from their payload and program the hardware from the model as it then stands: of two such
// changes of one key and record, the later leaves what both leave, so the change queue replaces the queued one with
// the later one, and a client writing one setting faster than the worker applies it keeps one change queued, not
// thousands. A change whose handler keeps something derived from other records (a scene saved, the input backup
// evaluated, a priority moving other windows) is a barrier: nothing queued before it is replaced by what comes
// after it.

#include "mcuprocessdatablock.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ZORV_VNTC {

struct ChangeOrder {
    bool supersedes = false; // a later change of the same `record` replaces it
    uint32_t record = 0;     // key and record, equal for two changes exactly when the later sets all the earlier set
    bool barrier = true;
};

ChangeOrder OrderOf(const MCUProcessDataBlock& block);

// The window switches that replaced changes still count, in their order: (on, how many in a row).
using WindowCountSteps = std::vector<std::pair<bool, uint32_t>>;

// Whether a replaced `block` leaves a step of the window count behind (window switches and whole windows count the
// windows shown on every message), and which.
bool WindowCountStepOf(const MCUProcessDataBlock& block, bool& on);

// Applies the steps in order, as the replaced changes would have.
void ApplyWindowCountSteps(const WindowCountSteps& steps);

} // namespace ZORV_VNTC
