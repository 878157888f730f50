/*
 * Converts third-protocol frames between bytes and VNTCMsg fields. Decode reads the fixed header
 * offsets through DecodeHeader and copies data for writes alone; Encode settles the data length,
 * then writes header, length, data and finally the check value that covers them. Decode stores the
 * received check value without comparing it, so a caller that wants it verified has to call
 * Checkout.
 */
#include "vntcmessagestruct.h"

#include "vntcresult.h"
#include "vntctrace.h"

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kRegFeature1 = 0x02000001; // feature registers: a short frame with data is always a write
constexpr uint32_t kRegFeature2 = 0x02000002;
constexpr uint16_t kFeatureWriteMaxLength = 15;
constexpr uint32_t kRegAnswerOneByte = 0x13000400;
constexpr uint32_t kRegAnswerSixFirst = 0x13400002;
constexpr uint32_t kRegAnswerSixLast = 0x13400006;

// Low byte first, read byte by byte so that p needs no alignment: 34 12 gives 0x1234.
uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t get32(const unsigned char* p)
{
    // Widened before the shift, because a byte of 0x80 or more moved up by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
           | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

VNTCMsg::VNTCMsg(uint16_t header, uint8_t ack, uint8_t labels, uint8_t source, uint8_t destination, uint8_t deviceType,
                 uint8_t port, uint16_t board, uint8_t code, uint32_t registerAddress)
    : m_usHeader(header), m_ucAck(ack), m_ucLabels(labels), m_ucSourceAddress(source),
      m_ucDestinationAddrerss(destination), m_ucDeviceType(deviceType), m_ucPortAddress(port),
      m_usBoardAddress(board), m_ucCode(code), m_uiRegisterUnitAddress(registerAddress)
{
}

// The base class has no data format of its own, so both directions fail until a derived class
// overrides them.
int VNTCMsg::Encode(unsigned char*, unsigned int) { return VNTC_E_FAIL; }

int VNTCMsg::Decode(const unsigned char*, int&) { return VNTC_E_FAIL; }

int VNTCMsg::DecodeHeader(const unsigned char* buffer, int& length)
{
    // This minimum keeps the fixed offsets below, and the two bytes at length - 2, inside the
    // buffer.
    if (buffer == nullptr || length < static_cast<int>(zorv::kFrameOverhead)) {
        VNTC_LOG(kTraceError, "data length = " << length << "pData = " << static_cast<const void*>(buffer));
        return -1;
    }
    m_usHeader = get16(buffer);
    m_ucAck = buffer[zorv::kFrameOffAck];
    m_ucLabels = buffer[zorv::kFrameOffLabels];
    m_ucSourceAddress = buffer[zorv::kFrameOffSource];
    m_ucDestinationAddrerss = buffer[zorv::kFrameOffDestination];
    m_ucDeviceType = buffer[zorv::kFrameOffDeviceType];
    m_ucPortAddress = buffer[zorv::kFrameOffPort];
    m_usBoardAddress = get16(buffer + zorv::kFrameOffBoard);
    m_ucCode = buffer[zorv::kFrameOffCode];
    m_ucReserved = buffer[zorv::kFrameOffReserved];
    m_uiRegisterUnitAddress = get32(buffer + zorv::kFrameOffRegister);
    m_usValidDataLength = get16(buffer + zorv::kFrameOffLength);
    // The stored check value is always the payload's last two bytes.
    m_usCheckout = get16(buffer + length - 2);

    // In a read request the data length is the number of bytes wanted and no data follow; in a write the data
    // must lie inside the payload.
    const bool carriesData =
        m_usValidDataLength > 0 && m_usValidDataLength <= length - static_cast<int>(zorv::kFrameOverhead);
    // The length decides here, not the received code: a data length of 4 with 4 bytes behind the
    // header becomes a write, while the same length with no data behind it keeps its code.
    if ((m_uiRegisterUnitAddress == kRegFeature1 || m_uiRegisterUnitAddress == kRegFeature2) && carriesData
        && m_usValidDataLength <= kFeatureWriteMaxLength)
        m_ucCode = zorv::kFrameCodeWrite;
    // Protects the copy in ThirdProtoVNTCMsg::Decode; a read may ask for more bytes than its own
    // payload holds.
    if (m_ucCode == zorv::kFrameCodeWrite && m_usValidDataLength > length - static_cast<int>(zorv::kFrameOverhead)) {
        VNTC_LOG(kTraceError, "data length = " << length << " beyond payload, frame data length = "
                                               << m_usValidDataLength);
        return -1;
    }
    return 0;
}

int VNTCMsg::EncodeHeader(unsigned char* buffer, unsigned int length)
{
    if (buffer == nullptr || length < zorv::kFrameDataOffset) {
        VNTC_LOG(kTraceError, "pData = " << static_cast<const void*>(buffer));
        return -1;
    }
    // Written high byte first although DecodeHeader reads it low byte first, so a decoded header
    // goes out with its two bytes swapped: 12 34 comes back as 34 12.
    BXR_RENCWD(buffer, m_usHeader);
    buffer[zorv::kFrameOffAck] = m_ucAck;
    buffer[zorv::kFrameOffLabels] = m_ucLabels;
    buffer[zorv::kFrameOffSource] = m_ucSourceAddress;
    buffer[zorv::kFrameOffDestination] = m_ucDestinationAddrerss;
    buffer[zorv::kFrameOffDeviceType] = m_ucDeviceType;
    buffer[zorv::kFrameOffPort] = m_ucPortAddress;
    BXR_ENCWD(buffer + zorv::kFrameOffBoard, m_usBoardAddress);
    buffer[zorv::kFrameOffCode] = m_ucCode;
    buffer[zorv::kFrameOffReserved] = m_ucReserved;
    // The data length field is left to Encode, which alone knows how many bytes will follow.
    BXR_ENCDW(buffer + zorv::kFrameOffRegister, m_uiRegisterUnitAddress);
    return 0;
}

void VNTCMsg::CaculCheckout(const unsigned char* buffer, int start, int count, uint16_t& out)
{
    // An empty range or a null buffer yields the seed, the value of a check over no bytes.
    out = count > 0 && buffer != nullptr ? zorv::frameCheckValue(buffer + start, static_cast<size_t>(count))
                                         : zorv::kFrameCheckSeed;
}

bool VNTCMsg::Checkout(const unsigned char* buffer, int length)
{
    if (buffer == nullptr || length < 4)
        return false;
    uint16_t sum = 0;
    // The count leaves out the two leading bytes and the check value: of 24 bytes, the 20 from
    // offset 2 to 21 are summed and compared with those at 22 and 23.
    CaculCheckout(buffer, static_cast<int>(zorv::kFrameCheckStart), length - 4, sum);
    return sum == get16(buffer + length - 2);
}

int VNTCMsg::splitProto(const unsigned char* buffer, int& length)
{
    if (buffer == nullptr)
        return 0;
    // Shortens length to the bytes before the first line feed; without one it stays as it was, and
    // the result is 0 either way.
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == 0x0A) {
            length = i;
            break;
        }
    }
    return 0;
}

uint16_t ThirdProtoVNTCMsg::writeAnswerLength(uint32_t registerAddress)
{
    if (registerAddress == kRegAnswerOneByte)
        return 1;
    if (registerAddress >= kRegAnswerSixFirst && registerAddress <= kRegAnswerSixLast)
        return 6;
    return 0;
}

int ThirdProtoVNTCMsg::Decode(const unsigned char* buffer, int& length)
{
    if (DecodeHeader(buffer, length) != 0)
        return -1;
    // Cleared for reads too, so a reused object does not keep the data of an earlier write.
    m_data.clear();
    if (m_ucCode == zorv::kFrameCodeWrite)
        m_data.assign(buffer + zorv::kFrameDataOffset, buffer + zorv::kFrameDataOffset + m_usValidDataLength);
    return 0;
}

int ThirdProtoVNTCMsg::Encode(unsigned char* buffer, unsigned int capacity)
{
    uint16_t n = 0;
    if (m_ucCode == zorv::kFrameCodeWrite) {
        // The register fixes the length, whatever m_data holds: longer data is cut, and a register
        // outside the table is answered with no data.
        n = writeAnswerLength(m_uiRegisterUnitAddress);
    } else {
        if (m_data.size() > zorv::kFrameMaxData) {
            VNTC_LOG(kTraceError, "frame data too long: " << static_cast<unsigned long>(m_data.size()));
            return -1;
        }
        n = static_cast<uint16_t>(m_data.size());
    }
    // Checked for the complete frame before the first byte is written, so a short buffer stays
    // untouched.
    if (capacity < zorv::kFrameOverhead + n) {
        VNTC_LOG(kTraceError, "encode buffer too small: " << capacity);
        return -1;
    }
    // Also rejects a null buffer, ahead of the direct writes below.
    if (EncodeHeader(buffer, capacity) != 0)
        return -1;
    // Replaces the length a decoded request brought along with the one sent.
    m_usValidDataLength = n;
    BXR_ENCWD(buffer + zorv::kFrameOffLength, n);
    unsigned char* data = buffer + zorv::kFrameDataOffset;
    for (uint16_t i = 0; i < n; ++i)
        data[i] = i < m_data.size() ? m_data[i] : 0; // a write answer shorter than its register's length is padded
    // Comes last because the sum covers the length field and the data: 16 header bytes plus n, so
    // 22 for a six-byte answer.
    CaculCheckout(buffer, static_cast<int>(zorv::kFrameCheckStart), 16 + n, m_usCheckout);
    BXR_ENCWD(data + n, m_usCheckout);
    return static_cast<int>(zorv::kFrameOverhead + n);
}

} // namespace ZORV_VNTC
