#pragma once
// One third-protocol frame in memory, its decoder and encoder, and the record that carries a decoded frame with its
// IPC envelope through the daemon.

#include "ipcheader.h"
#include "thirdproto.h"

#include <cstdint>
#include <vector>

inline uint16_t BXR_MAKEWD(uint8_t hi, uint8_t lo) { return static_cast<uint16_t>(hi << 8 | lo); }
inline uint32_t BXR_MAKEDW(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0)
{
    return static_cast<uint32_t>(b3) << 24 | static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b1) << 8 | b0;
}
inline void BXR_ENCWD(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void BXR_RENCWD(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void BXR_ENCDW(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

namespace ZORV_VNTC {

// Ack codes of the third protocol and results of the register dispatch.
enum JSHL_Type_e : int {
    JSHL_TYPE_NG = -1,         // no entry function ran; never sent
    JSHL_OK = 0,
    JSHL_Timeout = 1,
    JSHL_CRCERR_Request = 2,   // the request's check value was wrong
    JSHL_CRCERR_Reply = 3,
    JSHL_invalidCMD = 4,       // "invalid register access"
    JSHL_invalidAddrLen = 5,
    JSHL_invalidLenMaxMin = 6, // data length outside the register's bounds
    JSHL_invalidTypeErr = 7,   // access code not allowed for the register
};

// The receive side's view of the 28-byte envelope: the head, then the labels and the payload length.
struct Fipc_msg_head {
    uint32_t ui_id;
    uint32_t lbl_cnt;
    uint32_t size;
    uint32_t result;
    uint32_t detail;
};

union Flabel {
    uint32_t code;
    struct {
        uint32_t small : 16; // low 16 bits
        uint32_t large : 16; // high 16 bits
    } dtl;
};

struct Fkrx_label {
    Flabel lb;
    uint32_t size; // payload length
};

static_assert(sizeof(Fipc_msg_head) + sizeof(Fkrx_label) == zorv::kIpcHeaderSize, "envelope views");

class VNTCMsg {
public:
    VNTCMsg() = default;
    VNTCMsg(uint16_t header, uint8_t ack, uint8_t labels, uint8_t source, uint8_t destination, uint8_t deviceType,
            uint8_t port, uint16_t board, uint8_t code, uint32_t registerAddress);
    virtual ~VNTCMsg() = default;

    // Writes the frame into `buffer`; the number of bytes written, or a failure result.
    virtual int Encode(unsigned char* buffer, unsigned int capacity);
    // Reads a received payload of `length` bytes; 0 or a failure result.
    virtual int Decode(const unsigned char* buffer, int& length);

    int DecodeHeader(const unsigned char* buffer, int& length);
    int EncodeHeader(unsigned char* buffer, unsigned int length);
    static void CaculCheckout(const unsigned char* buffer, int start, int count, uint16_t& out);
    // True when the last two of `length` bytes hold the check value of the bytes from offset 2 before them.
    static bool Checkout(const unsigned char* buffer, int length);
    static int splitProto(const unsigned char* buffer, int& length);

    uint16_t m_usHeader = 0;
    uint8_t m_ucAck = 0;
    uint8_t m_ucLabels = 0;
    uint8_t m_ucSourceAddress = 0;
    uint8_t m_ucDestinationAddrerss = 0;
    uint8_t m_ucDeviceType = 0;
    uint8_t m_ucPortAddress = 0;
    uint16_t m_usBoardAddress = 0;
    uint8_t m_ucCode = 0;
    uint8_t m_ucReserved = 0;
    uint32_t m_uiRegisterUnitAddress = 0;
    uint16_t m_usValidDataLength = 0;
    std::vector<uint8_t> m_data;
    uint16_t m_usCheckout = 0;
};

class ThirdProtoVNTCMsg : public VNTCMsg {
public:
    using VNTCMsg::VNTCMsg;
    int Encode(unsigned char* buffer, unsigned int capacity) override;
    int Decode(const unsigned char* buffer, int& length) override;

    // Data length a write answer carries for this register (1, 6 or 0).
    static uint16_t writeAnswerLength(uint32_t registerAddress);
};

// A frame on its way through the daemon, with the envelope it came in (or goes out) with.
struct KRX_proto3rd {
    ThirdProtoVNTCMsg proto;
    int32_t seqNum = 0;     // -1 in reports
    uint32_t processID = 0; // the IPC task a report is handed to
    ipcHeaderInfo ipcHeader;
};

} // namespace ZORV_VNTC
