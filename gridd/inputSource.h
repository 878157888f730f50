#pragma once
// The input boards of the device and the table of input sources built from them.

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class InputSource {
public:
    static InputSource* getInstance();

    // Detects the input boards and builds the source table.
    void InputBoardInit();

    // Takes one input-board status report (large label 32) of `length` bytes.
    void InputMcuPackDeal(int length, const unsigned char* data);

private:
    InputSource() = default;
    static InputSource* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
