// A party on the IPC relay for the process tests, using the library's C functions as the programs do.
//   qipc_party TASK send DEST UIID COUNT   sends COUNT messages (0: until stopped) to DEST naming UIID;
//                                          exit 0 when every send returned 0, 3 when one did not
//   qipc_party TASK echo                   returns every message to its sender through the relay task 0x070400
//   qipc_party TASK hold                   stays registered until stopped
// Exit 2 when the task cannot be registered. A message carries the envelope (large label 28, small label 1) and
// a payload of the 32-bit sequence number followed by "zorv".

#include "ipcheader.h"
#include "qipc.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_stop {false};

void onStop(int) { g_stop = true; }

// The form of fpx's callback: the queue takes the message with its context, data and length.
int queueMessage(__qsess_st*, void* context, void* message, unsigned int length)
{
    return qipc_enq(&message, context, message, length) >= 0 ? 0 : 3;
}

int sendMessages(unsigned int dest, unsigned int uiid, unsigned long count)
{
    std::vector<uint8_t> buffer(zorv::kIpcHeaderSize + 8);
    ipcHeaderInfo h;
    h.uiid = uiid;
    h.labelCount = 1;
    h.size = static_cast<uint32_t>(buffer.size());
    h.smallLabel = 1;
    h.largeLabel = zorv::kLabelThirdProto;
    h.payloadLength = 8;
    zorv::encodeIpcHeader(h, buffer.data());
    std::memcpy(buffer.data() + 32, "zorv", 4);
    unsigned long failed = 0;
    for (unsigned long i = 0; (count == 0 || i < count) && !g_stop; ++i) {
        const uint32_t seq = static_cast<uint32_t>(i);
        for (int b = 0; b < 4; ++b)
            buffer[28 + b] = static_cast<uint8_t>(seq >> (8 * b));
        if (qipc_send(dest, buffer.data(), static_cast<unsigned int>(buffer.size())) != 0)
            ++failed;
    }
    std::printf("failed %lu\n", failed);
    return failed == 0 ? 0 : 3;
}

int echo()
{
    const unsigned int relay = qcard_bit_self() << 24 | zorv::kTaskRelayGridd;
    while (!g_stop) {
        void* handle = nullptr;
        if (qipc_deq(&handle) < 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        auto* bytes = static_cast<uint8_t*>(qipc_que_attach(handle));
        if (bytes != nullptr) {
            const ipcHeaderInfo h = zorv::decodeIpcHeader(bytes);
            qipc_send(relay, bytes, static_cast<unsigned int>(zorv::kIpcHeaderSize + h.payloadLength));
        }
        qipc_que_detach(handle, bytes);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    std::signal(SIGTERM, onStop);
    std::signal(SIGINT, onStop);
    const auto task = static_cast<unsigned int>(std::strtoul(argv[1], nullptr, 0));
    const std::string mode = argv[2];
    if (qipc_init(task, 0) != 0) {
        std::fprintf(stderr, "qipc_party: task 0x%08X not registered\n", task);
        return 2;
    }
    std::thread waiter([] {
        while (!g_stop && qipc_loop_wait(nullptr, queueMessage) != 0) {
        }
    });
    int status = 0;
    if (mode == "send" && argc == 6)
        status = sendMessages(static_cast<unsigned int>(std::strtoul(argv[3], nullptr, 0)),
                              static_cast<unsigned int>(std::strtoul(argv[4], nullptr, 0)),
                              std::strtoul(argv[5], nullptr, 0));
    else if (mode == "echo")
        status = echo();
    else if (mode == "hold")
        while (!g_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    else
        status = 1;
    g_stop = true;
    zorv_qipc_shutdown();
    waiter.join();
    return status;
}
