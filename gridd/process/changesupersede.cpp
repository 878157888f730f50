#include "changesupersede.h"

#include "changekeys.h"
#include "tprocess.h"
#include "tprocess_ctl.h"

#include <algorithm>
#include <cstddef>

namespace ZORV_VNTC {

namespace {

constexpr uint8_t kWindowSlots = 3;
constexpr uint8_t kNoGroup = 255;

// How the record of a key is told apart.
enum class Index {
    Barrier,       // not replaced, and nothing before it is replaced by what follows
    Neutral,       // not replaced, and no barrier: it sets its own record only
    One,           // the key has one record
    Byte0,         // the first payload byte: scene, output, input group or window number
    Output,        // programme or preview output, and the change mode
    Crop,          // window number and input group
    WholeWindow,   // the window number of a whole window record
};

struct KeyOrder {
    int32_t key;
    Index index;
};

// Keys not listed are barriers: scene operations, input reports and colour space, input resolutions, HDCP, the
// input backup and the mosaic (both evaluate the windows and store what they find), genlock, network, display mode,
// bypass, 3D, audio output, priorities (which move other windows), the menu record and the self test.
constexpr KeyOrder kOrders[] = {
    {BasicDataKey, Index::Neutral}, // nothing to apply
    {SceneRenameKey, Index::Byte0},
    {InputAudioKey, Index::Neutral},
    {ScreenParaKey, Index::Byte0},
    {OutResParaKey, Index::Output},
    {FtbTimeKey, Index::One},
    {ImageQulityParaKey, Index::Byte0},
    {ImageQulityParaAllKey, Index::One},
    // A status write queues one of these per field group it covers, each over a copy of the stored record: of
    // two in a row, each may carry what the other does not.
    {SourceEffectKey, Index::Neutral},
    {TestImageParaKey, Index::Neutral},
    {SplicingParaKey, Index::One},
    {WindowSwitchParaKey, Index::Byte0},
    {WindowSourceParaKey, Index::Byte0},
    {WindowPosParaKey, Index::Byte0},
    {WindowTransparencyKey, Index::Byte0},
    {WindowCutParaKey, Index::Crop},
    {AllWindowCutParaKey, Index::One},
    {WindowAllParaKey, Index::WholeWindow},
    {AllWindowParaKey, Index::One},
    {OSDParaInfoKey, Index::One},
};

Index indexOf(int32_t key)
{
    for (const KeyOrder& k : kOrders)
        if (k.key == key)
            return k.index;
    return Index::Barrier;
}

uint32_t recordId(int32_t key, uint32_t index) { return static_cast<uint32_t>(key) << 16 | (index & 0xFFFF); }

} // namespace

ChangeOrder OrderOf(const MCUProcessDataBlock& block)
{
    ChangeOrder order;
    // Work of the daemon (the factory reset) is a barrier; what replaced window changes leave behind only counts.
    if (block.m_work) {
        order.barrier = block.m_key == BasicDataKey;
        return order;
    }
    const Index index = indexOf(block.m_key);
    order.barrier = index == Index::Barrier;
    // A message too short for its handler is dropped by the table, and one the handler refuses changes nothing:
    // neither takes another's place.
    if (index == Index::Barrier || index == Index::Neutral || block.getDataLen() < ChangeKeyRecordLength(block.m_key))
        return order;
    const unsigned char* d = block.getData();
    uint32_t n = 0;
    switch (index) {
    case Index::One:
        break;
    case Index::Byte0:
        n = d[0];
        break;
    case Index::Output: // `OutputNo` 0 is the programme output, any other value the preview output
        n = (d[offsetof(_OutReSend_T, OutputNo)] != 0 ? 1u : 0u) | d[offsetof(_OutReSend_T, ParaMode)] << 8;
        break;
    case Index::Crop:
        n = d[offsetof(_WinCutInputSendPara_T, WinNo)]
            | d[offsetof(_WinCutInputSendPara_T, CutInputPara) + offsetof(_WinCutInputPara_T, GrpNo)] << 8;
        break;
    case Index::WholeWindow: {
        n = d[offsetof(WinVal_T, WinNo)];
        const uint8_t group = d[offsetof(WinVal_T, GrpNo)];
        if (n >= kWindowSlots || (group >= EN_INPUT_GROUP_NUM && group != kNoGroup))
            return order;
        break;
    }
    default:
        return order;
    }
    if (block.m_key == WindowSwitchParaKey && n >= kWindowSlots)
        return order;
    order.supersedes = true;
    order.record = recordId(block.m_key, n);
    return order;
}

bool WindowCountStepOf(const MCUProcessDataBlock& block, bool& on)
{
    if (block.m_work || !OrderOf(block).supersedes)
        return false;
    if (block.m_key == WindowSwitchParaKey) {
        on = block.getData()[offsetof(_WindowSwitchPara_T, Switch)] != 0;
        return true;
    }
    if (block.m_key == WindowAllParaKey) {
        on = block.getData()[offsetof(WinVal_T, Switch)] != 0;
        return true;
    }
    return false;
}

void ApplyWindowCountSteps(const WindowCountSteps& steps)
{
    // The count stays within the window slots: more steps of one kind in a row change nothing more.
    constexpr uint32_t kEnough = 256;
    for (const auto& step : steps)
        for (uint32_t i = 0; i < std::min(step.second, kEnough); ++i)
            Tprocess::CountWindowSwitch(step.first);
}

} // namespace ZORV_VNTC
