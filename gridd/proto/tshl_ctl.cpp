/*
 * Routes register accesses to the function responsible for the address space they fall in. The
 * constructor fills a table with one row per space, initialize() indexes those rows by base
 * address, and Ssh_startSendCard() then finds the row for a frame and calls its function. Until
 * initialize() has run the index is empty and lookups fail. The free functions at the top index,
 * check and print tables of the same row type. Index entries point into the row array, so the
 * array must outlive the index and stay in place.
 */
#include "tshl_ctl.h"

#include "addr_cmdregister.h"
#include "addr_entries.h"
#include "addr_featureregister.h"
#include "registermap.h"
#include "thirdproto.h"
#include "vntctrace.h"

#include <cstdio>

namespace ZORV_VNTC {

// Adds to the index without clearing it, so a caller that rebuilds must clear first. If two rows
// share an address, the later one replaces the earlier, yet both count in the returned number of
// rows read.
size_t BuildRegisterIndex(Fshl_cmd* rows, size_t count, MAP_INT_Fshl_cmd& index, bool emptyEnds)
{
    size_t n = 0;
    for (; n < count; ++n) {
        Fshl_cmd& row = rows[n];
        // A null name ends the table in either mode. An empty name ends it only with emptyEnds;
        // otherwise that row is indexed like the others.
        if (row.cmd_str == nullptr || (emptyEnds && row.cmd_str[0] == '\0'))
            break;
        Fshl_cmdMap entry;
        entry.NO = static_cast<uint32_t>(n);
        entry.cmd = &row;
        index[row.RegisterAddr] = entry;
    }
    return n;
}

// Checks the data length first, with both limits inclusive, then the direction. The result is only
// returned: m_ucAck stays untouched, so passing a refusal on to the sender is up to the caller.
JSHL_Type_e Ssh_checkFun(Fcheck_func* check, KRX_proto3rd* frame)
{
    if (check == nullptr || frame == nullptr)
        return JSHL_invalidTypeErr;
    const int length = frame->proto.m_usValidDataLength;
    if (length < check->cmdLen.cmdLenMin || length > check->cmdLen.cmdLenMax) {
        VNTC_LOG(kTraceError, "unsupportd register max/min len");
        return JSHL_invalidLenMaxMin;
    }
    const uint8_t code = frame->proto.m_ucCode;
    // cmdType is a bit mask, so a register with both bits set takes reads and writes. A code that
    // is neither read nor write is refused whatever the mask holds.
    const bool allowed = (code == JSHL_PROTOREAD && (check->cmdType & PROTO_R) != 0)
                         || (code == JSHL_PROTOWRITE && (check->cmdType & PROTO_W) != 0);
    if (!allowed) {
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    return JSHL_OK;
}

// The frame supplies only the upper half of the address for the printout; without a frame the base
// prints as 0. The leading number counts printed lines and is not the row's NO.
int Ssh_printRegister(const MAP_INT_Fshl_cmd& map, KRX_proto3rd* frame)
{
    const uint32_t base = frame != nullptr ? (frame->proto.m_uiRegisterUnitAddress & 0xFFFF0000u) : 0;
    int i = 0;
    for (const auto& entry : map) {
        const Fshl_cmd* row = entry.second.cmd;
        std::printf("No.%3d register base=0x%08X offset=0x%06X :%s\n", i++, base, row->RegisterAddr,
                    row->cmd_exp != nullptr ? row->cmd_exp : "");
    }
    return 0;
}

namespace {

struct SpaceRow {
    uint32_t space;
    const char* name;
    const char* description;
    Fcalled_fun entry;
    Fprint_fun print;
};

} // namespace

// The table is built on the first call and lives until the process ends, which keeps the row
// pointers in the index valid.
Tshl_ctl* Tshl_ctl::getInstance()
{
    static Tshl_ctl table;
    return &table;
}

Tshl_ctl::Tshl_ctl()
{
    // The rows below hold plain function pointers, which carry no object, so both instances are
    // requested before the table can lead to them.
    Addr_CMDRegister::getInstance();
    Addr_FeatureRegister::getInstance();
    using namespace zorv::reg;
    // The three scene rename spaces share one pair of functions. Each still has its own row,
    // because the lookup needs an exact base address.
    const SpaceRow spaces[] = {
        {kSpaceCommand, "command", "command register", &Addr_CMDRegister::Ssh_cmd, &Addr_CMDRegister::Ssh_print},
        {kSpaceFeature, "feature", "feature register", &Addr_FeatureRegister::Ssh_cmd,
         &Addr_FeatureRegister::Ssh_print},
        {kSpaceGlobal, "global", "global register", &Ssh_cmdGlobal, &Ssh_printGlobal},
        {kSpaceInputResolution, "resolutioninput", "input resolution register", &Ssh_cmdInputinterface,
         &Ssh_printInputinterface},
        {kSpaceWindows, "windowparas", "window paras register", &Ssh_cmdWindow, &Ssh_printWindow},
        {kSpaceScreen, "screenparas", "screen paras register", &Ssh_cmdScreen, &Ssh_printScreen},
        {kSpaceOutputResolution, "resolutionoutput", "output resolution register", &Ssh_cmdOutputinterface,
         &Ssh_printOutputinterface},
        {kSpaceImageQuality, "inputimagequality", "input image quality register", &Ssh_cmdImagequality,
         &Ssh_printImagequality},
        {kSpaceInputMosaic, "inputmosaic", "input mosaic register", &Ssh_cmdInputMosaic, &Ssh_printInputMosaic},
        {kSpaceSceneTime, "presettime", "preset time register", &Ssh_cmdPresettime, &Ssh_printPresettime},
        {kSpaceInputBackup, "inuputback", "input backup  register", &Ssh_cmdInputbackup, &Ssh_printInputbackup},
        {kSpaceSceneRename0, "presetrename", "preset rename register", &Ssh_cmdPresetrename, &Ssh_printPresetrename},
        {kSpaceSceneRename1, "presetrename", "preset rename register", &Ssh_cmdPresetrename, &Ssh_printPresetrename},
        {kSpaceSceneRename2, "presetrename", "preset rename register", &Ssh_cmdPresetrename, &Ssh_printPresetrename},
        {kSpacePictureFile, "Picture", "Picture File register", &Ssh_cmdPicture, &Ssh_printPicture},
        {kSpacePictureCtrl, "OSD/LOGO/BKG", "OSD/LOGO/BKG register", &Ssh_cmdPictureCtrl, &Ssh_printPictureCtrl},
        {kSpaceSceneData, "preset paras", "preset paras", &Ssh_cmdPreset_Paras, &Ssh_printPreset_Paras},
        {kSpaceSceneSetting, "preset setting", "preset setting", &Ssh_cmdPreset_Setting, &Ssh_printPreset_Setting},
        {kSpaceSelfTest, "Equipment self test", "Equipment self test", &Ssh_cmdSelfchecking, &Ssh_printSelfchecking},
        {kSpaceTestReadBack, "AutoTestReadBack", "AutoTestReadBack register", &Ssh_cmdAutoTestReadBack,
         &Ssh_printAutoTestReadBack},
    };
    // The strict comparison leaves at least one row of cmd_root unfilled, and that row's missing
    // name is where BuildRegisterIndex stops.
    static_assert(sizeof spaces / sizeof spaces[0] < kRows, "the table ends with an empty row");
    size_t i = 0;
    for (const SpaceRow& s : spaces) {
        Fshl_cmd& row = cmd_root[i++];
        // The base must have its low 16 bits clear: Ssh_startSendCard masks them off before the
        // lookup, so a base with them set would never match.
        row.RegisterAddr = zorv::reg::spaceBase(s.space);
        row.cmd_str = s.name;
        row.cmd_exp = s.description;
        // The dispatch does not consult this field; direction is left to the called function.
        row.cmdType = 0;
        row.called_fun = s.entry;
        row.print_fun = s.print;
    }
}

Tshl_ctl::~Tshl_ctl() { Addr_CMDRegister::deleteInstance(); }

// Clearing first makes a repeated call rebuild the index from the rows.
bool Tshl_ctl::initialize()
{
    m_mapProtoShl.clear();
    BuildRegisterIndex(cmd_root, kRows, m_mapProtoShl, true);
    return true;
}

int Tshl_ctl::Ssh_startSendCard(KRX_proto3rd* frame)
{
    if (frame == nullptr)
        return JSHL_invalidCMD;
    // This value stands when no function was called. For an unknown space the refusal is in
    // m_ucAck, while the return value remains JSHL_TYPE_NG.
    int result = JSHL_TYPE_NG;
    // The upper 16 bits select the space: 0x00021234 looks up 0x00020000. The frame keeps its full
    // address, from which the called function can take the offset.
    const uint32_t key = frame->proto.m_uiRegisterUnitAddress & 0xFFFF0000u;
    VNTC_LOG(kTraceInfo, "-----------begin------------");
    VNTC_LOG(kTraceInfo, "RegisterAddr == " << CTrace::hex << key);
    // An answer with more data than a frame holds could never be sent: such a read is refused before any block
    // runs, so nothing a read moves (change flags, a transfer's position) has moved.
    if (frame->proto.m_ucCode == JSHL_PROTOREAD && frame->proto.m_usValidDataLength > zorv::kFrameMaxData) {
        frame->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(kTraceError, "read longer than an answer holds, length = " << frame->proto.m_usValidDataLength);
        VNTC_LOG(kTraceInfo, "-----------end--------------");
        return JSHL_invalidCMD;
    }
    auto it = m_mapProtoShl.find(key);
    if (it != m_mapProtoShl.end()) {
        Fshl_cmd* row = it->second.cmd;
        if (row != nullptr && row->called_fun != nullptr)
            result = row->called_fun(frame, row, 0);
    } else {
        frame->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(kTraceError, "invalid register access");
    }
    VNTC_LOG(kTraceInfo, "-----------end--------------");
    return result;
}

// Calls the row's print function instead of its access function. The return value is 0 in every
// case, so a failed lookup shows only in m_ucAck and the log.
int Tshl_ctl::Ssh_cmdOffset(KRX_proto3rd* frame)
{
    if (frame == nullptr)
        return 0;
    const uint32_t key = frame->proto.m_uiRegisterUnitAddress & 0xFF000000u;
    VNTC_LOG(kTraceInfo, "-----------begin------------");
    VNTC_LOG(kTraceInfo, "RegisterAddr == " << CTrace::hex << key);
    auto it = m_mapProtoShl.find(key);
    if (it != m_mapProtoShl.end()) {
        if (it->second.cmd->print_fun != nullptr)
            it->second.cmd->print_fun(frame);
    } else {
        frame->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(kTraceError, "invalid register access");
    }
    VNTC_LOG(kTraceInfo, "-----------end--------------");
    return 0;
}

// Lists the index, not the table, so it logs no rows before initialize().
int Tshl_ctl::Ssh_cmdAll()
{
    VNTC_LOG(kTraceInfo, "-----------begin------------");
    for (const auto& entry : m_mapProtoShl)
        VNTC_LOG(kTraceInfo, "register base = " << CTrace::hex << entry.second.cmd->RegisterAddr << " cmd exp = "
                                                << entry.second.cmd->cmd_exp);
    VNTC_LOG(kTraceInfo, "-----------end--------------");
    return 0;
}

} // namespace ZORV_VNTC
