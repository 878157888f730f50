// The input mosaic: up to two inputs laid out as a grid form one virtual input that the FPGA produces on input
// channel 8. The mosaic record becomes the FPGA blocks of the two regions and of the mosaic's output timing; a
// result that differs from the mosaic group's stored input record is queued as an input report of channel 8, so
// that the rest of the daemon takes the mosaic for an input the FPGA measured.

#include "data_common.h"

#include "changekeys.h"
#include "driverutil.h"
#include "inputSource.h"
#include "mcuprocessdatablock.h"
#include "mcuprocessthread.h"
#include "vntctrace.h"
#include "vntcutil.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ZORV_VNTC {

namespace {

constexpr uint8_t kBackupOn = 0x5B;
constexpr uint8_t kNoBackup = 0xFF;
// An index, not a count: entry 2 of the backup pairs belongs to the mosaic group, after A/B and
// C/D.
constexpr int kMosaicPairs = 2;
constexpr int kMosaicRegions = 2;
// In microseconds, like the frame values of the input records: the line total computed in
// InputMosaicHandler works out only with that unit. A larger value therefore means a slower input.
constexpr uint16_t kNoStableFrame = 16666; // a frame period of 60 Hz when no region has a stable input
constexpr uint32_t kMosaicDdrBase = 0x07000000;
constexpr uint16_t kMosaicVBlank = 24;
constexpr uint16_t kMosaicHSyncStart = 10;
constexpr uint16_t kMosaicVSyncStart = 2;
constexpr uint16_t kMosaicHDeStart = 20;
constexpr uint16_t kMosaicVDeStart = 4;
constexpr int32_t kLastPhysicalChannel = EN_FPGA_IN_OPT2;

// The low three bits are masked off, so the codes 0xE0 to 0xE7 all select the mosaic, while 0xE8
// does not.
bool showsMosaic(const WinVal_T& w) { return (w.InputSource & 0xF8) == 0xE0; }

// Sends one block as raw bytes and reads the same address back, so the trace shows what the FPGA
// returns rather than what was sent. The text buffer allows three characters a byte and a
// terminator.
template <class Block>
void writeAndTrace(uint32_t addr, const Block& block, const char* label)
{
    uint8_t bytes[sizeof(Block)];
    std::memcpy(bytes, &block, sizeof bytes);
    DriverUtil* driver = DriverUtil::getInstance();
    driver->FPGA_WriteBlock(kFpgaVideo, addr, sizeof bytes, bytes);
    uint8_t back[sizeof(Block)] = {};
    driver->FPGA_ReadBlock(kFpgaVideo, addr, sizeof back, back);
    char text[3 * sizeof(Block) + 1];
    Bytes2String(reinterpret_cast<const char*>(back), sizeof back, text, sizeof text);
    VNTC_LOG(kTraceInfo, label << text);
}

void traceRegion(const MosaicFpgaInPara_t& in)
{
    VNTC_LOG(kTraceInfo, "InPara En == " << in.En);
    VNTC_LOG(kTraceInfo, "InPara SrcSel == " << in.SrcSel);
    VNTC_LOG(kTraceInfo, "InPara StartHPos == " << in.StartHPos);
    VNTC_LOG(kTraceInfo, "InPara HDisp == " << in.HDisp);
    VNTC_LOG(kTraceInfo, "InPara StartVPos == " << in.StartVPos);
    VNTC_LOG(kTraceInfo, "InPara VDisp == " << in.VDisp);
    VNTC_LOG(kTraceInfo, "InPara DdrStartPixel == " << in.DdrStartPixel);
    VNTC_LOG(kTraceInfo, "InPara DdrLineOffset == " << in.DdrLineOffset);
    VNTC_LOG(kTraceInfo, "InPara OutDeHStart == " << in.OutDeHStart);
    VNTC_LOG(kTraceInfo, "InPara OutDeHEnd == " << in.OutDeHEnd);
    VNTC_LOG(kTraceInfo, "InPara OutDeVStart == " << in.OutDeVStart);
    VNTC_LOG(kTraceInfo, "InPara OutDeVEnd == " << in.OutDeVEnd);
}

// The output fields the timing change compares, with their names for the trace.
struct OutField {
    const char* name;
    // Offset and size let fieldValue read fields of different widths through one loop, without a
    // pointer into the block.
    size_t offset;
    size_t size;
};
#define VNTC_OUT_FIELD(f) OutField {#f, offsetof(MosaicFpgaOutPara_t, f), sizeof(MosaicFpgaOutPara_t::f)}
// En, SyncSrcSel, SplcieBackUpEn, VsFreq and OutTimingChangeUpdate are left out, so a change in
// one of them alone does not count as new timing. The update flag must stay out: it is kept as 1
// in the old block after a change and would make every following call look like another one. A new
// frame period is noticed through HsTotal.
const OutField kComparedFields[] = {
    VNTC_OUT_FIELD(StartHPos),   VNTC_OUT_FIELD(HDisp),       VNTC_OUT_FIELD(StartVPos),
    VNTC_OUT_FIELD(VDisp),       VNTC_OUT_FIELD(ModeSel),     VNTC_OUT_FIELD(DdrBaseAddr),
    VNTC_OUT_FIELD(PolInvert),   VNTC_OUT_FIELD(HsTotal),     VNTC_OUT_FIELD(VsTotal),
    VNTC_OUT_FIELD(HsSyncStart), VNTC_OUT_FIELD(VsSyncStart), VNTC_OUT_FIELD(HsDeStart),
    VNTC_OUT_FIELD(VsDeStart),   VNTC_OUT_FIELD(HsDeEnd),     VNTC_OUT_FIELD(VsDeEnd),
};
// Serves the traces only; adding or dropping a field here has no effect on what is written or
// compared.
const OutField kOutFields[] = {
    VNTC_OUT_FIELD(En),          VNTC_OUT_FIELD(SyncSrcSel),  VNTC_OUT_FIELD(StartHPos),
    VNTC_OUT_FIELD(HDisp),       VNTC_OUT_FIELD(StartVPos),   VNTC_OUT_FIELD(VDisp),
    VNTC_OUT_FIELD(ModeSel),     VNTC_OUT_FIELD(DdrBaseAddr), VNTC_OUT_FIELD(SplcieBackUpEn),
    VNTC_OUT_FIELD(PolInvert),   VNTC_OUT_FIELD(HsTotal),     VNTC_OUT_FIELD(VsTotal),
    VNTC_OUT_FIELD(HsSyncStart), VNTC_OUT_FIELD(VsSyncStart), VNTC_OUT_FIELD(HsDeStart),
    VNTC_OUT_FIELD(VsDeStart),   VNTC_OUT_FIELD(HsDeEnd),     VNTC_OUT_FIELD(VsDeEnd),
    VNTC_OUT_FIELD(VsFreq),      VNTC_OUT_FIELD(OutTimingChangeUpdate),
};
#undef VNTC_OUT_FIELD

// Assembles the field from its bytes, lowest first: 0x80, 0x07 gives 0x0780, which is 1920. The
// result holds four bytes, so a wider field must not be added to the tables.
uint32_t fieldValue(const MosaicFpgaOutPara_t& out, const OutField& f)
{
    uint8_t bytes[sizeof out];
    std::memcpy(bytes, &out, sizeof bytes);
    uint32_t v = 0;
    for (size_t i = 0; i < f.size; ++i)
        v |= static_cast<uint32_t>(bytes[f.offset + i]) << (8 * i);
    return v;
}

bool timingChanged(const MosaicFpgaOutPara_t& now, const MosaicFpgaOutPara_t& old)
{
    for (const OutField& f : kComparedFields)
        if (fieldValue(now, f) != fieldValue(old, f))
            return true;
    return false;
}

void traceTimingChange(const MosaicFpgaOutPara_t& now, const MosaicFpgaOutPara_t& old)
{
    VNTC_LOG(kTraceInfo, "*******************************************************");
    for (const OutField& f : kOutFields) {
        if (std::strcmp(f.name, "SplcieBackUpEn") == 0)
            VNTC_LOG(kTraceInfo, "compare SplcieBackUpEn == " << fieldValue(old, f) << " New== " << fieldValue(now, f));
        else
            VNTC_LOG(kTraceInfo, "compare Old" << f.name << " == " << fieldValue(old, f) << " New== "
                                               << fieldValue(now, f));
    }
    VNTC_LOG(kTraceInfo, "*******************************************************");
}

void traceReportAndRecord(const _input_para_t& report, const ISfromFPGA_T& stored)
{
    VNTC_LOG(kTraceInfo, "==============================Mosaic Src Para Begin=====================================");
    VNTC_LOG(kTraceInfo, "report ch = " << report.ch << " timing_state = " << report.fpga_reg.timing_state
                                        << " active_width = " << report.fpga_reg.active_width
                                        << " active_height = " << report.fpga_reg.active_height
                                        << " frame_rate = " << report.fpga_reg.frame_rate);
    VNTC_LOG(kTraceInfo, "stored InSourceTimeState = " << stored.InSourceTimeState
                                                       << " InSourceWidth = " << stored.InSourceWidth
                                                       << " InSourceHeight = " << stored.InSourceHeight
                                                       << " InSourceFramerate = " << stored.InSourceFramerate);
    VNTC_LOG(kTraceInfo, "==============================Mosaic Src Para End=====================================");
}

} // namespace

// Works from the mosaic record, the stored input records and window 0. The loop programs one FPGA
// block for each usable region and picks the frame period; the output timing is then derived from
// that period and the total size, written and applied. Last, the result is compared with the
// mosaic group's stored record and queued as an input report if it differs. The function has no
// early return, so unusable regions still lead to an output block and a flash write.
void Data_Global::InputMosaicHandler()
{
    VNTC_LOG(kTraceInfo, "mosaic handle start......");
    InputSource* in = InputSource::getInstance();
    // Indexed by input group, not by FPGA channel.
    const ISfromFPGA_T* stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes;
    const WinVal_T& w0 = Data_Layer::getInstance()->WindowParaReg.Win[0];
    const _InputMosaicPara_t& p = MosaicPara;

    // Zeroed first, so timing_state stays 0 unless a stable region sets it below.
    _input_para_t report;
    std::memset(&report, 0, sizeof report);
    report.ch = EN_FPGA_IN_MOSAIC;
    MosaicFpgaPara_t fpga;
    std::memset(&fpga, 0, sizeof fpga);
    MosaicFpgaOutPara_t& out = fpga.OutPara;
    uint16_t frame = 0;

    // The total is taken from region 0 alone, so the grid fits only if the cells share one size:
    // 1920 wide in 2 columns gives 3840. The products must stay within 16 bits.
    const uint16_t totalWidth = static_cast<uint16_t>(p.InputPara[0].Width * p.PresetCol);
    const uint16_t totalHeight = static_cast<uint16_t>(p.InputPara[0].Height * p.PresetRow);
    report.fpga_reg.active_width = totalWidth;
    report.fpga_reg.active_height = totalHeight;

    // Cells in row order; each programmed cell takes the next region, and a cell that cannot be programmed ends
    // its row.
    int r = 0;
    // The counter r moves on only after a cell has been programmed, and a break leaves just the
    // inner loop. After a failed cell the next row therefore tries the same region again, at its
    // own row position.
    for (int i = 0; i < p.PresetRow; ++i) {
        for (int j = 0; j < p.PresetCol; ++j) {
            VNTC_LOG(kTraceInfo, " ============== PresetRow: " << p.PresetRow << " MosaicPara.PresetCol;" << p.PresetCol
                                                             << " src_idx:" << r);
            if (r < kMosaicRegions)
                VNTC_LOG(kTraceInfo, " MosaicPara.InputPara[src_idx].CardNo:"
                                         << p.InputPara[r].CardNo << " MosaicPara.InputPara[src_idx].SourceCode="
                                         << p.InputPara[r].SourceCode);
            // The bound on r has to come first, since it guards the read of InputPara[r]. CardNo
            // is only checked against the number of sources; the lookup itself goes by SourceCode.
            if (r >= kMosaicRegions || p.InputPara[r].CardNo >= in->RealSourceNum) {
                VNTC_LOG(kTraceInfo, " ============== Mosaic Source Para Error!!! ");
                break;
            }
            const MosaicPara_t& region = p.InputPara[r];
            const source_t* e = in->GetSourceBySrcCode(static_cast<en_source_code_t>(region.SourceCode));
            // The group indexes the stored records below, so a source outside the groups has to be
            // turned away here.
            if (e == nullptr || e->group < 0 || e->group >= EN_INPUT_GROUP_NUM) {
                VNTC_LOG(kTraceInfo, " ==============p_src is NULL ====================");
                break;
            }
            // The channel is narrowed to 8 bits for SrcSel, where -1 would turn into 255.
            if (e->input_ch < 0 || e->input_ch > kLastPhysicalChannel) {
                VNTC_LOG(kTraceInfo, " ==============MosaicPara.InputPara[src_idx].CardNo "
                                         << region.CardNo << " p_src " << static_cast<const void*>(e)
                                         << " p_src->input_ch: " << e->input_ch);
                break;
            }
            const ISfromFPGA_T& s = stored[e->group];
            MosaicFpgaInPara_t& cell = fpga.InPara[r];
            cell.En = p.RegionEnable[r];
            cell.SrcSel = static_cast<uint8_t>(e->input_ch);
            cell.StartHPos = 0;
            cell.StartVPos = 0;
            // Only the enable is cleared; position, size and timing are still worked out, so the
            // report describes the mosaic even while it is not shown. A window 0 that selects the
            // mosaic but is switched off disables the regions here, yet leaves the output block
            // enabled further down.
            if (!showsMosaic(w0) || w0.Switch == 0) {
                cell.En = 0;
                VNTC_LOG(kTraceInfo, "==== Mosaic Win Para Not Use Mosaic, Mosaic IN chanel close !!! src_idx:"
                                         << r << "WinGroupNo:" << w0.GrpNo << " Src_code =" << w0.InputSource);
            }
            // Copied into locals because std::min takes references, which a field of a packed
            // record cannot give.
            const uint16_t inWidth = s.InSourceWidth, inHeight = s.InSourceHeight;
            const uint16_t cellWidth = region.Width, cellHeight = region.Height;
            // Cropped to the cell from the top left, never scaled: a 3840 input in a 1920 cell
            // uses 1920 pixels, and a 1280 input leaves the rest of the cell unused.
            cell.HDisp = std::min(inWidth, cellWidth);
            cell.VDisp = std::min(inHeight, cellHeight);
            // The largest period wins, so the slowest input sets the pace: 20000 replaces 16666.
            // On a tie the earlier region stays the sync source. A region counts here even when
            // its enable is 0.
            if (s.InSourceTimeState == kTimingStable) {
                // The first stable region with the largest frame value sets the mosaic's timing.
                if (frame < s.InSourceFramerate) {
                    frame = s.InSourceFramerate;
                    out.SyncSrcSel = static_cast<uint8_t>(e->input_ch);
                }
                // One stable region is enough for the whole mosaic to be reported as stable.
                report.fpga_reg.timing_state = kTimingStable;
            }
            // In a row of 1920 cells the second starts at 1920, and a 1280 input there ends at
            // 3200. The memory position below repeats these starts, so the picture lies in memory
            // as it is laid out.
            cell.OutDeHStart = static_cast<uint16_t>(cellWidth * j);
            cell.OutDeHEnd = static_cast<uint16_t>(cell.OutDeHStart + cell.HDisp);
            cell.OutDeVStart = static_cast<uint16_t>(cellHeight * i);
            cell.OutDeVEnd = static_cast<uint16_t>(cell.OutDeVStart + cell.VDisp);
            cell.DdrStartPixel = cell.OutDeHStart;
            cell.DdrLineOffset = cell.OutDeVStart;
            traceRegion(cell);
            char label[32];
            std::snprintf(label, sizeof label, "MOSAIC_IN%d = ", r);
            writeAndTrace(kFpgaMosaicInBase + kFpgaMosaicInStride * static_cast<uint32_t>(r), cell, label);
            ++r;
        }
    }
    if (frame == 0)
        frame = kNoStableFrame;

    out.En = 1;
    out.StartHPos = 0;
    out.HDisp = totalWidth;
    out.StartVPos = 0;
    out.VDisp = totalHeight;
    out.ModeSel = 0;
    out.DdrBaseAddr = kMosaicDdrBase;
    out.PolInvert = 0;
    // For 1080 lines the total is 1104. With a period of 16666, 16666 * 2000 / 1104 is 30192, and
    // adding 9 and dividing by 10 gives an HsTotal of 3020. The factor 2000 instead of 200 keeps
    // one decimal digit for the rounding. The blanking also keeps the divisor above zero when the
    // height is 0.
    out.VsTotal = static_cast<uint16_t>(totalHeight + kMosaicVBlank);
    // The frame period spread over the lines in 5 ns steps, rounded up.
    out.HsTotal = static_cast<uint16_t>(((static_cast<uint32_t>(frame) * 2000) / out.VsTotal + 9) / 10);
    out.VsSyncStart = kMosaicVSyncStart;
    out.HsSyncStart = kMosaicHSyncStart;
    out.VsDeStart = kMosaicVDeStart;
    out.HsDeStart = kMosaicHDeStart;
    out.VsDeEnd = static_cast<uint16_t>(totalHeight + kMosaicVDeStart);
    // Horizontal counts cover two pixels each, with an odd width rounded up: 3840 pixels take 1920
    // counts and end at 1940. The vertical end above counts single lines.
    out.HsDeEnd = static_cast<uint16_t>((totalWidth + 1) / 2 + kMosaicHDeStart);
    // Holds the frame period, not a frequency, despite the field's name.
    out.VsFreq = frame;
    const BackupIputPara_t& pairs = InputBackup.SetPara.InputBackupPara[kMosaicPairs];
    VNTC_LOG(kTraceInfo, "====Menu Mosaic saitch == " << InputBackup.SetPara.Switch
                                                      << " BackupPara.InputCode=" << pairs.BackupPara.InputCode);
    // Only the exact value kBackupOn counts as on; a Switch of 1 would not. A backup source must
    // be set as well.
    out.SplcieBackUpEn = InputBackup.SetPara.Switch == kBackupOn && pairs.BackupPara.InputCode != kNoBackup ? 1 : 0;
    if (!showsMosaic(w0)) {
        out.En = 0;
        VNTC_LOG(kTraceInfo, "==== Mosaic Win Para Not Use Mosaic, Mosaic chanel close !!! WinGroupNo:" << w0.GrpNo);
    }
    out.OutTimingChangeUpdate = 0;
    // The comparison is with the block kept from the previous call, not with what the FPGA holds.
    // OldFpgaPara may be overwritten only afterwards, or the new block would be compared with
    // itself.
    if (timingChanged(out, OldFpgaPara.OutPara)) {
        out.OutTimingChangeUpdate = 1;
        traceTimingChange(out, OldFpgaPara.OutPara);
    }
    OldFpgaPara = fpga;

    for (const OutField& f : kOutFields)
        VNTC_LOG(kTraceInfo, "OutPara " << f.name << " == " << fieldValue(out, f));
    DriverUtil* driver = DriverUtil::getInstance();
    uint8_t bytes[sizeof out];
    std::memcpy(bytes, &out, sizeof bytes);
    // Not done through writeAndTrace, because the apply has to come between the write and the
    // read-back. That single apply follows the region blocks and the output block.
    driver->FPGA_WriteBlock(kFpgaVideo, kFpgaMosaicOut, sizeof bytes, bytes);
    Data_Basic::getInstance()->FPGA_Para_Apply(EN_INPUT_PARA);
    uint8_t back[sizeof out] = {};
    driver->FPGA_ReadBlock(kFpgaVideo, kFpgaMosaicOut, sizeof back, back);
    char text[3 * sizeof out + 1];
    Bytes2String(reinterpret_cast<const char*>(back), sizeof back, text, sizeof text);
    VNTC_LOG(kTraceInfo, "MOSAIC_OUT = " << text);

    report.fpga_reg.frame_rate = frame;
    // In bypass the blocks are still programmed, but the mosaic is reported as having no signal.
    if (VR_State.VideoBypass == 1)
        report.fpga_reg.timing_state = 0;

    const int32_t mosaicGroup = in->InputMosaicGroup;
    // Without a valid mosaic group there is no stored record to compare with, and nothing is
    // reported.
    if (mosaicGroup >= 0 && mosaicGroup < EN_INPUT_GROUP_NUM) {
        const ISfromFPGA_T& m = stored[mosaicGroup];
        traceReportAndRecord(report, m);
        const fpag_in_res_reg_t& f = report.fpga_reg;
        // The last condition also sends a report when the stored record already matches but the
        // state differs from the one last reported. mosaic_state_old changes only together with a
        // report.
        if (m.InSourceWidth != f.active_width || m.InSourceHeight != f.active_height
            || m.InSourceFramerate != f.frame_rate || m.InSourceTimeState != f.timing_state
            || f.timing_state != mosaic_state_old) {
            mosaic_state_old = f.timing_state;
            VNTC_LOG(kTraceInfo, "===========Mosaic Src Para Upload ==============");
            auto block = std::make_unique<MCUProcessDataBlock>();
            block->m_key = InputSourceKey;
            block->setData(&report, sizeof report);
            // The list takes over ownership of the block here; until then the unique_ptr would
            // free it.
            McuIProcessThread::instance()->addMessageToList(block.release());
        }
    }
    VNTC_LOG(kTraceInfo, "mosaic handle end......");
    VNTC_LOG(kTraceInfo, "mosaic para storage ......");
    // Written on every call, whether or not the record changed.
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneMosaic, MosaicPara, "input mosaic record");
}

} // namespace ZORV_VNTC
