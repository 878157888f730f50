#include "mcuasyntask.h"

#include "pending.h"
#include "vntcresult.h"

namespace ZORV_VNTC {

McuAsynTask* McuAsynTask::instance()
{
    static McuAsynTask task;
    return &task;
}

int McuAsynTask::Init()
{
    VNTC_NOT_BUILT("periodic task");
    return VNTC_E_FAIL;
}

void McuAsynTask::addMessageToList(_input_para_t* record)
{
    VNTC_NOT_BUILT("input-change filter");
    delete record;
}

} // namespace ZORV_VNTC
