/*
 * Serves reads and writes of the feature registers, which share one table row and are told apart
 * by offset and length. Reads are answered from the 3D record in Data_Global. Writes take one of
 * two paths: 3D fields and a new screen size become messages for the change worker, while launcher
 * fields and the device mode are changed in memory and in flash right here. Before that, a write
 * that did not come from the panel is passed on to it.
 */
#include "addr_featureregister.h"

#include "addr_statictable.h"
#include "changekeys.h"
#include "data_common.h"
#include "driverutil.h"
#include "mcuasyntask.h"
#include "mcuprocessthread.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

constexpr uint32_t kFeatureBase = 0x02000000;
constexpr size_t kMaxAccess = 1024;

constexpr uint32_t kLauncherState = 0x01;
constexpr uint32_t kLauncherDelay = 0x02;
constexpr uint32_t kDeviceMode = 0x1DF;
constexpr uint32_t kScreenSize = 0x1EC;

// A width or height below this is no screen; the stored size then takes 128.
constexpr uint16_t kMinScreenSide = 16;
// Replaces each side on its own: 10 x 1080 becomes 128 x 1080.
constexpr uint16_t kFallbackScreenSide = 128;

// The 3D fields of the feature registers, by their place in _3D_Para_t. A read answers a one-byte field whatever
// the length asked (the byte, then zeros) and a start position only when asked for its two bytes; a write changes
// the field only with exactly `length` bytes, and is applied by the change worker as a whole 3D record.
struct Feature3DField {
    uint32_t offset; // from 0x02000000
    uint16_t length;
    size_t recordOffset;
    bool readable;
};

// Offset 0x89 is listed twice, and the length picks the entry: a write of 2 bytes changes the
// right start position, one of 4 bytes both. A read of 4 bytes there finds no entry, as the second
// one is not readable.
constexpr Feature3DField k3DFields[] = {
    {0x39, 1, offsetof(_3D_Para_t, Enable), true},
    {0x41, 1, offsetof(_3D_Para_t, LeftOrRightFirst), true},
    {0x42, 1, offsetof(_3D_Para_t, VideoType), true},
    {0x89, 2, offsetof(_3D_Para_t, StartPosRight), true},
    {0x89, 4, offsetof(_3D_Para_t, StartPosRight), false}, // both start positions
    {0x8B, 2, offsetof(_3D_Para_t, StartPosRight) + sizeof(uint16_t), true},
};

std::mutex g_featureregisterLock;
Addr_FeatureRegister* g_featureregisterInstance = nullptr;

Fshl_cmd featureRow()
{
    Fshl_cmd row;
    // The row holds the whole base rather than a low half, because Ssh_cmd looks it up with the
    // upper 16 bits of the address.
    row.RegisterAddr = kFeatureBase;
    row.cmd_str = "feature info";
    row.cmd_exp = "feature info register";
    row.cmdType = PROTO_RW;
    row.cmdLen = Fcmd_len(1, static_cast<int>(kMaxAccess));
    row.called_fun = &Addr_FeatureRegister::DoFeatureInfo;
    row.check_fun = &Ssh_checkFun;
    return row;
}

// The array parameter has exactly the record's size, so a buffer of another size does not compile.
template <class Record>
void copyBytes(const Record& record, uint8_t (&bytes)[sizeof(Record)])
{
    std::memcpy(bytes, &record, sizeof bytes);
}

// The messages of this block carry a zeroed envelope: the worker treats them as made inside the daemon.
template <class Payload>
void queue(_ValueChanged_Table key, const Payload& payload)
{
    auto* block = new MCUProcessDataBlock();
    block->m_key = key;
    block->setData(&payload, static_cast<int>(sizeof payload));
    McuIProcessThread::instance()->addMessageToList(block);
}

// Writes the same record to both flash places, so the stored 3D record and the working scene's
// copy agree.
void store3D(const _3D_Para_t& p)
{
    DriverUtil* driver = DriverUtil::getInstance();
    driver->WriteRecordToFlash(kFlash3DRecord, p, "3D record");
    driver->WriteRecordToFlash(kFlashWorkingScene3D, p, "3D record");
}

// Reads four bytes, low byte first, so the caller must have checked the length: 80 07 38 04 gives
// 1920 x 1080.
void writeScreenSize(const uint8_t* data)
{
    uint16_t width = static_cast<uint16_t>(data[0] | data[1] << 8);
    uint16_t height = static_cast<uint16_t>(data[2] | data[3] << 8);
    Data_Screen* screen = Data_Screen::getInstance();
    const OutputReSulution_T& current = screen->SolutionParaReg.OutputRes;
    // An unchanged, valid size ends here and spares the flash write. A size with a side below the
    // minimum goes on even if it equals the current one, so that the fallback gets stored.
    if (width == current.OutResHor && height == current.OutResVer && width >= kMinScreenSide
        && height >= kMinScreenSide)
        return;
    if (width < kMinScreenSide)
        width = kFallbackScreenSide;
    if (height < kMinScreenSide)
        height = kFallbackScreenSide;
    // Width goes to byte 0 and height to byte 4; bytes that the two encodings leave alone stay
    // zero.
    uint8_t record[kFlashScreenSizeLength] = {};
    BXR_ENCDW(record, width);
    BXR_ENCDW(record + 4, height);
    DriverUtil::getInstance()->WriteDataToFlash(kFlashParamAreaNumber, kFlashScreenSize, sizeof record, record,
                                                "screen size");
    // Compared again because the fallback may have produced the current size: 0 x 0 on a 128 x 128
    // screen is stored but queues no change, unless pvw_output_change_flg is set.
    if (width == current.OutResHor && height == current.OutResVer && screen->pvw_output_change_flg == 0)
        return;
    _OutReSend_T change {};
    change.OutputNo = 0;
    change.ParaMode = 0;
    change.OutRes.OutResHor = width;
    change.OutRes.OutResVer = height;
    // The register carries no frame rate, so the current one is kept.
    change.OutRes.OutResFrame = current.OutResFrame;
    queue(OutResParaKey, change);
}

} // namespace

Fshl_cmd Addr_FeatureRegister::cmd_tblOffset[2] = {featureRow(), Fshl_cmd()};
MAP_INT_Fshl_cmd Addr_FeatureRegister::m_mapProtoOffsetShl;
uint32_t Addr_FeatureRegister::m_baseRegisterAddr = 0;
std::mutex Addr_FeatureRegister::m_indexLock;

Addr_FeatureRegister::Addr_FeatureRegister() { initMap(); }

Addr_FeatureRegister* Addr_FeatureRegister::getInstance()
{
    std::lock_guard<std::mutex> lock(g_featureregisterLock);
    if (g_featureregisterInstance == nullptr)
        g_featureregisterInstance = new Addr_FeatureRegister();
    return g_featureregisterInstance;
}

void Addr_FeatureRegister::deleteInstance()
{
    std::lock_guard<std::mutex> lock(g_featureregisterLock);
    delete g_featureregisterInstance;
    g_featureregisterInstance = nullptr;
}

int Addr_FeatureRegister::initMap()
{
    std::lock_guard<std::mutex> lock(m_indexLock);
    m_baseRegisterAddr = kFeatureBase;
    // Cleared first so that a repeated call rebuilds the index instead of adding to old entries.
    m_mapProtoOffsetShl.clear();
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
    return 0;
}

const MAP_INT_Fshl_cmd& Addr_FeatureRegister::index()
{
    {
        std::lock_guard<std::mutex> lock(m_indexLock);
        if (!m_mapProtoOffsetShl.empty())
            return m_mapProtoOffsetShl;
    }
    // Called with the lock released, since initMap locks the same mutex again.
    initMap();
    return m_mapProtoOffsetShl;
}

JSHL_Type_e Addr_FeatureRegister::Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd*, int)
{
    // Dropping the low half sends every offset to the one row: 0x020001EC becomes 0x02000000.
    return RunStaticTableRow(index(), frame->proto.m_uiRegisterUnitAddress & 0xFFFF0000u, frame);
}

JSHL_Type_e Addr_FeatureRegister::Ssh_print(KRX_proto3rd*) { return PrintStaticTable(index(), m_baseRegisterAddr); }

JSHL_Type_e Addr_FeatureRegister::DoFeatureInfo(KRX_proto3rd* frame, Fshl_cmd*, int)
{
    if (frame->proto.m_ucCode == JSHL_PROTOREAD)
        return ReadFromFeatureInfo(frame);
    return WriteToFeatureInfo(frame);
}

JSHL_Type_e Addr_FeatureRegister::ReadFromFeatureInfo(KRX_proto3rd* frame)
{
    ThirdProtoVNTCMsg& proto = frame->proto;
    const uint32_t offset = proto.m_uiRegisterUnitAddress - kFeatureBase;
    // The row's check bounds the length by the buffer.
    const size_t length = std::min<size_t>(proto.m_usValidDataLength, kMaxAccess);
    uint8_t answer[kMaxAccess] = {};
    JSHL_Type_e result = JSHL_TYPE_NG;
    uint8_t record[sizeof(_3D_Para_t)];
    copyBytes(Data_Global::getInstance()->_3DPara, record);
    for (const Feature3DField& f : k3DFields) {
        // One-byte fields match at any length: reading 0x42 with length 4 answers VideoType and
        // three zeros. Two-byte fields need the exact length.
        if (f.readable && f.offset == offset && (f.length == 1 || length == f.length)) {
            std::memcpy(answer, record + f.recordOffset, f.length);
            result = JSHL_OK;
            break;
        }
    }
    if (result != JSHL_OK)
        VNTC_LOG(kTraceInfo, "feature read not served, offset = " << offset << " length = " << length);
    // Appended even when no field matched, so the requester still gets as many zero bytes as it
    // asked for. Bytes already in m_data stay in front.
    proto.m_data.insert(proto.m_data.end(), answer, answer + length);
    return result;
}

JSHL_Type_e Addr_FeatureRegister::WriteToFeatureInfo(KRX_proto3rd* frame)
{
    const ThirdProtoVNTCMsg& proto = frame->proto;
    const uint32_t offset = proto.m_uiRegisterUnitAddress - kFeatureBase;
    const size_t length = proto.m_usValidDataLength;
    // Unlike the command block, which shortens the copy, a write with fewer bytes than announced
    // is refused here before anything is changed or forwarded.
    if (proto.m_data.empty() || length == 0 || length > kMaxAccess || proto.m_data.size() < length) {
        VNTC_LOG(kTraceError, "feature write without its data, length = " << length);
        return JSHL_invalidTypeErr;
    }
    uint8_t data[kMaxAccess] = {};
    std::memcpy(data, proto.m_data.data(), length);

    // The panel shows every feature that other software sets, whatever the block makes of it.
    if (!Tprocess_ctl::IsFromFpx(&frame->ipcHeader))
        Tprocess_ctl::SendParaToFpx(proto.m_uiRegisterUnitAddress, data, static_cast<int>(length));

    Data_Global* global = Data_Global::getInstance();
    for (const Feature3DField& f : k3DFields) {
        if (f.offset == offset && f.length == length) {
            uint8_t record[sizeof(_3D_Para_t)];
            // The message carries a whole record, so the current one is copied and just the
            // written bytes are replaced; the live record stays untouched until the worker applies
            // the change.
            copyBytes(global->_3DPara, record);
            std::memcpy(record + f.recordOffset, data, length);
            _3D_Para_t change;
            std::memcpy(&change, record, sizeof change);
            queue(_3DParaKey, change);
            return JSHL_OK;
        }
    }

    // The launcher fields are stored at once: the 3D change handler keeps the stored ones.
    if ((offset == kLauncherState && length == 1) || (offset == kLauncherDelay && length == 3)) {
        if (offset == kLauncherState)
            global->_3DPara.LauncherState = data[0];
        else
            std::memcpy(global->_3DPara.LauncherDelayCnt, data, sizeof global->_3DPara.LauncherDelayCnt);
        store3D(global->_3DPara);
        // Keeps the previous-state copy equal to the record, so this write leaves no difference
        // between the two.
        global->_3DParaOld = global->_3DPara;
    } else if (offset == kScreenSize && length == 4) {
        writeScreenSize(data);
    } else if (offset == kDeviceMode && length == 1) {
        // Set before the wake-up below, so that the woken task finds the new mode.
        global->device_mode = data[0];
        DriverUtil::getInstance()->WriteDataToFlash(kFlashParamAreaNumber, kFlashDeviceMode, 1, data, "device mode");
        // The periodic task watches the device mode.
        McuAsynTask::instance()->Wake();
    } else {
        // A known offset with the wrong length also lands here: 3 bytes to 0x1EC are logged and
        // dropped, and the result is still JSHL_OK.
        VNTC_LOG(kTraceInfo, "feature write not served, offset = " << offset << " length = " << length);
    }
    return JSHL_OK;
}

} // namespace ZORV_VNTC
