/*
 * Receives request frames on the IPC wait thread, has them handled and passed on to other
 * applications, and sends the daemon's answers and reports out. A message goes from ipc_event_deal
 * through handleMessage to dealDataBlock, which decodes the frame and either runs answerRequest at
 * once or leaves it with the change queue to run later on the worker's thread. Outgoing records
 * are encoded the same way in ReplyMsg and SendMsg, but an answer goes straight to the relay task
 * while a report passes through StartupReports, which may keep it back. The list of known
 * applications, guarded by m_uiidMutex, grows with the senders and decides who is considered for a
 * copy.
 */
#include "mcukrxthread.h"

#include "data_common.h"
#include "inputSource.h"
#include "mcuprocessthread.h"
#include "qipc.h"
#include "registermap.h"
#include "slottask.h"
#include "startupreports.h"
#include "stubutil.h"
#include "vntcresult.h"
#include "vntctrace.h"
#include "vntcutil.h"

#include <algorithm>
#include <mutex>
#include <cstring>
#include <string>

namespace ZORV_VNTC {

namespace {

constexpr size_t kEnvelope = zorv::kIpcHeaderSize;
// Room for the envelope and the largest payload together, because the frame is encoded directly
// behind the envelope in one buffer.
constexpr size_t kSendBuffer = kEnvelope + McuKRXThread::kMaxPayload; // 65,564 bytes
constexpr int kRequestHexText = 8192;
constexpr int kAnswerHexText = 16384;
constexpr size_t kHexSlice = 200;

// Guards g_sendHook, which is shared by all links; Send takes a copy under it and calls the copy
// after letting go.
std::mutex g_sendHookMutex;
McuKRXThread::SendHook g_sendHook;

// Answers and copies are all sent to this one task; the uiid in the envelope names the application
// they are meant for.
uint32_t relayTask() { return SlotTask(zorv::kTaskRelayGridd); }

// Renders `bytes` for the trace: one line under 200 characters, else slices of 200.
void logSent(const char* shortPrefix, const char* slicePrefix, const uint8_t* bytes, size_t count)
{
    // Building the hex text costs far more than the check, so nothing is rendered when the trace
    // level is off.
    if (!CTrace::is_written(kTraceInfo))
        return;
    std::string text(kAnswerHexText, '\0');
    Bytes2String(reinterpret_cast<const char*>(bytes), static_cast<int>(count), &text[0], kAnswerHexText);
    // The text was created at full size and filled with zeros, so it is cut at the first one;
    // otherwise the length test below would always see 16384.
    text.resize(std::strlen(text.c_str()));
    // A text of 450 characters gives slices of 200, 200 and 50; one of exactly 200 already takes
    // the slice path and gives a single slice.
    if (text.size() < kHexSlice) {
        VNTC_LOG(kTraceInfo, shortPrefix << text);
        return;
    }
    for (size_t pos = 0; pos < text.size(); pos += kHexSlice)
        VNTC_LOG(kTraceInfo, slicePrefix << text.substr(pos, kHexSlice));
}

// Encodes the frame behind its envelope; the number of bytes to send, or 0 when the frame could not be encoded.
size_t assemble(KRX_proto3rd* record, uint8_t* buffer)
{
    // The payload is encoded before the envelope, since the envelope has to carry its length.
    const int n = record->proto.Encode(buffer + kEnvelope, static_cast<unsigned int>(McuKRXThread::kMaxPayload));
    // The overhead is cast to int to keep the comparison signed: a negative result of Encode must
    // count as too small, not as a huge length.
    if (n < static_cast<int>(zorv::kFrameOverhead))
        return 0;
    record->ipcHeader.result = record->proto.m_ucAck;
    record->ipcHeader.payloadLength = static_cast<uint32_t>(n);
    zorv::encodeIpcHeader(record->ipcHeader, buffer);
    return kEnvelope + static_cast<size_t>(n);
}

} // namespace

// The Fpx task is listed from the start, so it gets copies before it has sent any frame itself.
McuKRXThread::McuKRXThread() { m_vectorUIIDs.push_back(SlotTask(zorv::kTaskFpx)); }

McuKRXThread::~McuKRXThread()
{
    UnInit();
    // Held requests were queued with this object as their owner, and their stop check uses its
    // bare pointer, so they have to leave the queue before the object is gone.
    if (McuIProcessThread* worker = McuIProcessThread::existing())
        worker->DropHeld(this);
}

// The caller gets the result of starting the thread; that of qipc_init goes to the trace only.
int McuKRXThread::Init()
{
    const int result = qipc_init(SlotTask(zorv::kTaskGridd), 0);
    VNTC_LOG(kTraceInfo, "McuKRXThread: Init qipc, result = " << result << " type = " << "gridd");
    return CreateThread();
}

int McuKRXThread::CreateThread() { return m_qipcThread.Start([this] { QipcMsg(); }); }

// Only asks the thread to end: the loop sees the request once qipc_loop_wait returns. StopAndJoin
// is the call that also waits for it.
int McuKRXThread::Release()
{
    m_qipcThread.RequestStop();
    return 0;
}

void McuKRXThread::StopAndJoin()
{
    // The stop is requested before the wait is broken off, so that the loop finds it set on waking
    // and does not go back into qipc_loop_wait.
    Release();
    m_qipcThread.StopAndJoin([] { zorv_qipc_shutdown(); }); // wakes the wait thread out of qipc_loop_wait
}

void McuKRXThread::QipcMsg()
{
    VNTC_LOG(kTraceDebug, "QipcMsg process thread begin:");
    while (!m_qipcThread.StopRequested()) {
        VNTC_LOG(kTraceInfo, "Qipc: begin wait message...");
        // The object is handed over as the context that ipc_event_deal casts back, so both must
        // agree on its type. A wait that returns without a stop request is simply started again.
        qipc_loop_wait(this, &ipc_event_deal);
        VNTC_LOG(kTraceInfo, "Qipc: finish wait message.");
    }
    VNTC_LOG(kTraceDebug, "QipcMsg process thread exit.");
}

// Handled where it arrives: a hand-over to another thread would cost a wake-up and a switch per request, and the
// requests are handled one at a time in arrival order either way. A write that finds no room in the change queue is
// held there, with what its sender sends after it, while the requests of other senders go on; only while many are
// held is nothing more read, so that the relay holds the writers back.
int ipc_event_deal(__qsess_st*, void* context, void* message, unsigned int length)
{
    VNTC_LOG(kTraceInfo, "Qipc ipc_event_deal begin...");
    if (message == nullptr || context == nullptr) {
        VNTC_LOG(kTraceError, "=== ipc_event_deal ===Qipc, the data is null, return.");
        return VNTC_E_INVALID_DATA;
    }
    // handleMessage copies head and label without being told a length, so a message shorter than
    // the envelope has to end here.
    if (length < kEnvelope) {
        VNTC_LOG(kTraceError, "=== ipc_event_deal ===Recv, boday is invalid, return.");
        return VNTC_E_INVALID_DATA;
    }
    static_cast<McuKRXThread*>(context)->handleMessage(static_cast<unsigned char*>(message));
    return VNTC_OK;
}

void McuKRXThread::handleMessage(unsigned char* bytes)
{
    Fipc_msg_head head;
    Fkrx_label label;
    // Copied out rather than read through a cast pointer, because the message bytes need not be
    // aligned for these structures.
    std::memcpy(&head, bytes, sizeof head);
    std::memcpy(&label, bytes + sizeof head, sizeof label);
    const uint32_t large = label.lb.dtl.large;
    const uint32_t small = label.lb.dtl.small;
    VNTC_LOG(kTraceInfo, "Qipc, Get a new Packet: ihead_t uiid = " << CTrace::hex << head.ui_id << " label count = "
                                                                   << head.lbl_cnt << " size = " << head.size
                                                                   << " large label = " << large
                                                                   << " small label = " << small);
    // Frames and board reports mean nothing to the daemon until the FPGA is loaded and the panel is linked.
    const bool poweredUp = Data_Global::getInstance()->fpga_load_finish.load() > kPowerUpFpgaLoaded;
    // The large label selects the kind of message and the small label its use; a pair not named
    // here is dropped without an answer.
    if (large == zorv::kLabelThirdProto) {
        if (small == zorv::kSmallLabelFrame || small == zorv::kSmallLabelFrameOther) {
            if (poweredUp)
                dealDataBlock(&head, &label, bytes + kEnvelope);
        } else if (small == zorv::kSmallLabelDataInterrupt) {
            VNTC_LOG(kTraceInfo, "Qipc, data interrupt...");
        }
    } else if (large == zorv::kLabelInputBoard) {
        if (small == zorv::kSmallLabelBoardStatus && poweredUp)
            InputSource::getInstance()->InputMcuPackDeal(static_cast<int>(label.size), bytes + kEnvelope);
    }
}

int McuKRXThread::dealDataBlock(Fipc_msg_head* head, Fkrx_label* label, unsigned char* payload)
{
    VNTC_LOG(kTraceInfo, "============================= Begin Deal DataBlock ==============================");
    if (payload == nullptr || head == nullptr || label == nullptr) {
        VNTC_LOG(kTraceError, "=== dealDataBlock ===Deal DataBlock: data block is null! return.");
        return VNTC_E_INVALID_DATA;
    }
    const int length = static_cast<int>(label->size);
    // Neither an answer nor a forward of a larger request fits a send buffer.
    if (label->size > kMaxPayload) {
        VNTC_LOG(kTraceError, "=== dealDataBlock ===request too long, refused: " << label->size);
        return VNTC_E_INVALID_DATA;
    }
    if (CTrace::is_written(kTraceInfo)) {
        std::string text(kRequestHexText, '\0');
        Bytes2String(reinterpret_cast<const char*>(payload), length, &text[0], kRequestHexText);
        VNTC_LOG(kTraceInfo, "Qipc: the new Packet's datalength = " << length << " the Data = " << text.c_str());
    }

    uint8_t ack = JSHL_OK;
    // A failed check does not end the handling: the frame is still decoded and carries the error
    // as its ack. With that ack it does not count as a write below, so it asks for no room in the
    // change queue.
    if (!VNTCMsg::Checkout(payload, length)) {
        ack = JSHL_CRCERR_Request;
        VNTC_LOG(kTraceError, "=== dealDataBlock ===Deal DataBlock: Checkout Result is false! ");
    }
    KRX_proto3rd record;
    // Decode works on its own variable, so `length` still covers the whole payload when the bytes
    // are copied for a held request.
    int decodeLength = length;
    const int decoded = record.proto.Decode(payload, decodeLength);
    // A frame that cannot be decoded is dropped after the trace line: nobody is answered and its
    // sender is not remembered.
    if (decoded != 0) {
        VNTC_LOG(kTraceError, "=== dealDataBlock ===Decode DataBlock Failed! Decode result = " << decoded);
        return VNTC_OK;
    }
    // Set after Decode has filled the frame, so that decoding cannot overwrite the result of the
    // check.
    record.proto.m_ucAck = ack;
    // The request's envelope becomes that of the answer, which sends the answer back to the
    // application that asked. The payload length stays 0 until assemble knows the encoded size.
    record.ipcHeader.uiid = head->ui_id;
    record.ipcHeader.labelCount = head->lbl_cnt;
    record.ipcHeader.size = head->size;
    record.ipcHeader.result = head->result;
    record.ipcHeader.detail = head->detail;
    record.ipcHeader.largeLabel = static_cast<uint16_t>(label->lb.dtl.large);
    record.ipcHeader.smallLabel = static_cast<uint16_t>(label->lb.dtl.small);
    record.ipcHeader.payloadLength = 0;

    rememberSender(head->ui_id);

    // A write may queue changes: it goes now only when the change queue has room for its sender. One that has to
    // wait is held in the queue, with its sender's later requests, and answered by the change worker once there
    // is room; the requests of other senders are answered meanwhile.
    const bool write = record.proto.m_ucCode == zorv::kFrameCodeWrite && record.proto.m_ucAck == JSHL_OK
                       && record.proto.m_ucDeviceType == 0;
    McuIProcessThread* queue = McuIProcessThread::instance();
    if (queue->MayGoNow(head->ui_id, write)) {
        answerRequest(record, head, label, payload);
        return VNTC_OK;
    }
    // A held request can outlive the link. The weak pointer lets it do nothing in that case, and
    // lock() keeps the link alive while it answers. This needs the object to be owned by a
    // shared_ptr; without one, lock() yields null and held requests stay unanswered.
    std::weak_ptr<McuKRXThread> self = weak_from_this();
    // The payload lies in the message passed to ipc_event_deal, so a request that runs after that
    // call needs its own bytes.
    std::vector<unsigned char> bytes(payload, payload + length);
    // The memory one held request takes, roughly: the data counts twice, once decoded in the
    // record and once in the raw bytes kept for the copies.
    const size_t held = sizeof record + record.proto.m_data.size() + bytes.size();
    // Head and label are captured by value because they are locals of handleMessage. `this` is the
    // owner that the destructor names to DropHeld, and the last function tells the queue whether
    // the link is stopping.
    queue->Hold(
        head->ui_id, write, held, this,
        [self, record, h = *head, l = *label, bytes]() mutable {
            if (const std::shared_ptr<McuKRXThread> link = self.lock())
                link->answerRequest(record, &h, &l, bytes.data());
        },
        [this] { return m_qipcThread.StopRequested(); });
    return VNTC_OK;
}

// Runs on the wait thread for a request that may go at once and on the change worker for a held
// one, so it must not rely on either thread.
void McuKRXThread::answerRequest(KRX_proto3rd& record, Fipc_msg_head* head, Fkrx_label* label,
                                 unsigned char* payload)
{
    // The daemon handles the request first; the other applications get their copies afterwards.
    StubUtil::getInstance()->onDataRecvFromKRX(&record);

    if (record.proto.m_ucCode == zorv::kFrameCodeRead || record.proto.m_ucCode == zorv::kFrameCodeWrite) {
        VNTC_LOG(kTraceInfo, "\tmsg.m_ucCode = д\tbegin ! ");
        // Reads are passed on as well as writes; the address space of the register decides.
        if (zorv::reg::isCopiedSpace(zorv::reg::spaceOf(record.proto.m_uiRegisterUnitAddress))) {
            syncWriteCmdToApps(head, label, payload);
            VNTC_LOG(kTraceInfo, "\tmsg.m_ucCode = д\tFinish ! ");
        }
    }
    VNTC_LOG(kTraceInfo, "============================= Finish Deal DataBlock =============================");
}

int McuKRXThread::syncWriteCmdToApps(Fipc_msg_head* head, Fkrx_label* label, unsigned char* payload)
{
    if (head == nullptr || label == nullptr || payload == nullptr)
        return VNTC_E_INVALID_DATA;
    const uint32_t size = label->size;
    if (size > kMaxPayload)
        return VNTC_E_INVALID_DATA;
    // Works on a snapshot, so m_uiidMutex is not held during the sends and a slow one does not
    // block the recording of new senders.
    const std::vector<uint32_t> ids = KnownApplications();
    // One buffer serves all receivers: the payload stays in place and only the envelope in front
    // is rewritten for each.
    std::vector<uint8_t> buffer(kEnvelope);
    buffer.insert(buffer.end(), payload, payload + size);
    int outcome = VNTC_OK;
    for (uint32_t id : ids) {
        // The sender gets no copy of its own request. With Fpx, App120 and a PC program listed, a
        // write from App120 leads to one send, for Fpx.
        if (id == head->ui_id)
            continue;
        ipcHeaderInfo envelope;
        envelope.uiid = id;
        envelope.labelCount = head->lbl_cnt;
        envelope.size = head->size;
        envelope.result = head->result;
        envelope.detail = head->detail;
        envelope.smallLabel = static_cast<uint16_t>(label->lb.dtl.small);
        envelope.largeLabel = static_cast<uint16_t>(label->lb.dtl.large);
        envelope.payloadLength = size;
        zorv::encodeIpcHeader(envelope, buffer.data());
        VNTC_LOG(kTraceInfo, "syncWriteCmdToApps qipc_send begin.");
        // Stays 0 for an application that receives no copies, so it passes the failure check below
        // without a send.
        int result = 0;
        if (IsCopyReceiver(id))
            result = Send(relayTask(), buffer.data(), buffer.size());
        VNTC_LOG(kTraceInfo, "syncWriteCmdToApps qipc_send end.");
        // A receiver that has gone, or a send that failed, costs that receiver its copy, not the others theirs.
        if (result != 0) {
            VNTC_LOG(kTraceError, "McuKRXThread::syncWriteCmdToApps() send failed, iResult = " << result);
            // One failure marks the whole result, even when later sends succeed.
            outcome = VNTC_E_SEND;
            continue;
        }
        VNTC_LOG(kTraceInfo, "McuKRXThread::syncWriteCmdToApps send to KRX ok.  iResult = "
                                 << result << " data length = " << static_cast<unsigned long>(buffer.size()));
    }
    return outcome;
}

int McuKRXThread::ReplyMsg(KRX_proto3rd* record)
{
    VNTC_LOG(kTraceInfo, "=============================== Begin reply Message =============================");
    // About 64 KB of stack, so the calling thread needs a stack with room for it; the same holds
    // for SendMsg.
    uint8_t buffer[kSendBuffer]; // every byte sent is written by the encoder
    const size_t total = assemble(record, buffer);
    VNTC_LOG(kTraceInfo, "ReplyMsg: the ack = " << record->proto.m_ucAck);
    if (total == 0) {
        VNTC_LOG(kTraceError, "=== ReplyMsg ===ReplyMsg: Encode failed! return.");
        return VNTC_E_ENCODE;
    }
    VNTC_LOG(kTraceInfo, "================================= Begin qipc send ==============================");
    const int ret = Send(relayTask(), buffer, total);
    VNTC_LOG(kTraceInfo, "================================= Finish qipc send =============================");
    if (ret != 0) {
        VNTC_LOG(kTraceError, "=== ReplyMsg ===ReplyMsg: reply message Failed! ret = " << ret);
        return VNTC_E_SEND;
    }
    VNTC_LOG(kTraceInfo, "ReplyMsg: reply message successfully. ret = " << ret << " datalength = "
                                                                        << static_cast<unsigned long>(total));
    logSent("ReplyMsg: length <200. the data = ", " ReplyMsg: the data = ", buffer, total);
    VNTC_LOG(kTraceInfo, "=============================== Finish reply Message ============================");
    return VNTC_OK;
}

int McuKRXThread::SendMsg(KRX_proto3rd* record)
{
    if (record == nullptr)
        return VNTC_E_INVALID_DATA;
    VNTC_LOG(kTraceInfo, "================================ Begin Send Message =============================");
    uint8_t buffer[kSendBuffer]; // every byte sent is written by the encoder
    const size_t total = assemble(record, buffer);
    VNTC_LOG(kTraceInfo, "ReportMsg: the ack = " << record->proto.m_ucAck);
    if (total == 0) {
        VNTC_LOG(kTraceError, "=== ReportMsg ===ReportMsg: Encode failed! return.");
        return VNTC_E_ENCODE;
    }
    int ret = 0;
    // `ret` means something only when this returns true, that is, when a send was attempted.
    const bool tried = StartupReports::getInstance()->Send(record->processID, record->ipcHeader.uiid,
                                                            record->proto.m_uiRegisterUnitAddress, buffer, total, ret);
    // The caller sees success although nothing has gone out yet.
    if (!tried)
        return VNTC_OK; // kept, sent after the start-up reports before it
    if (ret != 0) {
        VNTC_LOG(kTraceError, "===  ===SendMsg: Report message Failed! ret = " << ret);
        return VNTC_E_SEND;
    }
    // This length leaves out the envelope, whereas the one ReplyMsg traces includes it.
    VNTC_LOG(kTraceInfo, "SendMsg: Report message successfully. ret = "
                             << ret << " datalength = " << static_cast<unsigned long>(total - kEnvelope));
    logSent("SendMsg: length <200. the data = ", "SendMsg: the data = ", buffer, total);
    VNTC_LOG(kTraceInfo, "================================ Finish Send Message ============================");
    return VNTC_OK;
}

int McuKRXThread::Send(uint32_t task, const uint8_t* bytes, size_t length)
{
    SendHook hook;
    {
        std::lock_guard<std::mutex> lock(g_sendHookMutex);
        // Calling a copy outside the lock lets a hook replace itself, or send again, without a
        // deadlock.
        hook = g_sendHook;
    }
    if (hook)
        return hook(task, bytes, length);
    return qipc_send(task, bytes, static_cast<unsigned int>(length));
}

void McuKRXThread::SetSendHookForTest(SendHook hook)
{
    std::lock_guard<std::mutex> lock(g_sendHookMutex);
    g_sendHook = std::move(hook);
}

std::vector<uint32_t> McuKRXThread::KnownApplications()
{
    CMutexGuardT<CMutexThreadRecursive> guard(m_uiidMutex);
    return m_vectorUIIDs;
}

// roomFor keeps places for these same three tasks, so a change here has to be made there too.
bool McuKRXThread::IsCopyReceiver(uint32_t task)
{
    return task == SlotTask(zorv::kTaskFpx) || task == SlotTask(zorv::kTaskApp120)
           || task == SlotTask(zorv::kTaskApp140);
}

void McuKRXThread::SetConnectedCheckForTest(std::function<bool(uint32_t)> check)
{
    std::lock_guard<std::mutex> lock(m_connectedCheckMutex);
    m_connectedCheckForTest = std::move(check);
}

bool McuKRXThread::taskConnected(uint32_t task)
{
    {
        std::lock_guard<std::mutex> lock(m_connectedCheckMutex);
        // The check runs with the mutex held, unlike the send hook, so it must not call
        // SetConnectedCheckForTest.
        if (m_connectedCheckForTest)
            return m_connectedCheckForTest(task);
    }
    // The library reports a connected task with 0.
    return qipc_connect_chk_task_by_taskid(task) == 0;
}

// The copy receivers not yet remembered keep a place free each.
bool McuKRXThread::roomFor(uint32_t task) const
{
    // Always fits, because its place is part of the reserve: remembering it adds one to the list
    // and takes one from the reserve.
    if (IsCopyReceiver(task))
        return true;
    // Call with m_uiidMutex held. If the limit were 10 and the list held Fpx and six PC programs,
    // two places would be reserved: 7 + 2 leaves room for one more program, after which 8 + 2 does
    // not.
    size_t reserved = 0;
    for (uint32_t code : {zorv::kTaskFpx, zorv::kTaskApp120, zorv::kTaskApp140})
        if (std::find(m_vectorUIIDs.begin(), m_vectorUIIDs.end(), SlotTask(code)) == m_vectorUIIDs.end())
            ++reserved;
    return m_vectorUIIDs.size() + reserved < kMaxKnownApplications;
}

// A sender is remembered on its first accepted frame. When the list is full, the senders that have left since
// (short-lived PC programs) are forgotten first: the IPC library is asked which of them are still connected, only
// then, so that a busy link pays nothing for it.
void McuKRXThread::rememberSender(uint32_t task)
{
    // Changes the list without locking, so both calls are made under m_uiidMutex.
    const auto add = [this](uint32_t id) {
        m_vectorUIIDs.push_back(id);
        VNTC_LOG(kTraceInfo, "recv new uiid = " << CTrace::hex << id << " size = "
                                                << static_cast<unsigned long>(m_vectorUIIDs.size()));
    };
    std::vector<uint32_t> others;
    {
        // The lock ends with this block, so that the questions to the IPC library below do not
        // keep other threads from the list.
        CMutexGuardT<CMutexThreadRecursive> guard(m_uiidMutex);
        if (std::find(m_vectorUIIDs.begin(), m_vectorUIIDs.end(), task) != m_vectorUIIDs.end())
            return;
        if (roomFor(task)) {
            add(task);
            return;
        }
        for (uint32_t id : m_vectorUIIDs)
            if (!IsCopyReceiver(id))
                others.push_back(id);
    }
    std::vector<uint32_t> gone;
    for (uint32_t id : others)
        if (!taskConnected(id))
            gone.push_back(id);
    CMutexGuardT<CMutexThreadRecursive> guard(m_uiidMutex);
    // Removed by value, not by position, since the list was unlocked in between and positions may
    // have shifted.
    for (uint32_t id : gone) {
        m_vectorUIIDs.erase(std::remove(m_vectorUIIDs.begin(), m_vectorUIIDs.end(), id), m_vectorUIIDs.end());
        VNTC_LOG(kTraceInfo, "forget uiid = " << CTrace::hex << id << ", no longer connected");
    }
    // If nobody has left, the sender stays off the list but its request is still handled; its next
    // frame tries again.
    if (roomFor(task))
        add(task);
    else
        VNTC_LOG(kTraceWarning, "too many applications, not remembered: " << CTrace::hex << task);
}

} // namespace ZORV_VNTC
