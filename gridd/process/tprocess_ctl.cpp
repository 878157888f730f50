/*
 * Dispatches queued changes to their handlers and sends reports to other tasks. The constructor
 * fills process_root from the key rows, initialize indexes it by key, and onProcessDealwith looks
 * a message up there, checks its length and calls the handler. Until initialize has run the map is
 * empty and every message is dropped. In the other direction, the notify methods pick a register
 * address and a payload, and all of them end in SendMsgUp, which builds the frame and hands it to
 * StubUtil.
 */
#include "tprocess_ctl.h"

#include "registermap.h"
#include "slottask.h"
#include "stubutil.h"
#include "tprocess.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {

// The rows of the change keys, by key.
constexpr int kRecordLength[TotalKeyNum] = {
#define VNTC_LENGTH_ROW(key, handler, record) ChangeRecordLength<record>,
    VNTC_CHANGE_KEYS(VNTC_LENGTH_ROW)
#undef VNTC_LENGTH_ROW
};

// Built from the same rows as kRecordLength, so one index gives a key's handler and its length:
// entry 14 is Sprocess_FtbTimeChanged here and 2 bytes there.
constexpr Fprocess_handler kHandlers[TotalKeyNum] = {
#define VNTC_HANDLER_ROW(key, handler, record) &Tprocess::Sprocess_##handler##Changed,
    VNTC_CHANGE_KEYS(VNTC_HANDLER_ROW)
#undef VNTC_HANDLER_ROW
};

uint32_t fpxTask() { return SlotTask(zorv::kTaskFpx); }

// Sends a record's bytes as they lie in memory, so its layout is the wire format. `from` and
// `length` select a slice, and the caller keeps their sum within sizeof(Record).
template <class Record>
void sendRecord(uint32_t reg, const Record& record, size_t from = 0, size_t length = sizeof(Record))
{
    uint8_t bytes[sizeof(Record)];
    std::memcpy(bytes, &record, sizeof(Record));
    Tprocess_ctl::SendMsgUp(fpxTask(), 0, 0, 0, reg, static_cast<uint16_t>(length), bytes + from);
}

} // namespace

// A key out of range gives 0, the same as a key without a record, so the result alone does not
// tell whether a key is valid; ChangeWorkMs tests the range first.
int ChangeKeyRecordLength(int32_t key)
{
    return key >= 0 && key < TotalKeyNum ? kRecordLength[key] : 0;
}

// The table is built on the first call and destroyed at program exit, which also deletes the
// Tprocess instance.
Tprocess_ctl* Tprocess_ctl::getInstance()
{
    static Tprocess_ctl table;
    return &table;
}

Tprocess_ctl::Tprocess_ctl()
{
    Tprocess::getInstance();
    // Zeroing comes before the rows are filled because initialize stops at the first null cmd_str.
    // Each key's row therefore needs a non-null cmd_str, or that key and those after it would not
    // be mapped.
    std::memset(process_root, 0, sizeof process_root);
    for (int k = 0; k < TotalKeyNum; ++k) {
        process_root[k].process_key = static_cast<_ValueChanged_Table>(k);
        process_root[k].cmd_str = "";
        process_root[k].called_fun = kHandlers[k];
    }
}

Tprocess_ctl::~Tprocess_ctl() { Tprocess::deleteInstance(); }

// Clearing first makes a repeated call give the same map. The entries point into process_root and
// stay valid as long as this object does.
uint32_t Tprocess_ctl::initialize()
{
    m_mapProcess.clear();
    for (uint32_t n = 0; process_root[n].cmd_str != nullptr; ++n)
        m_mapProcess[static_cast<uint32_t>(process_root[n].process_key)] = Fprocess_cmdMap {n, &process_root[n]};
    return 1;
}

// Runs the handler on the calling thread and returns when it is done. A key of -1 becomes
// 4294967295 in the lookup, matches no row and is dropped. A message longer than its record
// passes: FtbTimeKey needs 2 bytes, so length 1 is refused while 2 and 3 go through.
void Tprocess_ctl::onProcessDealwith(MCUProcessDataBlock* data)
{
    if (data == nullptr)
        return;
    VNTC_LOG(kTraceInfo, "Key = " << data->m_key << " !!!!!!!!");
    auto it = m_mapProcess.find(static_cast<uint32_t>(data->m_key));
    if (it == m_mapProcess.end())
        return;
    Fprocess_cmd* row = it->second.cmd;
    if (row == nullptr || row->called_fun == nullptr) {
        VNTC_LOG(kTraceInfo, "Not Found Key!!!!!!!");
        return;
    }
    // A handler reads its key's whole record; a shorter message would make it read stale bytes.
    const int needed = ChangeKeyRecordLength(data->m_key);
    if (data->getDataLen() < needed) {
        VNTC_LOG(kTraceError, "change message too short, key = " << data->m_key << " length = " << data->getDataLen()
                                                                 << " needed = " << needed);
        return;
    }
    VNTC_LOG(kTraceInfo, "Found Key!!!!!!!");
    // The handler works on the block's own header and payload, not on copies, so the block must
    // stay alive until it returns.
    row->called_fun(&data->ipcHeader, data->getDataLen(), reinterpret_cast<char*>(data->getData()));
}

// Compares the same uiid that SendMsgUp uses to address a report; a null header counts as not from
// that task.
bool Tprocess_ctl::IsFromFpx(const ipcHeaderInfo* header) { return header != nullptr && header->uiid == fpxTask(); }

void Tprocess_ctl::SendMsgUp(uint32_t uiid, uint8_t DeviceType, uint8_t PortAdd, uint16_t BoardAdd, uint32_t RegAdd,
                             uint16_t DataLen, const uint8_t* data)
{
    KRX_proto3rd report;
    ThirdProtoVNTCMsg& msg = report.proto;
    msg.m_usHeader = zorv::kFrameReportHeader;
    // Reports for the fpx task carry destination 0, those for any other uiid 0xFE.
    msg.m_ucDestinationAddrerss = uiid == fpxTask() ? 0 : 0xFE;
    msg.m_ucDeviceType = DeviceType;
    msg.m_ucPortAddress = PortAdd;
    msg.m_usBoardAddress = BoardAdd;
    msg.m_ucCode = 0;
    msg.m_uiRegisterUnitAddress = RegAdd;
    msg.m_usValidDataLength = DataLen;
    // The bytes are copied, so the message does not point into the caller's parameter or local
    // buffer.
    if (data != nullptr && DataLen > 0)
        msg.m_data.assign(data, data + DataLen);
    report.seqNum = -1;
    report.processID = SlotTask(zorv::kTaskRelayGridd);
    // The reset has to come before the next two assignments, or it would wipe the uiid and the
    // label.
    report.ipcHeader = ipcHeaderInfo();
    report.ipcHeader.uiid = uiid;
    report.ipcHeader.largeLabel = zorv::kLabelThirdProto;
    StubUtil::getInstance()->sendMsg(&report);
}

void Tprocess_ctl::SendRvcdMsgUp(uint32_t uiid, uint8_t DeviceType, uint8_t PortAdd, uint16_t BoardAdd,
                                 uint32_t RegAdd, uint16_t DataLen, const uint8_t* data)
{
    SendMsgUp(uiid, DeviceType, PortAdd, BoardAdd, RegAdd, DataLen, data);
}

void Tprocess_ctl::SendParaToFpx(uint32_t addr, const uint8_t* para, int len)
{
    VNTC_LOG(kTraceInfo, "============send data to fpx addr :" << addr << " len:" << len);
    // The frame's length field has 16 bits: 65536 would be cast to 0, so it is refused instead of
    // cut, while 65535 still goes out. A refused call sends nothing and tells the caller nothing.
    // The other senders that take an int length keep the same limits.
    if (len < 0 || len > 0xFFFF)
        return;
    SendMsgUp(fpxTask(), 0, 0, 0, addr, static_cast<uint16_t>(len), para);
}

void Tprocess_ctl::SendParaToPlinthd(uint32_t addr, const uint8_t* para, int len)
{
    VNTC_LOG(kTraceInfo, "============send data to plinthd addr :" << addr << " len:" << len);
    if (len < 0 || len > 0xFFFF)
        return;
    SendMsgUp(SlotTask(zorv::kTaskPlinthd), 0, 0, 0, addr, static_cast<uint16_t>(len), para);
}

void Tprocess_ctl::SendDispModeNotify(uint8_t mode)
{
    SendMsgUp(fpxTask(), 0, 0, 0, zorv::reg::kDisplayModeReport, 1, &mode);
}

// Reads 20 bytes from `para` whatever it points to, so the caller must supply at least that many.
void Tprocess_ctl::SendIpNotify(const uint8_t* para) { SendMsgUp(fpxTask(), 0, 0, 0, zorv::reg::kIpReport, 20, para); }

void Tprocess_ctl::SendIpModeNotify(uint8_t para) { SendMsgUp(fpxTask(), 0, 0, 0, zorv::reg::kIpModeReport, 1, &para); }

void Tprocess_ctl::SendSyncNotify(_SyncPara_t sync) { sendRecord(zorv::reg::kSyncReport, sync); }

void Tprocess_ctl::SendSysModeChangedNotify(const uint8_t* para, int len)
{
    if (len < 0 || len > 0xFFFF)
        return;
    SendMsgUp(fpxTask(), 0, 0, 0, zorv::reg::kSysModeReport, static_cast<uint16_t>(len), para);
}

void Tprocess_ctl::SendGenlockNotify(uint8_t status)
{
    SendMsgUp(fpxTask(), 0, 0, 0, zorv::reg::kGenlockStatusReport, 1, &status);
}

void Tprocess_ctl::SendAudioOutputNotify(_AudioOutputSet_t para) { sendRecord(zorv::reg::kAudioOutputReport, para); }

// The group selects the register address, and the whole status record is the payload.
void Tprocess_ctl::SendInputSourceNotify(en_input_group_t group, ISfromFPGA_T res_para)
{
    VNTC_LOG(kTraceInfo, " SendInputSourceNotify : ================== group = " << static_cast<int>(group));
    sendRecord(zorv::reg::inputStatusReport(static_cast<uint32_t>(group)), res_para);
}

void Tprocess_ctl::SendAudioInputNotify(uint8_t input_num, uint8_t para)
{
    SendMsgUp(fpxTask(), 0, 0, 0, zorv::reg::inputAudioReport(input_num), 1, &para);
}

void Tprocess_ctl::SendLayerNotify(uint8_t Num, WinVal_T WinPara) { sendRecord(zorv::reg::layerReport(Num), WinPara); }

void Tprocess_ctl::SendWinCorpNotify(uint8_t Num, uint8_t group, SourcePara_T WinCorpPara)
{
    VNTC_LOG(kTraceInfo, "Num = " << Num);
    VNTC_LOG(kTraceInfo, "group = " << group);
    VNTC_LOG(kTraceInfo, "InCropEn = " << WinCorpPara.InCropEn);
    VNTC_LOG(kTraceInfo, "InCropStartX = " << WinCorpPara.InCropStartX);
    VNTC_LOG(kTraceInfo, "InCropStartY = " << WinCorpPara.InCropStartY);
    VNTC_LOG(kTraceInfo, "InCropWidth = " << WinCorpPara.InCropWidth);
    VNTC_LOG(kTraceInfo, "InCropHeight = " << WinCorpPara.InCropHeight);
    sendRecord(zorv::reg::windowCropReport(Num, group), WinCorpPara);
}

void Tprocess_ctl::SendScreenNotify(ScreenPara_T ScrPara) { sendRecord(zorv::reg::kScreenReport, ScrPara); }

// Sends only the six bytes that start at OutResHor, not the whole record. Moving or resizing the
// fields there changes what the receiver gets; SendMvrRNotify depends on its own record in the
// same way.
void Tprocess_ctl::SendOutRNotify(OutputReSulution_T SolutionPara)
{
    sendRecord(zorv::reg::kOutputResolutionReport, SolutionPara, offsetof(OutputReSulution_T, OutResHor), 6);
}

void Tprocess_ctl::SendMvrRNotify(MvrReSulution_T SolutionPara)
{
    sendRecord(zorv::reg::kPreviewResolutionReport, SolutionPara, offsetof(MvrReSulution_T, OutResHor), 6);
}

void Tprocess_ctl::SendImageQulityNotify(uint8_t group, ImageQuality_T para)
{
    sendRecord(zorv::reg::imageQualityReport(group), para);
}

void Tprocess_ctl::SendInputMosaicNotify(_InputMosaicPara_t para) { sendRecord(zorv::reg::kInputMosaicReport, para); }

// The text goes out without its terminating zero: "OK" sends 2 bytes. A null pointer sends a
// report with length 0, and text above 65535 bytes is cut to that length, where SendParaToFpx
// would refuse it.
void Tprocess_ctl::SendSelfTestNotify(const char* para)
{
    const size_t len = para != nullptr ? std::strlen(para) : 0;
    SendMsgUp(fpxTask(), 0, 0, 0, zorv::reg::kSelfTestReport, static_cast<uint16_t>(len > 0xFFFF ? 0xFFFF : len),
              reinterpret_cast<const uint8_t*>(para));
}

} // namespace ZORV_VNTC
