#pragma once
// A large message block with its envelope fields. The message link declares a list of them that stays empty.

#include <cstdint>

namespace ZORV_VNTC {

class VNTCDataBlock {
public:
    static constexpr int kMaxData = 65536;

    bool setData(const void* data, int length);
    unsigned char* getData() { return m_data; }
    int getDataLen() const { return m_dataLen; }
    uint32_t getProcessId() const { return m_processId; }
    void setProcessId(uint32_t id) { m_processId = id; }

    unsigned char m_data[kMaxData] = {};
    int32_t m_dataLen = 0;
    uint32_t m_processId = 0;
    uint32_t m_uiid = 0;
    uint32_t m_labelCount = 0;
    uint32_t m_size = 0;
    uint32_t m_result = 0;
    uint16_t m_largeLabel = 0;
    uint16_t m_smallLabel = 0;
};

} // namespace ZORV_VNTC
