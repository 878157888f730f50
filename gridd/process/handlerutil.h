#pragma once
// What the change handlers share: the record a message carries, the range checks of the window and group numbers
// that messages built from frames carry, and the banner lines that open and close each handler in the trace.

#include "commandrunner.h"
#include "data_layer.h"
#include "flashrecords.h"
#include "modellock.h"
#include "vntctrace.h"

#include <cstring>
#include <string>

namespace ZORV_VNTC {

// "==== words ====" as every handler's first and last trace line.
inline std::string HandlerBanner(const char* words)
{
    return std::string(28, '=') + " " + words + " " + std::string(27, '=');
}

// Whether a window shows a mosaic: a mosaic code has 0xE0 in its upper five bits.
inline bool IsWindowMosaicCode(uint8_t code) { return (code & 0xF8) == 0xE0; }

// The record at the start of a message; the dispatch has checked that the message is at least this long.
template <class Record>
Record PayloadAs(const char* data)
{
    static_assert(zorv::isFlashRecord<Record>, "a change payload is copied as bytes");
    Record r;
    std::memcpy(&r, data, sizeof r);
    return r;
}

// The stored records pushed out to the flash ("sync"). A wait for the storage like any wait for the hardware: the
// model lock is given up for it, so that register accesses are answered meanwhile; the caller's records are whole.
inline void SyncStorage()
{
    ModelReleased released;
    zorv::runCommand({"sync"});
}

} // namespace ZORV_VNTC
