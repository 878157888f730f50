// Change handlers of the inputs: FPGA input reports, colour space, HDCP, audio, EDID resolution, mosaic and
// input backup.

#include "addr_global.h"
#include "data_common.h"
#include "data_imagequality.h"
#include "driverutil.h"
#include "genlock.h"
#include "handlerutil.h"
#include "inputSource.h"
#include "tprocess.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstring>
#include <string>

namespace ZORV_VNTC {

namespace {

// Called once the in-memory records are final, so a single write covers every field the handler
// changed.
void storeInputRecords() { Data_Layer::getInstance()->StoreInputRecords(); }

// Writes the whole InSetPara, which holds the HDCP, audio and resolution settings of the inputs
// together. Callers change the field in memory first, otherwise the old value is what gets stored.
void storeInputSettings()
{
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashInputSetRecord, InputSource::getInstance()->InSetPara,
                                                  "input settings record");
}

// Raises the inputs flag together with the general one. Both are only set here, never cleared, so
// raising them again for a second change does no harm.
void raiseInputFlags()
{
    uint8_t* flags = Addr_GlobalData::getInstance()->GlobalData;
    flags[kChangeFlagAny] = 1;
    flags[kChangeFlagInputs] = 1;
    VNTC_LOG(kTraceInfo, "GlobalData[4] == " << flags[kChangeFlagAny]);
    VNTC_LOG(kTraceInfo, "GlobalData[6] == " << flags[kChangeFlagInputs]);
}

void traceInputRecords()
{
    const ISfromFPGA_T* stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes;
    for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g)
        VNTC_LOG(kTraceInfo, "InputSolutionSaveAllTimes[" << g << "] InSourceCode = " << stored[g].InSourceCode
                                                          << " InSourceTimeState = " << stored[g].InSourceTimeState
                                                          << " InSourceWidth = " << stored[g].InSourceWidth
                                                          << " InSourceHeight = " << stored[g].InSourceHeight
                                                          << " InSourceFramerate = " << stored[g].InSourceFramerate
                                                          << " GroupNo = " << stored[g].GroupNo
                                                          << " ColorSpace = " << stored[g].ColorSpace);
}

// Sends the stored record of group g to the panel once power-up has got that far.
void reportInputStatus(uint8_t g, const char* handler)
{
    Data_Global* global = Data_Global::getInstance();
    // Before power-up reaches this stage the report is dropped, not queued. The record itself
    // stays in InputSolutionSaveAllTimes, so only the message is lost.
    if (global->fpga_load_finish < kPowerUpLinked) {
        VNTC_LOG(kTraceInfo, "--------------- PowerOn not init finish! ---------------");
        return;
    }
    VNTC_LOG(kTraceInfo, handler << " : RK7P ,enter SendInputSourceNotify,qipc_fpx_alive = " << global->qipc_fpx_alive);
    // Two numberings meet here: the panel is addressed by the index that GetIndexByGroup returns,
    // while the record is picked by the group number.
    const uint8_t index = InputSource::getInstance()->GetIndexByGroup(static_cast<en_input_group_t>(g));
    Tprocess_ctl::SendInputSourceNotify(static_cast<en_input_group_t>(index),
                                        Data_Layer::getInstance()->InputSolutionSaveAllTimes[g]);
}

// What the genlock logic made of the restart decides the panel's genlock status.
void reportGenlockState()
{
    // Only the adjusting and locked states have a status of their own. Whatever else the restart
    // leaves behind, idle included, is reported as an error.
    switch (Genlock::getInstance()->g_genlock_state) {
    case GENLOCK_STATE_ADJ:
        Tprocess_ctl::SendGenlockNotify(EN_GENLOCK_ADJ);
        break;
    case GENLOCK_STATE_LOCK:
        Tprocess_ctl::SendGenlockNotify(EN_GENLOCK_LOCK);
        break;
    default:
        Tprocess_ctl::SendGenlockNotify(EN_GENLOCK_ERR);
        break;
    }
}

// Restarts genlock on `src` and reports the outcome.
void restartGenlock(uint8_t src, bool stable)
{
    // The restart comes before the report because g_genlock_state is read straight afterwards.
    // With an unstable source the state is not read at all and the panel gets EN_GENLOCK_ERR
    // directly.
    Genlock::getInstance()->genlock_set_rst(src, stable ? 1 : 0);
    if (stable)
        reportGenlockState();
    else
        Tprocess_ctl::SendGenlockNotify(EN_GENLOCK_ERR);
}

void traceInputReport(const _input_para_t& p)
{
    VNTC_LOG(kTraceInfo, " *******************Src changed para**********************");
    VNTC_LOG(kTraceInfo, "ch = " << p.ch);
    VNTC_LOG(kTraceInfo, "seq_num = " << p.fpga_reg.seq_num);
    VNTC_LOG(kTraceInfo, "interlace_mode = " << p.fpga_reg.interlace_mode);
    VNTC_LOG(kTraceInfo, "timing_state = " << p.fpga_reg.timing_state);
    VNTC_LOG(kTraceInfo, "active_width = " << p.fpga_reg.active_width);
    VNTC_LOG(kTraceInfo, "active_height = " << p.fpga_reg.active_height);
    VNTC_LOG(kTraceInfo, "frame_rate = " << p.fpga_reg.frame_rate);
    VNTC_LOG(kTraceInfo, "det_de_cnt_rise = " << p.fpga_reg.det_de_cnt_rise);
    VNTC_LOG(kTraceInfo, "det_de_cnt_fall = " << p.fpga_reg.det_de_cnt_fall);
    VNTC_LOG(kTraceInfo, "fram_attribute = " << p.fpga_reg.fram_attribute);
    VNTC_LOG(kTraceInfo, " ***************Src changed para Print end****************");
}

// The genlock reference has no entry among the stored input records. Its report is built in a
// local record, sent under the number RealSourceNum, and only the timing state is kept, in
// genlock_state.
void genlockReferenceChanged(const fpag_in_res_reg_t& reg)
{
    Data_Global* global = Data_Global::getInstance();
    InputSource* in = InputSource::getInstance();

    ISfromFPGA_T rec;
    // Only four fields are filled in below, so the zeroing makes width, height and colour space go
    // out as 0 rather than as stack contents.
    std::memset(&rec, 0, sizeof rec);
    rec.InSourceCode = kGenlockRecordCode;
    rec.InSourceTimeState = reg.timing_state;
    rec.InSourceFramerate = reg.frame_rate;
    rec.GroupNo = in->RealSourceNum;
    if (global->fpga_load_finish < kPowerUpLinked)
        VNTC_LOG(kTraceInfo, "--------------- PowerOn not init finish! ---------------");
    else
        Tprocess_ctl::SendInputSourceNotify(static_cast<en_input_group_t>(in->RealSourceNum), rec);

    // Power-up holds back only the panel's input report above. The state is kept, and genlock may
    // be restarted, whatever the power-up stage.
    global->genlock_state = reg.timing_state;
    const GeneralVal_T& vr = global->VR_State;
    VNTC_LOG(kTraceInfo, "genlock mode: SyncModeState = " << vr.SyncModeState << " SyncModeSel = " << vr.SyncModeSel);
    // Selection 0 stands for the reference input. With another selection, or with genlock off, a
    // change of the reference is recorded but restarts nothing.
    if (vr.SyncModeState != 0 && vr.SyncModeSel == 0)
        restartGenlock(0, global->genlock_state == kTimingStable);
    VNTC_LOG(kTraceInfo, "===============Genlock Changed!==================");
}

// Maps the reported channel to its input group, refreshes that group's status, then lets backup,
// colour, layers, genlock and mosaic follow. Flash is written after the colour space has been
// brought up to date, so the stored record includes it.
void inputChannelChanged(const _input_para_t& para)
{
    InputSource* in = InputSource::getInstance();
    Data_Global* global = Data_Global::getInstance();
    ISfromFPGA_T* stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes;

    int found = -1;
    // The first group whose source uses the channel wins and ends the search. Groups without a
    // source are skipped, and a channel that no group uses leaves found at -1, so the report is
    // ignored.
    for (int g = 0; g < EN_INPUT_GROUP_NUM && found < 0; ++g) {
        const source_t* s = in->GetSourceByGroup(static_cast<en_input_group_t>(g));
        if (s != nullptr && s->input_ch == para.ch)
            found = g;
    }
    if (found < 0) {
        VNTC_LOG(kTraceInfo, "===============Input Undefine!==================");
        return;
    }
    const uint8_t g = static_cast<uint8_t>(found);
    const int32_t input_ch = in->GetSourceByGroup(static_cast<en_input_group_t>(g))->input_ch;

    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Input Source Changed"));
    VNTC_LOG(kTraceInfo, "Sprocess_InputSourceChanged: RK7P  RefreshInputSourceStatus enter.");
    // Runs before the steps that use stored[g]. A result of 2 skips the colour space read and the
    // layer update further down, but not the report, the genlock check or the flash write.
    const int r = in->RefreshInputSourceStatus(g, para.fpga_reg);

    reportInputStatus(g, "Sprocess_InputSourceChanged");

    // A report for the mosaic's own group does not run the backup and OutputNovsHandler steps.
    // Reports for the other groups do.
    if (g != static_cast<int>(in->InputMosaicGroup)) {
        global->InputBackupHandler();
        global->OutputNovsHandler();
    }

    if (r != 2) {
        const uint8_t csc = in->ReadCscFromMcu(g);
        // The image quality logic runs again only when the value read differs from the stored one.
        // The layer update after it does not depend on that comparison.
        if (csc != stored[g].ColorSpace) {
            stored[g].ColorSpace = csc;
            Data_Imagequality::getInstance()->IMQualityChangeHandler(g);
        }
        Data_Layer::getInstance()->InputSrcChangedModify(g);
    }

    const GeneralVal_T& vr = global->VR_State;
    // The selection counts groups from 1, as 0 is the reference input, while the restart takes the
    // channel plus 1. For example, group 2 on channel 5 leads when SyncModeSel is 3, and genlock
    // is then restarted on source 6.
    if (vr.SyncModeState != 0 && vr.SyncModeSel == g + 1)
        restartGenlock(static_cast<uint8_t>(input_ch + 1), stored[g].InSourceTimeState == kTimingStable);

    storeInputRecords();
    raiseInputFlags();
    traceInputRecords();

    const _InputMosaicPara_t& mosaic = global->MosaicPara;
    // The mosaic is rebuilt only if this group feeds one of its two inputs. It comes last, after
    // the group's record has been updated and stored.
    if (mosaic.InputPara[0].CardNo == g || mosaic.InputPara[1].CardNo == g)
        global->InputMosaicHandler();

    VNTC_LOG(kTraceInfo, HandlerBanner("End Input Source Changed"));
}

} // namespace

// Splits the FPGA reports in two: the genlock channel belongs to no input group and takes its own
// path, the others are looked up by channel number.
void Tprocess::Sprocess_InputSourceChanged(ipcHeaderInfo*, int, char* data)
{
    const _input_para_t para = PayloadAs<_input_para_t>(data);
    traceInputReport(para);
    if (para.ch == EN_FPGA_IN_GENLOCK)
        genlockReferenceChanged(para.fpga_reg);
    else
        inputChannelChanged(para);
}

// Unlike the input report handler, this one does not compare with the stored value. A repeated
// colour space runs the image quality logic, the panel report and the flash write again.
void Tprocess::Sprocess_InputColorSpaceChanged(ipcHeaderInfo*, int, char* data)
{
    const _input_csc_para_t para = PayloadAs<_input_csc_para_t>(data);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Color Space Change"));
    if (GroupInRange(para.group, "Sprocess_InputColorSpaceChanged")) {
        Data_Layer::getInstance()->InputSolutionSaveAllTimes[para.group].ColorSpace =
            static_cast<uint8_t>(para.csc & 0xFF);
        Data_Imagequality::getInstance()->IMQualityChangeHandler(para.group);
        reportInputStatus(para.group, "Sprocess_InputColorSpaceChanged");
        storeInputRecords();
        raiseInputFlags();
        traceInputRecords();
    }
    VNTC_LOG(kTraceInfo, HandlerBanner("End Color Space Change"));
}

void Tprocess::Sprocess_InputHdcpChanged(ipcHeaderInfo*, int, char* data)
{
    const _input_hdcp_para_t para = PayloadAs<_input_hdcp_para_t>(data);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin HDCP Change"));
    InputSource* in = InputSource::getInstance();
    // The range check has to stand first, because the second condition indexes InPlus with the
    // group. An unchanged setting ends here, without touching the input or flash.
    if (GroupInRange(para.group, "Sprocess_InputHdcpChanged")
        && para.hdcp_off != in->InSetPara.InPlus[para.group].HdcpOff) {
        // Raised before the input is reconfigured, as in the resolution handler, so that it is
        // already set when the input reacts.
        Data_Global::getInstance()->InputBackupSkipFlg = 1;
        in->InputHdcpSet(para.group, para.hdcp_off);
        in->InSetPara.InPlus[para.group].HdcpOff = para.hdcp_off;
        storeInputSettings();
    }
    VNTC_LOG(kTraceInfo, HandlerBanner("End HDCP Change"));
}

void Tprocess::Sprocess_InputAudioChanged(ipcHeaderInfo*, int, char* data)
{
    const _input_audio_para_t para = PayloadAs<_input_audio_para_t>(data);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Audio Change"));
    if (GroupInRange(para.group, "Sprocess_InputAudioChanged")) {
        InputSource::getInstance()->InSetPara.InPlus[para.group].AudioSet = para.audio_set;
        VNTC_LOG(kTraceInfo, "group == " << para.group);
        VNTC_LOG(kTraceInfo, "AudioSet == " << para.audio_set);
        // Runs after the new AudioSet is in InSetPara and before the settings are stored. The
        // handler has no check for an unchanged value, so each message with a valid group causes a
        // flash write.
        Data_Global::getInstance()->AudioOutputSetHandler();
        storeInputSettings();
    }
    VNTC_LOG(kTraceInfo, HandlerBanner("End Audio Change"));
}

void Tprocess::Sprocess_InputResParaChanged(ipcHeaderInfo*, int, char* data)
{
    const _input_res_set_t para = PayloadAs<_input_res_set_t>(data);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Input Res"));
    InputSource* in = InputSource::getInstance();
    // The group of the source code wins; the payload's group only stands in for a code that belongs to no group.
    unsigned group = in->GetGroupBySrcCode(static_cast<en_source_code_t>(para.input_info.G_Source));
    // If the source code maps to group 3 and the payload says 1, group 3 is used and the mismatch
    // is only traced. If the code maps to no group, the payload's 1 is used.
    if (para.input_info.G_Group != group) {
        VNTC_LOG(kTraceInfo, std::string(28, '=') << "  input_res->input_info.G_Group=" << para.input_info.G_Group
                                                  << " group_tmp=" << group << " " << std::string(27, '='));
        if (group == EN_INPUT_INVALID) {
            VNTC_LOG(kTraceError, std::string(28, '=') << "Source code error,  G_Source =" << para.input_info.G_Source
                                                       << std::string(18, '='));
            group = para.input_info.G_Group;
        }
    }
    // Checked after the choice above, because a group taken over from the payload may be out of
    // range too. InRes is indexed with it below.
    if (GroupInRange(group, "Sprocess_InputResParaChanged")) {
        Data_Global::getInstance()->InputBackupSkipFlg = 1;
        in->EDIDSetByMode(static_cast<uint8_t>(group), para.res_info.InResHor, para.res_info.InResVer,
                          para.res_info.InResFrame);
        in->InSetPara.InRes[group] = para.res_info;
        storeInputSettings();
    }
    VNTC_LOG(kTraceInfo, HandlerBanner("End Input Res"));
}

void Tprocess::Sprocess_InputMosaicParaChanged(ipcHeaderInfo*, int, char* data)
{
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Input Mosaic"));
    Data_Global* global = Data_Global::getInstance();
    // The old card numbers are saved because the next assignment replaces the whole mosaic record.
    // They are compared position by position, so swapping cards 2 and 3 between the two inputs
    // counts as a change.
    const uint8_t old0 = global->MosaicPara.InputPara[0].CardNo;
    const uint8_t old1 = global->MosaicPara.InputPara[1].CardNo;
    global->MosaicPara = PayloadAs<_InputMosaicPara_t>(data);
    if (global->MosaicPara.InputPara[0].CardNo != old0 || global->MosaicPara.InputPara[1].CardNo != old1) {
        global->UpdateInputBackupPara(1, 0);
        global->OutputNovsHandler();
    }
    // Needed even with the same two cards, since other mosaic settings may have changed. Only the
    // backup and OutputNovsHandler steps depend on the cards.
    global->InputMosaicHandler();
    VNTC_LOG(kTraceInfo, "mosaic Parament Storage ......");
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneMosaic, global->MosaicPara,
                                                  "input mosaic record");
    VNTC_LOG(kTraceInfo, HandlerBanner("End Input Mosaic"));
}

void Tprocess::Sprocess_InputBackupParaChanged(ipcHeaderInfo*, int, char* data)
{
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Input Backup"));
    Data_Global* global = Data_Global::getInstance();
    // Only the settings part is replaced; the rest of InputBackup keeps its values.
    // UpdateInputBackupPara runs before the write, and the write stores the whole of InputBackup,
    // not just the payload.
    global->InputBackup.SetPara = PayloadAs<_InputBackupSetPara_t>(data);
    global->UpdateInputBackupPara();
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashInputBackupRecord, global->InputBackup,
                                                  "input backup record");
    VNTC_LOG(kTraceInfo, HandlerBanner("End Input Backup"));
    // The mosaic is worked out again last, once the new backup settings are in force and stored.
    global->InputMosaicHandler();
}

} // namespace ZORV_VNTC
