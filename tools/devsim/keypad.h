#pragma once
// The front panel's keys as a person works them: key records written into the keypad FIFO "/dev/keypad0" under
// the root, which the panel's key driver reads.

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::devsim {

constexpr uint8_t kKnobLeft = 32;
constexpr uint8_t kKnobRight = 33;

// One 16-bit key record: the code (bit 7 when the key comes up) and the speed byte.
uint16_t keyRecord(uint8_t code, bool up, uint8_t speed);

// Makes "/dev/keypad0" a fresh FIFO (the key device as the host plays it).
bool makeKeypadFifo(std::string& error);

// Writes the records into the FIFO, each as one write. 0 written; 1 failed; 3 nobody reads the keypad (no key
// driver runs).
int writeKeyRecords(const std::vector<uint16_t>& records, std::string& error);

} // namespace zorv::devsim
