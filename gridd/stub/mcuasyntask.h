#pragma once
// The periodic task: the power-up sequence, the input-change filter and the periodic jobs.

#include "changepayloads.h"

namespace ZORV_VNTC {

class McuAsynTask {
public:
    static McuAsynTask* instance();

    // Starts the task; 0 on success.
    int Init();
    // Takes an input-timing report of the FPGA report thread; the task owns it from then on.
    void addMessageToList(_input_para_t* record);

private:
    McuAsynTask() = default;
};

} // namespace ZORV_VNTC
