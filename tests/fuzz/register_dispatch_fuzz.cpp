// Any message into the daemon's receive path with the device powered up: envelope, frame check, decoding, the
// register-space dispatch, every register block, the change handlers of what was queued, the answer and the
// copies. The sends are captured instead of reaching the IPC library.

#include "data_common.h"
#include "mcukrxthread.h"
#include "mcuprocessthread.h"
#include "stubutil.h"
#include "tprocess_ctl.h"
#include "tshl_ctl.h"
#include "zorv_flash.h"
#include "zorv_fpga.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::shared_ptr<ZORV_VNTC::McuKRXThread> g_link;
char g_root[] = "/tmp/zorv-fuzz-XXXXXX";

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }
void removeRoot() { ::nftw(g_root, removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

void setUp()
{
    if (::mkdtemp(g_root) == nullptr)
        std::abort();
    std::atexit(removeRoot);
    ::setenv("ZORV_ROOT", g_root, 1);
    Flash_Init();
    FPGA_UDP_Init();
    using namespace ZORV_VNTC;
    McuKRXThread::SetSendHookForTest([](uint32_t, const uint8_t* bytes, size_t length) {
        if (length < zorv::kIpcHeaderSize)
            std::abort();
        volatile uint8_t sink = bytes[length - 1];
        (void)sink;
        return 0;
    });
    Tprocess_ctl::getInstance()->initialize();
    Tshl_ctl::getInstance()->initialize();
    // The change handlers run; the factory reset, which takes no input but its mode and waits 5 s, does not.
    McuIProcessThread::instance()->SetDispatchForTest([](MCUProcessDataBlock* block) {
        if (!block->m_work)
            Tprocess_ctl::getInstance()->onProcessDealwith(block);
    });
    g_link = std::make_shared<McuKRXThread>();
    StubUtil::getInstance()->UseLinkForTest(g_link);
    Data_Global::getInstance()->fpga_load_finish = kPowerUpReady;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (setUp(), true);
    (void)ready;
    using namespace ZORV_VNTC;

    // The first bytes choose the sender and labels; the rest is the payload, as the relay would deliver it.
    if (size < 6)
        return 0;
    ipcHeaderInfo h;
    h.uiid = size % 3 == 0 ? 0x0A3900u : 0x0B1100u;
    h.largeLabel = data[0] & 1 ? zorv::kLabelThirdProto : static_cast<uint16_t>(data[1]);
    h.smallLabel = static_cast<uint16_t>(data[2] & 3);
    h.payloadLength = static_cast<uint32_t>(size - 3);
    std::vector<uint8_t> message(zorv::kIpcHeaderSize + size - 3);
    zorv::encodeIpcHeader(h, message.data());
    std::memcpy(message.data() + zorv::kIpcHeaderSize, data + 3, size - 3);
    g_link->handleMessage(message.data());
    McuIProcessThread::instance()->ProcessPending();
    return 0;
}
