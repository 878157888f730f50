#pragma once
// The board file of the host simulation: its text format, read into the objects the library answers for.

#include "zorv_board.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::board {

constexpr size_t kMaxObjects = 16;
constexpr size_t kMaxVersionChars = 24; // the self test holds the version in 25 bytes

struct BoardObject {
    bool output = false;
    obj_id_t id = 0;
    int32_t type = EN_IF_T_DVI;  // inputs: en_if_type as reported
    ll_video_signal_t signal {}; // inputs: what ll_get_input_status reports
    uint32_t late = 0;           // inputs: info reads answered "not ready" first
};

struct MainBoard {
    uint16_t temperatureTenths = 0; // tenths of a degree Celsius
    uint16_t supplyMillivolts = 0;
    uint16_t hardwareReading = 0;   // ADC counts of the hardware-version divider
    std::string version;
};

struct BoardConf {
    std::vector<BoardObject> objects; // in file order, which is the order the walks report
    MainBoard main;
};

struct ConfProblem {
    int line = 0;
    std::string reason;
};

// Reads `text`; a line that does not parse is left out and reported in `problems`.
BoardConf parseConf(const std::string& text, std::vector<ConfProblem>* problems);

// The text of the default board file: the usual fit of two HDMI 1.4, two DVI and one SDI input.
const std::string& defaultConfText();

// The capability figures the library reports for an interface type.
ll_video_if_cap_t capabilityOf(int32_t type);

} // namespace zorv::board
