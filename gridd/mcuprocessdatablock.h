#pragma once
// One parameter-change message: the envelope of the request that caused it, the change payload and its key.

#include "ipcheader.h"

#include <cstdint>
#include <functional>

namespace ZORV_VNTC {

class MCUProcessDataBlock {
public:
    static constexpr int kMaxData = 1024;

    // Copies `length` bytes; a length above 1024 (or negative) copies nothing and returns false.
    bool setData(const void* data, int length);
    unsigned char* getData() { return m_data; }
    const unsigned char* getData() const { return m_data; }
    int getDataLen() const { return m_dataLen; }

    ipcHeaderInfo ipcHeader;
    unsigned char m_data[kMaxData] = {};
    int32_t m_dataLen = 0;
    int32_t m_key = 0;
    uint32_t m_result = 0;
    // Work of the daemon itself that keeps its place among the changes (the factory reset, which ends in a
    // restart): when set, the worker runs it instead of a change handler.
    std::function<void()> m_work;
};

} // namespace ZORV_VNTC
