// The report decoder's object, its receive table, the store of decoded values and the input-source maps. The
// parsers are in proto3rdreceiveparse_window.cpp (windows, crops, screen, outputs, display mode),
// proto3rdreceiveparse_inputs.cpp (inputs, ports, network) and proto3rdreceiveparse_device.cpp (device state, OSD,
// 3D, self test).

#include "proto3rdreceiveparse.h"

#include "homewindowaccess.h"
#include "menuanalysis.h"
#include "panelregisters.h"
#include "paraprocess.h"
#include "registermap.h"

#include <QDebug>

#include <algorithm>

namespace ZORV {

// Takes one register report at a time, finds the table row of its address, checks the length and
// runs that row's parser, which passes its values to ParaProcess through ReportMsgToParaProcess.
// The parsers are static, so they share the static object pointers and the lookup map; getInstance
// must have run first, since the constructor fills both. Until then, and again after
// deleteInstance, a lookup ends in kNoParser. BuildMap works beside this path: it gathers the
// input sources one by one until the end mark, and its progress in g_mapBuild outlives the
// instance.
Proto3rdReceiveParse* Proto3rdReceiveParse::m_pInstance = nullptr;
// Taken for making and deleting the instance only; lookups and parsers run without it.
std::mutex Proto3rdReceiveParse::m_lock;
// Borrowed from the object pool, not owned: deleteInstance sets these three pointers to null and
// does not delete the objects. A parser that uses one has to test it for null first.
ParaProcess* Proto3rdReceiveParse::pParaProcess = nullptr;
MenuAnalysis* Proto3rdReceiveParse::pMenu = nullptr;
MainMenuAccess* Proto3rdReceiveParse::pMenuDir = nullptr;
// Holds pointers into m_arrHander, which lives as long as the program, so the map owns nothing and
// clearing it frees no rows.
std::map<unsigned, const Function_Recive3rd_cmd*> Proto3rdReceiveParse::m_mapMenuIndexAndHander;
// Each of the three maps is keyed by its own running count, so one source can have a different key
// in each. The `number` inside the entry is the position among all reported sources and links
// them.
QMap<unsigned char, inputSource> Proto3rdReceiveParse::inputSourceCode;
QMap<unsigned char, inputSource> Proto3rdReceiveParse::EDIDSourceCode;
QMap<unsigned char, inputSource> Proto3rdReceiveParse::MosaicSourceCode;

namespace {

using P = Proto3rdReceiveParse;

// Source codes that BuildMap files apart.
constexpr unsigned char kHdmi1 = 0x61;
constexpr unsigned char kHdmi2 = 0x62;
constexpr unsigned char kDvi1 = 0x69;
constexpr unsigned char kDvi2 = 0x6A;
constexpr unsigned char kSdi = 0x30;
constexpr unsigned char kOptical1 = 0xE9;
constexpr unsigned char kOptical2 = 0xEA;
// Filed in inputSourceCode like a source, but in neither of the other two maps.
constexpr unsigned char kEndMark = 0xFE;

// What BuildMap keeps from one report to the next: the maps are complete once the end mark came.
struct MapBuild {
    // Once true, BuildMap returns before it touches a map; only ResetMapsForTest sets it back.
    bool BuildOverFlag = false;
    // The next free key of each map. They advance separately, which keeps the keys of the EDID and
    // mosaic maps free of gaps when a source is left out of one.
    unsigned char inputSourceNum = 0;
    unsigned char EDIDNum = 0;
    unsigned char MosaicNum = 0;
    // Remembered until the end mark, because only then is it certain whether an SDI source was
    // among those reported.
    bool bHaveSDI = false;
};
MapBuild g_mapBuild;

// A row of a parser that reads `n` data bytes; 0 for the parsers that take what comes.
constexpr Function_Recive3rd_cmd row(uint32_t address, int (*parser)(const stMessageHandle*), uint32_t n = 0)
{
    return {address, parser, n};
}

namespace reg = zorv::reg;

} // namespace

// The crop of window n for input slot g.
#define CROPS(n, g) row(reg::windowCropReport(n, g), &P::ParseInterceptReceiveParse, 11)

// In the order the rows are entered; a later row of an address replaces an earlier one.
const Function_Recive3rd_cmd Proto3rdReceiveParse::m_arrHander[] = {
    // The input records: eight inputs and the genlock reference behind them.
    row(reg::inputStatusReport(0), &P::ParseEDIDSourceCode, 27),
    row(reg::inputStatusReport(1), &P::ParseEDIDSourceCode, 27),
    row(reg::inputStatusReport(2), &P::ParseEDIDSourceCode, 27),
    row(reg::inputStatusReport(3), &P::ParseEDIDSourceCode, 27),
    row(reg::inputStatusReport(4), &P::ParseEDIDSourceCode, 27),
    row(reg::inputStatusReport(5), &P::ParseEDIDSourceCode, 27),
    row(reg::inputStatusReport(6), &P::ParseEDIDSourceCode, 27),
    row(reg::inputStatusReport(7), &P::ParseEDIDSourceCode, 27),
    row(reg::inputStatusReport(8), &P::ParseEDIDSourceCode, 27),
    // Output resolution: width, height and frame rate, 16 bits each (the bypass form three bytes further on).
    row(reg::kOutputResolutionReport, &P::OutputResolution, 6),
    row(reg::kPreviewResolutionReport, &P::MvrResolution, 6),
    row(reg::kBypassResolutionReport, &P::OutputResolutionBpMode, 9),
    // Crops: window 0 has nine source slots, windows 1 and 2 six; the parser reads the first 11 bytes.
    CROPS(0, 0), CROPS(0, 1), CROPS(0, 2), CROPS(0, 3), CROPS(0, 4), CROPS(0, 5), CROPS(0, 6), CROPS(0, 7), CROPS(0, 8),
    CROPS(1, 0), CROPS(1, 1), CROPS(1, 2), CROPS(1, 3), CROPS(1, 4), CROPS(1, 5),
    CROPS(2, 0), CROPS(2, 1), CROPS(2, 2), CROPS(2, 3), CROPS(2, 4), CROPS(2, 5),
    // Receiving-card registers, cut out of their answers by the decoder.
    row(reg::kCardBrightness, &P::BrightNessPara, 1),
    row(panelreg::kCabinetWidth, &P::ParseScreenWidth, 4),
    row(panelreg::kCardMapping, &P::ParseMapping, 1),
    row(panelreg::kNetLinkState[0], &P::ParseNetLinkState, 1),
    row(panelreg::kNetLinkState[1], &P::ParseNetLinkState, 1),
    row(panelreg::kNetLinkState[2], &P::ParseNetLinkState, 1),
    row(panelreg::kNetBackupState[0], &P::ParseNetBackupState, 4),
    row(panelreg::kNetBackupState[1], &P::ParseNetBackupState, 4),
    row(panelreg::kNetBackupState[2], &P::ParseNetBackupState, 2),
    row(panelreg::kNetBackupOn[0], &P::ParseNetBackupOnState, 1),
    row(panelreg::kNetBackupOn[1], &P::ParseNetBackupOnState, 1),
    row(panelreg::kNetBackupOn[2], &P::ParseNetBackupOnState, 1),
    row(panelreg::kOpt1NetBackupOn[0], &P::ParseOPT1NetBackupOnState, 1),
    row(panelreg::kOpt1NetBackupOn[1], &P::ParseOPT1NetBackupOnState, 1),
    row(panelreg::kOpt1NetBackupOn[2], &P::ParseOPT1NetBackupOnState, 1),
    row(panelreg::kOpt2NetBackupOn[0], &P::ParseOPT2NetBackupOnState, 1),
    row(panelreg::kOpt2NetBackupOn[1], &P::ParseOPT2NetBackupOnState, 1),
    row(panelreg::kOpt2NetBackupOn[2], &P::ParseOPT2NetBackupOnState, 1),
    row(panelreg::kOptLinkState, &P::ParseOPTLinkState, 1),
    row(panelreg::kOpt1PortLinkState[0], &P::ParseOPT1PortLinkState, 1),
    row(panelreg::kOpt1PortLinkState[1], &P::ParseOPT1PortLinkState, 1),
    row(panelreg::kOpt2PortLinkState[0], &P::ParseOPT2PortLinkState, 1),
    row(panelreg::kOpt2PortLinkState[1], &P::ParseOPT2PortLinkState, 1),
    row(panelreg::kPortActivity[0], &P::ParsePortACTState, 1),
    row(panelreg::kPortActivity[1], &P::ParsePortACTState, 1),
    row(reg::kIpReport, &P::ParseIPAddress, 20),
    row(reg::kIpModeReport, &P::ParseIPMode, 1),
    // The 48-byte window records.
    row(reg::layerReport(0), &P::ParseLayerInfo, 48), row(reg::layerReport(1), &P::ParseLayerInfo, 48),
    row(reg::layerReport(2), &P::ParseLayerInfo, 48),
    row(reg::kScreenReport, &P::ParseScreenInfo, 28),
    row(reg::kAudioOutputReport, &P::ParseAudioSelect, 2),
    row(panelreg::kAudioVolumeReport, &P::ParseAudioSize, 1),
    row(reg::inputAudioReport(0), &P::ParseAudioInputInfo, 1),
    row(reg::inputAudioReport(1), &P::ParseAudioInputInfo, 1),
    row(reg::inputAudioReport(2), &P::ParseAudioInputInfo, 1),
    row(reg::inputAudioReport(3), &P::ParseAudioInputInfo, 1),
    row(reg::inputAudioReport(4), &P::ParseAudioInputInfo, 1),
    row(reg::inputAudioReport(5), &P::ParseAudioInputInfo, 1),
    row(reg::inputAudioReport(6), &P::ParseAudioInputInfo, 1),
    row(reg::inputAudioReport(7), &P::ParseAudioInputInfo, 1),
    row(reg::kGenlockStatusReport, &P::ParseGenlockInfo, 1),
    row(reg::kInputMosaicReport, &P::ParseInputMosaicInfo, 33),
    row(reg::imageQualityReport(0), &P::ParseInputQualityInfo, 7),
    row(reg::imageQualityReport(1), &P::ParseInputQualityInfo, 7),
    row(reg::imageQualityReport(2), &P::ParseInputQualityInfo, 7),
    row(reg::imageQualityReport(3), &P::ParseInputQualityInfo, 7),
    row(reg::imageQualityReport(4), &P::ParseInputQualityInfo, 7),
    row(reg::imageQualityReport(5), &P::ParseInputQualityInfo, 7),
    row(reg::imageQualityReport(6), &P::ParseInputQualityInfo, 7),
    row(reg::imageQualityReport(7), &P::ParseInputQualityInfo, 7),
    row(reg::kDisplayModeReport, &P::ParseDispModeInfo, 1),
    row(reg::kSyncReport, &P::ParseSyncInfo, 2), row(reg::kSyncReport, &P::ParseSyncInfo, 2),
    row(reg::kPreviewOutputFlagReport, &P::ParseHdmiOutputMode, 1),
    row(reg::kOsdReport, &P::ParseOSDInfo, 40),
    row(reg::picturePresentReport(0), &P::ParseOSDPictureState, 1),
    row(reg::picturePresentReport(1), &P::ParseOSDPictureState, 1),
    row(reg::picturePresentReport(2), &P::ParseOSDPictureState, 1),
    row(reg::picturePresentReport(3), &P::ParseOSDPictureState, 1),
    row(reg::picturePresentReport(4), &P::ParseOSDPictureState, 1),
    row(reg::picturePresentReport(5), &P::ParseOSDPictureState, 1),
    row(reg::picturePresentReport(6), &P::ParseOSDPictureState, 1),
    row(reg::picturePresentReport(7), &P::ParseOSDPictureState, 1),
    row(panelreg::kLowLatency, &P::ParseLowLatencyInfo, 1),
    row(reg::kSelfTestReport, &P::ParseSelfTestInfo),
    row(reg::kFactoryResetCommand, &P::FactoryReset, 1),
    row(panelreg::kDeviceRename, &P::DeviceRename),
    row(panelreg::kSoftConfig, &P::SoftConfigLfg),
    row(reg::kSysModeReport, &P::ChangeWorkMode, 1),
    row(panelreg::kSoftCalibrate, &P::SoftCalibrate, 1),
    row(reg::kReadyReport, &P::StartComplate, 1),
    row(reg::k3DLauncherStateReport, &P::Parse_3DState, 1),
    row(reg::k3DLauncherDelayReport, &P::Parse_3DDelayTime, 3),
    // Window 0's origin in the video-bypass mode: two signed 32-bit values.
    row(reg::kPlinthdWindowOrigin, &P::Prase_VerHerStart_Video, 8),
    row(reg::k3DEnableReport, &P::Prase_3DStatus, 1),
    row(reg::k3DEyeOrderReport, &P::Prase_3DPriorityOffset, 1),
    row(reg::k3DVideoTypeReport, &P::Prase_3DSourceFormat, 1),
    row(reg::k3DRightStartXReport, &P::Prase_3DRightEyeStart, 2),
    row(reg::k3DRightStartYReport, &P::Prase_3DRightEyeStart, 2),
    row(panelreg::kCabinetFileLoaded, &P::Prase_LoadCabCfgOver, 1),
    row(kTableEnd, nullptr),
};

#undef CROPS

// Counts rows, not addresses: the end row is taken off, but an address entered twice, as the sync
// report is, counts twice here and has one entry in the lookup map.
const Function_Recive3rd_cmd* Proto3rdReceiveParse::table(int& count)
{
    count = static_cast<int>(sizeof m_arrHander / sizeof m_arrHander[0]) - 1;
    return m_arrHander;
}

// Fetches the three pool objects in turn and enters the table last. If one is missing the
// constructor returns early, the lookup map stays empty and every report is answered with
// kNoParser, so these objects must be in the pool before the first getInstance.
Proto3rdReceiveParse::Proto3rdReceiveParse(ENUM_ObjectIndex index) : ZorvObject(index, nullptr)
{
    // The cast gives null both for a missing object and for one of another type, so the one test
    // below covers both cases.
    pParaProcess = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
    if (pParaProcess == nullptr) {
        qDebug() << "Get ENUM_PARAPROCESS obj is null";
        return;
    }
    pMenu = dynamic_cast<MenuAnalysis*>(GetObjectFromPool(ENUM_MENUANALYSIS));
    if (pMenu == nullptr) {
        qDebug() << "Get ENUM_MENUANALYSIS obj is null";
        return;
    }
    pMenuDir = dynamic_cast<MainMenuAccess*>(GetObjectFromPool(ENUM_MAIN_MENU));
    if (pMenuDir == nullptr) {
        qDebug() << "Get ENUM_MAIN_MENU obj is null";
        return;
    }
    // Stops at the end row without entering it, so kTableEnd itself is never a known address.
    for (const Function_Recive3rd_cmd* r = m_arrHander; r->address != kTableEnd; ++r)
        m_mapMenuIndexAndHander[r->address] = r;
}

Proto3rdReceiveParse* Proto3rdReceiveParse::getInstance()
{
    // The outer test spares the lock once the instance exists.
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        // Tested again under the lock: a second caller may have seen null too and waited while the
        // first one made the instance. Without this it would make another and fill the lookup map
        // again.
        if (m_pInstance == nullptr)
            m_pInstance = new Proto3rdReceiveParse(ENUM_PROTO3RD_RECEIVE_PARSE);
    }
    return m_pInstance;
}

// Pointers got from getInstance earlier are invalid afterwards. The input-source maps and
// g_mapBuild are left as they are, so a new instance does not collect the sources again.
void Proto3rdReceiveParse::deleteInstance()
{
    std::lock_guard<std::mutex> lock(m_lock);
    delete m_pInstance;
    m_pInstance = nullptr;
    // The table and the objects it needs are taken again by the next instance.
    m_mapMenuIndexAndHander.clear();
    // With these null, ReportMsgToParaProcess drops its value instead of using an object that may
    // be gone by then.
    pParaProcess = nullptr;
    pMenu = nullptr;
    pMenuDir = nullptr;
}

// Accepts any peer and reads none of the parameters.
bool Proto3rdReceiveParse::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

// Returns kNoParser for a null message or an unknown address, kOutOfRange for a short report, and
// otherwise whatever the parser returns.
int Proto3rdReceiveParse::Parse3rdToDisplay(const stMessageHandle* msg)
{
    if (msg == nullptr)
        return kNoParser;
    qDebug().noquote() << QString::asprintf("Proto3rd addr:[%#x], len:[%lu]", msg->address,
                                            static_cast<unsigned long>(msg->length));
    // Looked up with find, since operator[] would add an empty row for each unknown address.
    const auto it = m_mapMenuIndexAndHander.find(msg->address);
    if (it == m_mapMenuIndexAndHander.end()) {
        qDebug() << "No Hander! enMenuIndex:" << 0;
        return kNoParser;
    }
    const Function_Recive3rd_cmd* r = it->second;
    if (r == nullptr || r->parser == nullptr)
        return kNoParser;
    // The parsers read their record whole: a short one would store zeros for the fields it lacks.
    const uint32_t present = std::min<uint32_t>(msg->length, static_cast<uint32_t>(msg->data.size()));
    // `present` is the smaller of the stated length and the bytes really held. An input record
    // stating 27 bytes but holding 20 counts as 20 and is dropped before its parser runs. Rows
    // with a minimum of 0 pass even when empty, so their parsers must cope with no data.
    if (present < r->minLength) {
        qDebug().noquote() << QString::asprintf("report of %#x too short: %u bytes of %u, dropped", msg->address,
                                                present, r->minLength);
        return kOutOfRange;
    }
    return r->parser(msg);
}

// The common exit of the parsers. It returns true even when there is no ParaProcess and the value
// is dropped, so the result does not tell whether anything was stored.
bool Proto3rdReceiveParse::ReportMsgToParaProcess(ENUM_MenuIndex index, QString value)
{
    qDebug() << "ReportMsgToParaProcess" << index << value;
    if (pParaProcess != nullptr) {
        // The two calls take their arguments in opposite order: index first here, value first in
        // the next.
        pParaProcess->NoteReportedValue(index, value);
        pParaProcess->SetParaToXml(value, index, ENUM_MODE_DEVICE_REPORT);
    }
    return true;
}

// Sources must arrive in their menu order, since the order of the calls sets the keys; `index` is
// only logged. The codes 0x61, 0x30, 0xE9, 0xFE give inputSourceCode keys 0 to 3, EDIDSourceCode 0
// for 0x61 and 1 for 0x30, and MosaicSourceCode 0 for 0x61 and 1 for 0xE9, whose `number` is still
// 2.
int Proto3rdReceiveParse::BuildMap(ENUM_MenuIndex index, unsigned char code)
{
    MapBuild& b = g_mapBuild;
    // Reports that come again after the end mark would otherwise append the same sources under new
    // keys.
    if (b.BuildOverFlag)
        return 0;
    qDebug() << "framework/protocol/proto3rdreceiveparse" << __LINE__ << "BuildMap"
             << "MenuIndex" << index << "SourceCode" << code;
    const inputSource source {b.inputSourceNum, code};
    inputSourceCode.insert(b.inputSourceNum, source);
    // HDMI and DVI go into both maps, SDI only into the EDID map and the optical inputs only into
    // the mosaic map. Any other code is kept in inputSourceCode alone.
    const bool edid = code == kHdmi1 || code == kHdmi2 || code == kDvi1 || code == kDvi2 || code == kSdi;
    const bool mosaic = code == kHdmi1 || code == kHdmi2 || code == kDvi1 || code == kDvi2 || code == kOptical1
                        || code == kOptical2;
    if (edid)
        EDIDSourceCode.insert(b.EDIDNum++, source);
    if (mosaic)
        MosaicSourceCode.insert(b.MosaicNum++, source);
    // Raised after all three inserts, because `source` and the key above have to carry the same
    // number.
    ++b.inputSourceNum;
    if (code == kSdi) {
        b.bHaveSDI = true;
        return 0;
    }
    if (code == kEndMark) {
        // Runs once per collection, at the end mark. Without a ParaProcess the call is skipped,
        // yet the maps still count as complete.
        if (pParaProcess != nullptr)
            pParaProcess->HideSdiMenu(b.bHaveSDI);
        b.BuildOverFlag = true;
    }
    return 0;
}

// A parser without a row in the table: nothing reaches it.
int Proto3rdReceiveParse::ParseOPTPortLinkState(const stMessageHandle*) { return kDone; }

// Counters and maps have to be reset together: with the maps alone emptied, BuildOverFlag would
// keep BuildMap from filling them again.
void Proto3rdReceiveParse::ResetMapsForTest()
{
    g_mapBuild = MapBuild {};
    inputSourceCode.clear();
    EDIDSourceCode.clear();
    MosaicSourceCode.clear();
}

} // namespace ZORV
