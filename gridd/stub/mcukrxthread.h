#pragma once
// The thread of the message link: the IPC wait thread takes each message as the IPC library hands it over, checks
// and decodes frames, dispatches, answers and copies accepted requests to the other applications; a write that has
// to wait for room in the change queue is held there and answered by the change worker. Also the send paths of
// answers and reports.

#include "griddthread.h"
#include "TimerWrapper.h"
#include "vntcdatablock.h"
#include "vntcmessagestruct.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

struct __qsess_st;

namespace ZORV_VNTC {

class McuKRXThread : public std::enable_shared_from_this<McuKRXThread> {
public:
    // Senders remembered, the panel included: enough for every application of the device and a few PCs. The
    // panel and the two further applications that get copies always have their places.
    static constexpr size_t kMaxKnownApplications = 32;
    // Answers, reports and forwards are assembled behind the envelope in buffers of this many payload bytes.
    static constexpr size_t kMaxPayload = 65536;

    McuKRXThread();
    ~McuKRXThread();

    // Registers the daemon's task and starts the wait thread; 0, or VNTC_E_FAIL when it cannot start.
    int Init();
    int CreateThread();
    int Release();
    int UnInit() { return Release(); }

    // Tests: stop the wait thread and wait for it.
    void StopAndJoin();

    int dealDataBlock(Fipc_msg_head* head, Fkrx_label* label, unsigned char* payload);
    int syncWriteCmdToApps(Fipc_msg_head* head, Fkrx_label* label, unsigned char* payload);
    int ReplyMsg(KRX_proto3rd* record);
    // A report; one to the panel during the start-up is kept when it cannot be sent (StartupReports).
    static int SendMsg(KRX_proto3rd* record);
    // Every send of the link passes here: the IPC library's qipc_send, or the test hook.
    static int Send(uint32_t task, const uint8_t* bytes, size_t length);

    // One received message (envelope, then payload) as the wait thread handles it.
    void handleMessage(unsigned char* bytes);

    std::vector<uint32_t> KnownApplications();
    // The panel, 0x120000 and 0x140000 (with the slot): the applications that get copies of requests.
    static bool IsCopyReceiver(uint32_t task);

    // Tests: replace the check whether a task is connected (an empty function restores the IPC library's).
    void SetConnectedCheckForTest(std::function<bool(uint32_t task)> check);

    // Tests: every send of the link (answers, forwards, reports) goes to `hook` instead of the IPC library; the
    // hook's result stands for the library's. An empty function restores the library.
    using SendHook = std::function<int(uint32_t task, const uint8_t* bytes, size_t length)>;
    static void SetSendHookForTest(SendHook hook);

private:
    void QipcMsg();
    // Dispatch, answer and copies of a decoded request.
    void answerRequest(KRX_proto3rd& record, Fipc_msg_head* head, Fkrx_label* label, unsigned char* payload);
    void rememberSender(uint32_t task);
    bool roomFor(uint32_t task) const;
    bool taskConnected(uint32_t task);

    GriddThread m_qipcThread {"===  ===McuKRXThread: CreateThread()"};
    std::list<VNTCDataBlock*> m_recvList;
    mutable CMutexThreadRecursive m_uiidMutex;
    std::vector<uint32_t> m_vectorUIIDs;
    std::mutex m_connectedCheckMutex;
    std::function<bool(uint32_t)> m_connectedCheckForTest;
};

// The callback of the wait thread: handles each arriving message (the link is the context).
int ipc_event_deal(__qsess_st* session, void* context, void* message, unsigned int length);

} // namespace ZORV_VNTC
