#pragma once
// One parameter-change message: the envelope of the request that caused it, the change payload and its key.

#include "ipcheader.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ZORV_VNTC {

class MCUProcessDataBlock {
public:
    static constexpr int kMaxData = 1024;

    // Copies `length` bytes; a length above 1024 (or negative) copies nothing and returns false.
    bool setData(const void* data, int length);
    unsigned char* getData() { return m_data.data(); }
    const unsigned char* getData() const { return m_data.data(); }
    int getDataLen() const { return m_dataLen; }
    // What the block holds in memory, for the bound of the change queue.
    size_t footprint() const { return sizeof(*this) + m_data.capacity(); }

    ipcHeaderInfo ipcHeader;
    int32_t m_dataLen = 0;
    int32_t m_key = 0;
    uint32_t m_result = 0;
    // Work of the daemon itself that keeps its place among the changes (the factory reset, which ends in a
    // restart): when set, the worker runs it instead of a change handler.
    std::function<void()> m_work;
    // The milliseconds of work the change queue counted for it (process/changework.h).
    unsigned m_workMs = 0;

private:
    // Only as many bytes as the payload: a queue of thousands of changes holds their data, not fixed buffers.
    std::vector<unsigned char> m_data;
};

} // namespace ZORV_VNTC
