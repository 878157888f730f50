#include "driverutil.h"

#include "zorv_flash.h"

#include <QDebug>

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

driverutil::driverutil()
{
#ifdef ZORV_PLATFORM_HOST
    // The host's image stands in for the daemon's flash: the panel starts the library as a reader, so that starting
    // before the daemon never creates or pads the image the daemon then takes for its own.
    zorv_flash_init_reader();
    long long size = 0;
    switch (zorv_flash_image_found(&size)) {
    case ZORV_FLASH_IMAGE_MISSING:
        qWarning().noquote() << "flash image missing: the panel reads erased bytes (0xFF) until the daemon makes it";
        break;
    case ZORV_FLASH_IMAGE_SHORT:
        qWarning().noquote() << "flash image of" << size << "bytes," << ZORV_FLASH_SIZE
                             << "expected: the panel reads erased bytes (0xFF) past its end";
        break;
    default:
        break;
    }
#else
    Flash_Init();
#endif
}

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

void driverutil::StartAgainForTest()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

} // namespace ZORV
