#pragma once
// Result codes of the daemon's functions.

#include <cstdint>

namespace ZORV_VNTC {

using VNTC_RESULT = int32_t;

constexpr VNTC_RESULT VNTC_OK = 0;
constexpr VNTC_RESULT VNTC_E_FAIL = static_cast<VNTC_RESULT>(0x80005001u);
constexpr VNTC_RESULT VNTC_E_INVALID_DATA = static_cast<VNTC_RESULT>(0x80005004u); // invalid or empty data
constexpr VNTC_RESULT VNTC_E_EXISTS = static_cast<VNTC_RESULT>(0x80005009u);       // the file already exists
constexpr VNTC_RESULT VNTC_E_LOAD = static_cast<VNTC_RESULT>(0x8000500Fu);         // cannot load, or wrong root
constexpr VNTC_RESULT VNTC_E_SEND = static_cast<VNTC_RESULT>(0x80005036u);         // send failed
constexpr VNTC_RESULT VNTC_E_ENCODE = static_cast<VNTC_RESULT>(0x8000503Au);       // encode failed

} // namespace ZORV_VNTC
