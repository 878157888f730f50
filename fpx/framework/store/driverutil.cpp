#include "driverutil.h"

#include "zorv_flash.h"

#include <unistd.h>

namespace ZORV {

namespace {

void sleepUs(unsigned int us) { ::usleep(us); }

driverutil::Pause g_pause = sleepUs;

template <class Call>
int withRetries(Call call)
{
    int result = -1;
    for (int i = 0; i < driverutil::kTries; ++i) {
        result = call();
        if (result == 0)
            return 0;
        g_pause(driverutil::kRetryPauseUs);
    }
    return result;
}

} // namespace

driverutil* driverutil::m_pInstance = nullptr;

driverutil::driverutil() { Flash_Init(); }

driverutil* driverutil::getInstance()
{
    // Created and used in the GUI thread only.
    if (m_pInstance == nullptr)
        m_pInstance = new driverutil();
    return m_pInstance;
}

int driverutil::ReadDataFromFile(unsigned int address, unsigned int length, unsigned char* buffer)
{
    return withRetries([&] { return ReadDataFromFlashx(address, length, buffer); });
}

int driverutil::WriteDataToFile(unsigned int address, unsigned int length, unsigned char* buffer)
{
    return withRetries([&] { return WriteDataToFlashx(address, length, buffer); });
}

void driverutil::SetPauseForTest(Pause pause) { g_pause = pause != nullptr ? pause : sleepUs; }

} // namespace ZORV
