/*
 * Answers reads of the stored scenes' names and accepts renames. Ssh_cmd passes a request to
 * RunLeaf with this block's trace texts; Ssh_cmdCheckAndExcute runs Presetrename_Paras and hands
 * its result to AckResult. A read goes straight to flash and appends to the frame's m_data, while
 * a write only queues a SceneRenameKey change, so a read that follows at once can still find the
 * old name. The register table feeds the index used for printing; Presetrename_Paras decides by
 * register and length without looking at it.
 */
#include "addr_presetrename.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "changekeys.h"
#include "data_common.h"
#include "driverutil.h"
#include "singleton.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

constexpr uint32_t kStatusReg = 0x13200000;
constexpr uint16_t kStatusReadLength = 32;
constexpr uint32_t kFirstNameReg = 0x13201000; // scene n at + n x 0x1000; the low 12 bits name no byte
constexpr unsigned kNameRegShift = 12;
constexpr uint32_t kNameRegLowBits = 0xFFF;

struct NamedRow {
    uint32_t offset;
    const char* description;
    int min;
    int max;
};
// Offsets count from 0x13200000. The rows describe single fields of presets 1 and 32, whereas the
// handler moves a name as one whole block.
constexpr NamedRow kNamedRows[] = {
    {0x00000, "prest1 rename status", 1, 512},   {0x0001F, "prest32 rename status", 1, 512},
    {0x00FFF, "0xC5", 1, 512},                   {0x01000, "preset1 rename len", 1, 512},
    {0x01001, "preset1 rename", 1, 255},         {0x01100, "preset1 rename height", 2, 512},
    {0x01102, "preset1 rename width", 2, 512},   {0x01104, "preset1 rename data", 1, 3836},
    {0x20000, "preset32 rename len", 1, 512},    {0x20001, "preset32 rename", 1, 255},
    {0x20100, "preset32 rename height", 2, 512}, {0x20102, "preset32 rename width", 2, 512},
    {0x20104, "preset32 rename data", 1, 3836},
};

uint32_t nameAddr(uint32_t scene) { return flashSceneSlot(scene) + kSceneSlotName; }

// The stored scene a name register belongs to; kStoredSceneCount or more for none (the subtraction wraps below the
// first name register).
uint32_t sceneOfRegister(uint32_t reg) { return (reg - kFirstNameReg) >> kNameRegShift; }

constexpr LeafLines kRenameLines = [] {
    LeafLines l;
    l.failed = "preset rename paras failed";
    l.refusedNamesAddr = false;
    l.acceptedNamesAddr = false;
    return l;
}();

} // namespace

VNTC_SINGLETON(Addr_Presetrename)

Addr_Presetrename::Addr_Presetrename()
{
    size_t i = 0;
    for (const NamedRow& r : kNamedRows)
        NameRow(cmd_tblOffset[i++], r.offset, r.description, PROTO_R, Fcmd_len(r.min, r.max));
    // The index is built last because it is made from the rows filled above. The 13 named rows
    // take the front of the 195; the rest keep their default state.
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Presetrename::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    // The row offsets reach 0x20104, which does not fit in 16 bits, so this block passes a 20-bit
    // value here.
    return RunLeaf(this, msg, kRenameLines, 0xFFFFF);
}

JSHL_Type_e Addr_Presetrename::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_Presetrename::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Presetrename_Paras(msg), kRenameLines);
}

JSHL_Type_e Addr_Presetrename::Presetrename_Paras(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t reg = frame.m_uiRegisterUnitAddress;
    const uint16_t length = frame.m_usValidDataLength;
    DriverUtil* driver = DriverUtil::getInstance();

    if (frame.m_ucCode == JSHL_PROTOREAD) {
        // Both the register and the length must match exactly; a status request of another length
        // falls through to the refusal below.
        if (reg == kStatusReg && length == kStatusReadLength) {
            // One byte per stored scene: 1 when the first byte of its name is not 0.
            for (uint32_t n = 0; n < kStoredSceneCount; ++n) {
                // Starting from 0 means a scene whose byte is not filled in is reported as having
                // no name.
                uint8_t first = 0;
                driver->ReadBytesFromFlash(kFlashParamAreaNumber, nameAddr(n), 1, &first);
                frame.m_data.push_back(first != 0 ? 1 : 0);
            }
            return JSHL_OK;
        }
        // The first comparison admits 0x13201000 and up, so the subtraction in sceneOfRegister
        // cannot wrap here. A read must also sit exactly on a scene's boundary and ask for the
        // full name.
        if (reg > kStatusReg + kNameRegLowBits && (reg & kNameRegLowBits) == 0 && length == kSceneSlotNameLength) {
            // For example, 0x13203000 gives 0x2000 >> 12 = 2, the third scene, since scenes count
            // from 0.
            const uint32_t scene = sceneOfRegister(reg);
            if (scene >= kStoredSceneCount) {
                VNTC_LOG(kTraceError, "unsupportd length");
                return JSHL_invalidTypeErr;
            }
            uint8_t name[kSceneSlotNameLength] = {};
            driver->ReadBytesFromFlash(kFlashParamAreaNumber, nameAddr(scene), sizeof name, name);
            frame.m_data.insert(frame.m_data.end(), name, name + sizeof name);
            return JSHL_OK;
        }
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE) {
        if (!CarriesData(frame)) {
            VNTC_LOG(kTraceError, "invalid data");
            return JSHL_invalidTypeErr;
        }
        // The write path has no lower bound of its own: 0x13200000 wraps to 0xFFFFF000, which
        // shifts to 0xFFFFF and is refused by the count test below.
        const uint32_t scene = sceneOfRegister(reg);
        if (length != kSceneSlotNameLength || scene >= kStoredSceneCount) {
            VNTC_LOG(kTraceError, "unsupportd length");
            return JSHL_invalidTypeErr;
        }
        _SceneRename_T rename;
        // The whole structure is cleared first so that bytes not set below, padding included, are
        // zero when it is queued.
        std::memset(&rename, 0, sizeof rename);
        rename.scene_num = static_cast<uint8_t>(scene);
        std::memcpy(rename.name, frame.m_data.data(), sizeof rename.name);
        // JSHL_OK here means that the rename was queued; flash has not been touched by this
        // method.
        QueueChange(msg, SceneRenameKey, rename);
        return JSHL_OK;
    }
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

JSHL_Type_e Ssh_cmdPresetrename(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Presetrename::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printPresetrename(KRX_proto3rd* frame) { return Addr_Presetrename::getInstance()->Ssh_print(frame); }

} // namespace ZORV_VNTC
