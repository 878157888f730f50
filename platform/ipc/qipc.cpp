// The qipc_* functions over one process-wide connection.

#include "qipc.h"

#include "qipcclient.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Never destroyed: detached threads of the programs may still be inside the library when the process exits.
zorv::ipc::QipcClient& processClient()
{
    static zorv::ipc::QipcClient* client = new zorv::ipc::QipcClient();
    return *client;
}

} // namespace

extern "C" int qipc_init(unsigned int task_id, int flags)
{
    if (flags != 0)
        return -1;
    return processClient().init(task_id);
}

extern "C" int qipc_loop_wait(void* context, qipc_callback_t callback)
{
    return processClient().loopWait(context, callback);
}

extern "C" int qipc_enq(void** message, void*, void* data, unsigned int length)
{
    return processClient().enq(message, data, length);
}

extern "C" int qipc_deq(void** message) { return processClient().deq(message); }

extern "C" void* qipc_que_attach(void* message) { return processClient().attach(message); }

extern "C" int qipc_que_detach(void* message, void* bytes) { return processClient().detach(message, bytes); }

extern "C" int qipc_send(unsigned int task, const void* buffer, unsigned int length)
{
    return processClient().send(task, buffer, length);
}

extern "C" int qipc_connect_chk_task_by_taskid(unsigned int task_id) { return processClient().isConnected(task_id); }

extern "C" unsigned int qcard_bit_self(void)
{
    const char* text = std::getenv("ZORV_BOARD_SLOT");
    if (text == nullptr || text[0] == '\0')
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long slot = std::strtoul(text, &end, 0);
    // The slot fills bits 24 to 31 of a task id: anything else is not a slot.
    if (errno != 0 || *end != '\0' || slot > 255)
        return 0;
    return static_cast<unsigned int>(slot);
}

extern "C" void zorv_qipc_shutdown(void) { processClient().shutdown(); }
