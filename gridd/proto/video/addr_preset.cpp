/*
 * Carries one scene slot to or from the client as a byte stream, and takes the commands that act
 * on whole scenes. Addr_PresetSetting stores the chosen slot in SceneFlag[0] of Data_Preset and
 * resets Addr_PresetParas, which then reads or writes that slot. A read fetches the head first and
 * then the body in chunks, while a write gathers head and body in a buffer and commits them to
 * flash once complete. Load, save, clear and copy are not carried out here but queued as changes.
 * One pair of counters serves both directions, so a transfer has to end or be reset before the
 * other direction starts.
 */
#include "addr_preset.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "changekeys.h"
#include "data_common.h"
#include "driverutil.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

constexpr uint32_t kSceneDataBase = 0x13500000;

// Scene-setting registers by their low 24 bits.
constexpr uint32_t kTransferSceneReg = 0x510000; // 2 bytes: scene, type
constexpr uint32_t kLoadReg = 0x510100;          // 1 byte; read: the scene-load record
constexpr uint32_t kSaveReg = 0x510102;          // 1 byte
constexpr uint32_t kClearReg = 0x510104;         // 2 bytes: type, scene
constexpr uint32_t kCopyReg = 0x510106;          // 4 bytes: source type and scene, target type and scene
constexpr uint32_t kSceneListReg = 0x511000;     // read: the valid slots

constexpr uint8_t kHighestScene = kWorkingSceneSlot; // scene commands take 0 to 10
constexpr uint8_t kAllStoredScenes = 254;

// One part of the body: where it lies in the body and in the slot.
struct BodyPart {
    // The body packs records that lie apart in the slot, and each part ties the two positions
    // together. Reading and committing both use these parts, so the two directions cannot drift
    // apart.
    uint32_t body;
    uint32_t length;
    uint32_t slot;
};

// The section table from the header first, then the records of the function table, in its order.
struct BodyLayout {
    BodyPart parts[1 + kSceneFunctionEntryCount];
};
// Building the layout at compile time lets the assertions below check the record lengths before
// the program ever runs.
constexpr BodyLayout bodyLayout()
{
    BodyLayout l {};
    l.parts[0] = BodyPart {0, kSceneTransferTableLength, kSceneHeaderFunctionTable};
    for (uint32_t i = 0; i < kSceneFunctionEntryCount; ++i)
        l.parts[i + 1] = BodyPart {kSceneFunctionTable[i].offset, kSceneFunctionTable[i].length,
                                   kSceneFunctionTable[i].slotOffset};
    return l;
}
constexpr BodyLayout kBody = bodyLayout();
static_assert(kBody.parts[kSceneFunctionEntryCount].body + kBody.parts[kSceneFunctionEntryCount].length
                  == kSceneTransferContentLength,
              "the records end where the zero tail of the body begins");
static_assert(kSceneTransferImageLength == Const_PrestFileLen, "the body is the transfer image");

// Where a record of the slot lies in the stream.
constexpr uint32_t streamOffsetOf(uint32_t slotOffset)
{
    // The offset must be the exact start of a part. The table at body position 0, for example,
    // gives 256. The fallback 0 is the start of the head, so it cannot be mistaken for a real
    // part, each of which lies at 256 or later.
    for (const BodyPart& p : kBody.parts)
        if (p.slot == slotOffset)
            return kSceneStreamHeadLength + p.body;
    return 0;
}

uint32_t sceneSlotOf(uint8_t scene) { return flashSceneSlot(scene); }

void readFlash(uint32_t addr, uint32_t length, uint8_t* into)
{
    DriverUtil::getInstance()->ReadBytesFromFlash(kFlashParamAreaNumber, addr, length, into);
}

// The transfer scene is set only through the transfer-scene register, which takes 0 to 10.
bool transferSceneOk(uint16_t scene)
{
    // Callers narrow the number to 8 bits after this check. Without it, 266 would turn into 10 and
    // reach the working slot.
    if (scene <= kHighestScene)
        return true;
    VNTC_LOG(kTraceError, "transfer scene out of range, scene = " << scene);
    return false;
}

// The crop of a stream as fractions of the stored input of the same group; an input without timing, or whose
// timing reports no size, counts as 1920 x 1080, as the crops of the live windows do.
void cropFractions(const WinCutPara_T& cuts, const SceneInputResPara_t& inputs, WindowsCoef_T (&out)[3])
{
    // A stream whose crop is switched off is skipped below and keeps these zeros.
    std::memset(out, 0, sizeof out);
    for (int w = 0; w < kWindowCount; ++w) {
        for (int s = 0; s < EN_INPUT_GROUP_NUM; ++s) {
            const SourcePara_T& crop = cuts.WinCut[w].WinPaste[s];
            if (crop.InCropEn == 0)
                continue;
            const ISfromFPGA_T& r = inputs.res[s];
            // Width and height fall back separately. With no timing, a crop start of 960 is
            // measured against 1920, half the width; with timing that reports a width but no
            // height, just the height is replaced.
            const bool timed = r.InSourceTimeState != 0;
            const uint16_t width = timed && r.InSourceWidth != 0 ? r.InSourceWidth : kNoTimingWidth;
            const uint16_t height = timed && r.InSourceHeight != 0 ? r.InSourceHeight : kNoTimingHeight;
            WindowsCoefPara_T& c = out[w].WinSrc[s];
            c.cropstartx = CropFraction(crop.InCropStartX, width);
            c.cropstarty = CropFraction(crop.InCropStartY, height);
            c.width = CropFraction(crop.InCropWidth, width);
            c.height = CropFraction(crop.InCropHeight, height);
        }
    }
}

void queueSceneOperation(KRX_proto3rd* msg, en_scene_ope_type op, en_scene_type type, uint8_t scene,
                         uint8_t aim = 0)
{
    _SceneOpe_T command;
    // The command is queued as a whole struct, so it is cleared first to leave no stray stack
    // bytes in it.
    std::memset(&command, 0, sizeof command);
    command.ope_type = op;
    command.scene_type = type;
    command.scene_num = scene;
    // The target type is the same for all operations. The target number matters to a copy; the
    // other callers leave it at 0.
    command.aim_scene_type = EN_SCENE_SCENE;
    command.aim_scene_num = aim;
    QueueChange(msg, SceneParaKey, command);
}

// Both blocks answer a failure with the handler's own code.
constexpr LeafLines kParasLines = [] {
    LeafLines l = kPlainLines;
    l.failed = "preset paras failed";
    return l;
}();
constexpr LeafLines kSettingLines = [] {
    LeafLines l = kPlainLines;
    l.failed = "preset setting failed";
    return l;
}();

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Scene data

VNTC_SINGLETON(Addr_PresetParas)

Addr_PresetParas::Addr_PresetParas()
{
    // The names are built in a member array, so their text lives as long as the rows do. The
    // longest, "Scenes31 State.", needs 16 bytes with its terminator and fits in 20.
    for (int i = 0; i < 31; ++i) {
        std::snprintf(m_rowText[i], sizeof m_rowText[i], "Scenes%d State.", i + 1);
        NameRow(cmd_tblOffset[i], static_cast<uint32_t>(i), m_rowText[i], PROTO_R, Fcmd_len(1, 4132));
    }
    // The second table adds nothing: its first row has no name.
    size_t next = 31;
    // At most 17 further rows would fit after the first 31. The loop stops at the first row
    // without a name or when the table is full.
    for (size_t i = 0; i < 48 && next < 48 && cmd_tblOffset_paras[i].cmd_str != nullptr; ++i)
        cmd_tblOffset[next++] = cmd_tblOffset_paras[i];
    BuildRegisterIndex(cmd_tblOffset, 48, m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_PresetParas::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    return RunLeafKeepingCode(this, msg, kParasLines);
}

JSHL_Type_e Addr_PresetParas::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_PresetParas::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    // The handler's result is kept and handed to AckResult after the work is done, so any bytes a
    // read appended are already in the message.
    JSHL_Type_e result;
    if (msg->proto.m_ucCode == JSHL_PROTOREAD) {
        result = PresetParas_ParasRead(msg);
    } else if (msg->proto.m_ucCode == JSHL_PROTOWRITE) {
        result = PresetParas_ParasWrite(msg);
    } else {
        VNTC_LOG(kTraceError, "unsupportd register type");
        result = JSHL_invalidTypeErr;
    }
    return AckResult(msg, result, kParasLines);
}

void Addr_PresetParas::resetParas()
{
    // The send buffer is deliberately left alone: the last write chunk resets the counters before
    // commit reads that buffer. The first chunk of the next write clears it.
    VNTC_LOG(kTraceInfo, "preset reset ");
    m_prestFileLen = 0;
    m_prestFileLenHaveRead = 0;
}

JSHL_Type_e Addr_PresetParas::PresetParas_ParasRead(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t length = frame.m_usValidDataLength;
    const uint16_t scene = Data_Preset::getInstance()->SceneFlag[0];
    if (!transferSceneOk(scene))
        return JSHL_invalidCMD;
    const uint32_t slot = sceneSlotOf(static_cast<uint8_t>(scene));

    // The head is recognised by address, length and the absence of a running transfer. A second
    // request of 256 bytes at the same address is therefore answered from the body.
    if (frame.m_uiRegisterUnitAddress == kSceneDataBase && length == kSceneStreamHeadLength && m_prestFileLen == 0) {
        uint8_t head[kSceneStreamHeadLength] = {};
        readFlash(slot, sizeof head, head);
        frame.m_data.insert(frame.m_data.end(), head, head + sizeof head);
        // The head is not counted, so the read counter runs over the 1453 body bytes, whereas the
        // write counter includes the head.
        m_prestFileLen = Const_PrestFileLen;
        m_prestFileLenHaveRead = 0;
        return JSHL_OK;
    }
    // Body chunks are not accepted before the head has been read, since reading the head is what
    // opens the transfer.
    if (m_prestFileLen == 0) {
        VNTC_LOG(kTraceError, "\nscence window read err");
        return JSHL_invalidCMD;
    }

    // Every chunk reads the body anew; its zero tail stays zero.
    uint8_t body[Const_PrestFileLen] = {};
    // Gathers the table and the records from their places in the slot into one contiguous body.
    for (const BodyPart& p : kBody.parts)
        readFlash(slot + p.slot, p.length, body + p.body);
    // Positions from the body's last byte on, and any past the body, are sent as zero.
    for (uint32_t i = 0; i < length; ++i) {
        const uint32_t at = m_prestFileLenHaveRead + i;
        frame.m_data.push_back(at < Const_PrestFileLen - 1 ? body[at] : 0);
    }
    // With chunks of 512 bytes the counter goes 512, 1024, 1536. The third passes 1453, so the
    // transfer ends and the next read has to begin with the head again.
    m_prestFileLenHaveRead += length;
    if (m_prestFileLenHaveRead >= m_prestFileLen)
        resetParas();
    return JSHL_OK;
}

JSHL_Type_e Addr_PresetParas::PresetParas_ParasWrite(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "invalid data");
        return JSHL_invalidTypeErr;
    }
    const uint16_t length = frame.m_usValidDataLength;
    // The first chunk opens the transfer whatever its address. Chunks are then placed purely in
    // order of arrival, so the client must send them in sequence.
    if (m_prestFileLen == 0) {
        m_prestFileLen = Const_PrestFileLen;
        m_prestFileLenHaveRead = 0;
        std::memset(m_presetFileSendBuf, 0, sizeof m_presetFileSendBuf);
    }
    // Bytes past the buffer are past the stream as well: they are counted and not kept.
    if (m_prestFileLenHaveRead < sizeof m_presetFileSendBuf) {
        // One long chunk can exceed the remaining room. With 1708 bytes already held, at most 3412
        // more are copied into the 5120-byte buffer.
        const uint32_t kept = std::min<uint32_t>(length, sizeof m_presetFileSendBuf - m_prestFileLenHaveRead);
        std::memcpy(m_presetFileSendBuf + m_prestFileLenHaveRead, frame.m_data.data(), kept);
    }
    // A head of 256 bytes followed by chunks of 512 gives 256, 768, 1280 and 1792. The last
    // reaches the stream length of 1709 and triggers the commit; the 83 bytes beyond it are not
    // used.
    m_prestFileLenHaveRead += length;
    // The stream is head and body: a commit before its last byte would store the tail records as zeros.
    if (m_prestFileLenHaveRead < kSceneStreamLength)
        return JSHL_OK;
    // The reset comes before the scene check and the commit, so a refused stream also ends the
    // transfer and the client can start again from the head.
    resetParas();
    const uint16_t scene = Data_Preset::getInstance()->SceneFlag[0];
    if (!transferSceneOk(scene))
        return JSHL_invalidCMD;
    // A stream the flash did not take whole is refused: the client hears of it.
    return commit(static_cast<uint8_t>(scene)) ? JSHL_OK : JSHL_invalidCMD;
}

bool Addr_PresetParas::commit(uint8_t scene)
{
    const uint8_t* stream = m_presetFileSendBuf;
    uint8_t header[kSceneSlotHeaderLength] = {};
    // The head and the section table are copied in one go because the table opens the body and so
    // follows the head directly in the stream. The rest of the header stays zero.
    std::memcpy(header, stream, kSceneStreamHeadLength + kSceneTransferTableLength);

    WinCutPara_T cuts;
    // Records in the stream need not be aligned for their types, so they are copied into local
    // structs instead of being read through a cast pointer.
    std::memcpy(&cuts, stream + streamOffsetOf(kSceneSlotWindowCuts), sizeof cuts);
    SceneInputResPara_t inputs;
    std::memcpy(&inputs, stream + streamOffsetOf(kSceneSlotInputRes), sizeof inputs);
    WindowsCoef_T fractions[3];
    // The crop fractions are worked out from the cuts and input sizes of this same stream, so what
    // is stored agrees with them.
    cropFractions(cuts, inputs, fractions);
    uint8_t fractionBytes[sizeof fractions];
    std::memcpy(fractionBytes, fractions, sizeof fractionBytes);

    const uint32_t slot = sceneSlotOf(scene);
    VNTC_LOG(kTraceInfo, "scene stream stored, scene = " << scene);
    SceneSlotWrite w(slot, header);
    // One slot offset serves both to find the bytes in the stream and to place them in the slot.
    // It must therefore start a part of kBody, or the head would be written in its place.
    auto part = [&](uint32_t slotOffset, uint32_t length) {
        w.part(slotOffset, length, stream + streamOffsetOf(slotOffset));
    };
    part(kSceneSlotName, kSceneSlotNameLength);
    part(kSceneSlotWindows, kSceneSlotWindowsLength);
    part(kSceneSlotImageQuality, kSceneSlotImageQualityLength);
    part(kSceneSlotWindowCuts, kSceneSlotWindowCutsLength);
    // This is the one part that does not come from the stream.
    w.part(kSceneSlotCropFractions, sizeof fractionBytes, fractionBytes);
    part(kSceneSlotMosaic, kSceneSlotMosaicLength);
    part(kSceneSlotInputRes, kSceneSlotInputResLength);
    part(kSceneSlotAudio, kSceneSlotAudioLength);
    part(kSceneSlot3D, kSceneSlot3DLength);
    // The outcome of the whole slot write is known here, and the caller turns false into a
    // refusal.
    return w.finish("scene stream");
}

JSHL_Type_e Ssh_cmdPreset_Paras(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_PresetParas::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printPreset_Paras(KRX_proto3rd* frame) { return Addr_PresetParas::getInstance()->Ssh_print(frame); }

// ---------------------------------------------------------------------------------------------------------------
// Scene setting

VNTC_SINGLETON(Addr_PresetSetting)

Addr_PresetSetting::Addr_PresetSetting() { BuildRegisterIndex(cmd_tblOffset, 9, m_mapProtoOffsetShl, false); }

JSHL_Type_e Addr_PresetSetting::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    // The mask keeps the low 24 bits, the form the register constants above use: 0x13510102
    // becomes 0x510102.
    return RunLeafKeepingCode(this, msg, kSettingLines, 0xFFFFFF);
}

JSHL_Type_e Addr_PresetSetting::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_PresetSetting::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    JSHL_Type_e result;
    if (msg->proto.m_ucCode == JSHL_PROTOREAD) {
        result = PresetSetting_ParasRead(msg);
    } else if (msg->proto.m_ucCode == JSHL_PROTOWRITE) {
        result = PresetSetting_ParasWrite(msg);
    } else {
        VNTC_LOG(kTraceError, "unsupportd register type");
        result = JSHL_invalidTypeErr;
    }
    return AckResult(msg, result, kSettingLines);
}

JSHL_Type_e Addr_PresetSetting::PresetSetting_ParasRead(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t reg = frame.m_uiRegisterUnitAddress & 0xFFFFFF;
    const uint16_t length = frame.m_usValidDataLength;
    // The record is answered from its first byte. A longer request matches no branch and is
    // acknowledged without data.
    if (reg == kLoadReg && length <= sizeof(_LoadScene_T)) {
        AppendRecordBytes(msg, Data_Preset::getInstance()->LoadScene, 0, length);
    } else if (reg == kSceneListReg) {
        // The count of valid slots, then (slot, kind) for each; exactly as many bytes as asked.
        std::vector<uint8_t> list(1, 0);
        // A slot counts as valid by the marker in its head, so each slot's head is read from flash
        // for every request.
        for (uint8_t n = 0; n < kSceneSlotCount; ++n) {
            uint8_t head[kSceneStreamHeadLength] = {};
            readFlash(sceneSlotOf(n), sizeof head, head);
            if (head[kSceneHeaderValidMarker] != kSceneValidMarker)
                continue;
            list.push_back(n);
            list.push_back(static_cast<uint8_t>(n == kWorkingSceneSlot ? EN_SCENE_PVW : EN_SCENE_SCENE));
            ++list[0];
        }
        // With slots 2 and 10 valid the list is 2, then 2 with its kind, then 10 with its kind,
        // five bytes in all. A request for 8 gets three zeros after them. A request for 3 is cut
        // after the first pair, though the count still says 2.
        list.resize(length, 0);
        frame.m_data.insert(frame.m_data.end(), list.begin(), list.end());
    }
    return JSHL_OK;
}

JSHL_Type_e Addr_PresetSetting::PresetSetting_ParasWrite(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "invalid data");
        return JSHL_invalidTypeErr;
    }
    const uint32_t reg = frame.m_uiRegisterUnitAddress & 0xFFFFFF;
    const uint16_t length = frame.m_usValidDataLength;
    const uint8_t* b = frame.m_data.data();

    if (reg == kTransferSceneReg && length == 2) {
        // The working slot is accepted with any type byte, while slots 0 to 9 need the scene type.
        if (b[0] == kWorkingSceneSlot || (b[0] < kWorkingSceneSlot && b[1] == EN_SCENE_SCENE)) {
            Data_Preset::getInstance()->SceneFlag[0] = b[0];
            // A transfer left half done would otherwise carry on in the newly chosen slot.
            Addr_PresetParas::getInstance()->resetParas();
            return JSHL_OK;
        }
        VNTC_LOG(kTraceError, "invalid data");
        return JSHL_invalidTypeErr;
    }
    if ((reg == kLoadReg || reg == kSaveReg) && length == 1) {
        if (b[0] > kHighestScene)
            return JSHL_invalidTypeErr;
        // The reply to the client follows the queuing, so it does not tell whether the load or
        // save has succeeded.
        queueSceneOperation(msg, reg == kLoadReg ? EN_SCENE_LOAD : EN_SCENE_SAVE, EN_SCENE_SCENE, b[0]);
        return JSHL_OK;
    }
    if (reg == kClearReg && length == 2) {
        const uint8_t type = b[0];
        const uint8_t scene = b[1];
        // The value 254 must be tested before the range check, which would refuse it. The type
        // byte plays no part in this case.
        if (scene == kAllStoredScenes) {
            queueSceneOperation(msg, EN_SCENE_CLEAR, EN_SCENE_SCENE, kAllStoredScenes);
            return JSHL_OK;
        }
        if (scene > kHighestScene) {
            VNTC_LOG(kTraceError, "invalid data");
            return JSHL_invalidTypeErr;
        }
        // For the preview type the scene number is replaced by 0, but it must still have passed
        // the range check above.
        if (type == EN_SCENE_SCENE)
            queueSceneOperation(msg, EN_SCENE_CLEAR, EN_SCENE_SCENE, scene);
        else if (type == EN_SCENE_PVW)
            queueSceneOperation(msg, EN_SCENE_CLEAR, EN_SCENE_PVW, 0);
        else
            return JSHL_invalidTypeErr;
        return JSHL_OK;
    }
    if (reg == kCopyReg && length == 4) {
        // The two type bytes are not looked at; both sides are queued as scenes. The bytes 0, 2,
        // 0, 5 copy scene 2 to scene 5.
        if (b[1] > kHighestScene || b[3] > kHighestScene)
            return JSHL_invalidTypeErr;
        queueSceneOperation(msg, EN_SCENE_COPY, EN_SCENE_SCENE, b[1], b[3]);
        return JSHL_OK;
    }
    // A register or length that matches none of the commands is acknowledged and changes nothing.
    return JSHL_OK;
}

JSHL_Type_e Ssh_cmdPreset_Setting(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_PresetSetting::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printPreset_Setting(KRX_proto3rd* frame)
{
    return Addr_PresetSetting::getInstance()->Ssh_print(frame);
}

} // namespace ZORV_VNTC
