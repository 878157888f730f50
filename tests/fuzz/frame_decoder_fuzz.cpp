// Any payload into the frame check and decoder, then the answer encoder: nothing may read or write outside the
// buffers, and a decoded frame must encode within its bounds.

#include "vntcmessagestruct.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The payload in a buffer of exactly its size, so that any read past it is caught.
    std::vector<uint8_t> payload(data, data + size);
    const int length = static_cast<int>(size);
    ZORV_VNTC::VNTCMsg::Checkout(payload.data(), length);

    ZORV_VNTC::ThirdProtoVNTCMsg msg;
    int decodeLength = length;
    if (msg.Decode(payload.data(), decodeLength) != 0)
        return 0;
    if (msg.m_ucCode == 1 && msg.m_data.size() != msg.m_usValidDataLength)
        std::abort();

    std::vector<uint8_t> answer(zorv::kFrameMaxSize);
    const int n = msg.Encode(answer.data(), static_cast<unsigned int>(answer.size()));
    if (n >= 0 && (n < static_cast<int>(zorv::kFrameOverhead) || static_cast<size_t>(n) > answer.size()))
        std::abort();
    if (n >= 0 && !ZORV_VNTC::VNTCMsg::Checkout(answer.data(), n))
        std::abort();
    return 0;
}
