// The report decoder's object, its receive table, the store of decoded values and the input-source maps. The
// parsers are in proto3rdreceiveparse_window.cpp (windows, crops, screen, outputs, display mode),
// proto3rdreceiveparse_inputs.cpp (inputs, ports, network) and proto3rdreceiveparse_device.cpp (device state, OSD,
// 3D, self test).

#include "proto3rdreceiveparse.h"

#include "homewindowaccess.h"
#include "menuanalysis.h"
#include "paraprocess.h"

#include <QDebug>

#include <algorithm>

namespace ZORV {

Proto3rdReceiveParse* Proto3rdReceiveParse::m_pInstance = nullptr;
std::mutex Proto3rdReceiveParse::m_lock;
ParaProcess* Proto3rdReceiveParse::pParaProcess = nullptr;
MenuAnalysis* Proto3rdReceiveParse::pMenu = nullptr;
MainMenuAccess* Proto3rdReceiveParse::pMenuDir = nullptr;
std::map<unsigned, const Function_Recive3rd_cmd*> Proto3rdReceiveParse::m_mapMenuIndexAndHander;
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
constexpr unsigned char kEndMark = 0xFE;

// What BuildMap keeps from one report to the next: the maps are complete once the end mark came.
struct MapBuild {
    bool BuildOverFlag = false;
    unsigned char inputSourceNum = 0;
    unsigned char EDIDNum = 0;
    unsigned char MosaicNum = 0;
    bool bHaveSDI = false;
};
MapBuild g_mapBuild;

// A row of a parser that reads `n` data bytes; 0 for the parsers that take what comes.
constexpr Function_Recive3rd_cmd row(uint32_t address, int (*parser)(const stMessageHandle*), uint32_t n = 0)
{
    return {address, parser, n};
}

} // namespace

// In the order the rows are entered; a later row of an address replaces an earlier one.
const Function_Recive3rd_cmd Proto3rdReceiveParse::m_arrHander[] = {
    row(0x13010001, &P::ParseEDIDSourceCode, 27), row(0x13010021, &P::ParseEDIDSourceCode, 27),
    row(0x13010041, &P::ParseEDIDSourceCode, 27), row(0x13010061, &P::ParseEDIDSourceCode, 27),
    row(0x13010081, &P::ParseEDIDSourceCode, 27), row(0x130100A1, &P::ParseEDIDSourceCode, 27),
    row(0x130100C1, &P::ParseEDIDSourceCode, 27), row(0x130100E1, &P::ParseEDIDSourceCode, 27),
    row(0x13010101, &P::ParseEDIDSourceCode, 27),
    // Output resolution: width, height and frame rate, 16 bits each (the bypass form three bytes further on).
    row(0x13040003, &P::OutputResolution, 6),
    row(0x13041401, &P::MvrResolution, 6),
    row(0x13040010, &P::OutputResolutionBpMode, 9),
    // Crops: window 0 has nine source slots, windows 1 and 2 six; the parser reads the first 11 bytes.
    row(0x13024014, &P::ParseInterceptReceiveParse, 11), row(0x13024024, &P::ParseInterceptReceiveParse, 11),
    row(0x13024034, &P::ParseInterceptReceiveParse, 11), row(0x13024044, &P::ParseInterceptReceiveParse, 11),
    row(0x13024054, &P::ParseInterceptReceiveParse, 11), row(0x13024064, &P::ParseInterceptReceiveParse, 11),
    row(0x13024074, &P::ParseInterceptReceiveParse, 11), row(0x13024084, &P::ParseInterceptReceiveParse, 11),
    row(0x13024094, &P::ParseInterceptReceiveParse, 11),
    row(0x13024098, &P::ParseInterceptReceiveParse, 11), row(0x130240A8, &P::ParseInterceptReceiveParse, 11),
    row(0x130240B8, &P::ParseInterceptReceiveParse, 11), row(0x130240C8, &P::ParseInterceptReceiveParse, 11),
    row(0x130240D8, &P::ParseInterceptReceiveParse, 11), row(0x130240E8, &P::ParseInterceptReceiveParse, 11),
    row(0x1302411C, &P::ParseInterceptReceiveParse, 11), row(0x1302412C, &P::ParseInterceptReceiveParse, 11),
    row(0x1302413C, &P::ParseInterceptReceiveParse, 11), row(0x1302414C, &P::ParseInterceptReceiveParse, 11),
    row(0x1302415C, &P::ParseInterceptReceiveParse, 11), row(0x1302416C, &P::ParseInterceptReceiveParse, 11),
    // Receiving-card registers, cut out of their answers by the decoder.
    row(0x02000001, &P::BrightNessPara, 1),
    row(0x02100006, &P::ParseScreenWidth, 4),
    row(0x01000088, &P::ParseMapping, 1),
    row(0x0200001F, &P::ParseNetLinkState, 1), row(0x0200009F, &P::ParseNetLinkState, 1),
    row(0x02000126, &P::ParseNetLinkState, 1),
    row(0x02000018, &P::ParseNetBackupState, 4), row(0x02000098, &P::ParseNetBackupState, 4),
    row(0x02000100, &P::ParseNetBackupState, 2),
    row(0x0200001E, &P::ParseNetBackupOnState, 1), row(0x0200009E, &P::ParseNetBackupOnState, 1),
    row(0x02000120, &P::ParseNetBackupOnState, 1),
    row(0x020001F6, &P::ParseOPT1NetBackupOnState, 1), row(0x020001F7, &P::ParseOPT1NetBackupOnState, 1),
    row(0x020001F8, &P::ParseOPT1NetBackupOnState, 1),
    row(0x020001F9, &P::ParseOPT2NetBackupOnState, 1), row(0x020001FA, &P::ParseOPT2NetBackupOnState, 1),
    row(0x020001FB, &P::ParseOPT2NetBackupOnState, 1),
    row(0x020001D7, &P::ParseOPTLinkState, 1),
    row(0x020001F2, &P::ParseOPT1PortLinkState, 1), row(0x020001F3, &P::ParseOPT1PortLinkState, 1),
    row(0x020001F4, &P::ParseOPT2PortLinkState, 1), row(0x020001F5, &P::ParseOPT2PortLinkState, 1),
    row(0x020001E0, &P::ParsePortACTState, 1), row(0x020001E1, &P::ParsePortACTState, 1),
    row(0x13000006, &P::ParseIPAddress, 20),
    row(0x1300001A, &P::ParseIPMode, 1),
    // The 48-byte window records.
    row(0x13020010, &P::ParseLayerInfo, 48), row(0x13020040, &P::ParseLayerInfo, 48),
    row(0x13020070, &P::ParseLayerInfo, 48),
    row(0x13030000, &P::ParseScreenInfo, 28),
    row(0x1300009E, &P::ParseAudioSelect, 2),
    row(0x1300009F, &P::ParseAudioSize, 1),
    row(0x13019015, &P::ParseAudioInputInfo, 1), row(0x13019025, &P::ParseAudioInputInfo, 1),
    row(0x13019035, &P::ParseAudioInputInfo, 1), row(0x13019045, &P::ParseAudioInputInfo, 1),
    row(0x13019055, &P::ParseAudioInputInfo, 1), row(0x13019065, &P::ParseAudioInputInfo, 1),
    row(0x13019075, &P::ParseAudioInputInfo, 1), row(0x13019085, &P::ParseAudioInputInfo, 1),
    row(0x1300009D, &P::ParseGenlockInfo, 1),
    row(0x13060000, &P::ParseInputMosaicInfo, 33),
    row(0x13050000, &P::ParseInputQualityInfo, 7), row(0x13050014, &P::ParseInputQualityInfo, 7),
    row(0x13050028, &P::ParseInputQualityInfo, 7), row(0x1305003C, &P::ParseInputQualityInfo, 7),
    row(0x13050050, &P::ParseInputQualityInfo, 7), row(0x13050064, &P::ParseInputQualityInfo, 7),
    row(0x13050078, &P::ParseInputQualityInfo, 7), row(0x1305008C, &P::ParseInputQualityInfo, 7),
    row(0x13000004, &P::ParseDispModeInfo, 1),
    row(0x1300002A, &P::ParseSyncInfo, 2), row(0x1300002A, &P::ParseSyncInfo, 2),
    row(0x13042007, &P::ParseHdmiOutputMode, 1),
    row(0x13411000, &P::ParseOSDInfo, 40),
    row(0x13412000, &P::ParseOSDPictureState, 1), row(0x13412001, &P::ParseOSDPictureState, 1),
    row(0x13412002, &P::ParseOSDPictureState, 1), row(0x13412003, &P::ParseOSDPictureState, 1),
    row(0x13412004, &P::ParseOSDPictureState, 1), row(0x13412005, &P::ParseOSDPictureState, 1),
    row(0x13412006, &P::ParseOSDPictureState, 1), row(0x13412007, &P::ParseOSDPictureState, 1),
    row(0x02000074, &P::ParseLowLatencyInfo, 1),
    row(0x13800000, &P::ParseSelfTestInfo),
    row(0x01000002, &P::FactoryReset, 1),
    row(0x0FF00001, &P::DeviceRename),
    row(0x0200004A, &P::SoftConfigLfg),
    row(0x1300002C, &P::ChangeWorkMode, 1),
    row(0x0200009C, &P::SoftCalibrate, 1),
    row(0x14000000, &P::StartComplate, 1),
    row(0x02002001, &P::Parse_3DState, 1),
    row(0x02002002, &P::Parse_3DDelayTime, 3),
    // Window 0's origin in the video-bypass mode: two signed 32-bit values.
    row(0x020001F0, &P::Prase_VerHerStart_Video, 8),
    row(0x02000039, &P::Prase_3DStatus, 1),
    row(0x02000041, &P::Prase_3DPriorityOffset, 1),
    row(0x02000042, &P::Prase_3DSourceFormat, 1),
    row(0x02000089, &P::Prase_3DRightEyeStart, 2), row(0x0200008B, &P::Prase_3DRightEyeStart, 2),
    row(0x0FF00000, &P::Prase_LoadCabCfgOver, 1),
    row(kTableEnd, nullptr),
};

const Function_Recive3rd_cmd* Proto3rdReceiveParse::table(int& count)
{
    count = static_cast<int>(sizeof m_arrHander / sizeof m_arrHander[0]) - 1;
    return m_arrHander;
}

Proto3rdReceiveParse::Proto3rdReceiveParse(ENUM_ObjectIndex index) : ZorvObject(index, nullptr)
{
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
    for (const Function_Recive3rd_cmd* r = m_arrHander; r->address != kTableEnd; ++r)
        m_mapMenuIndexAndHander[r->address] = r;
}

Proto3rdReceiveParse* Proto3rdReceiveParse::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Proto3rdReceiveParse(ENUM_PROTO3RD_RECEIVE_PARSE);
    }
    return m_pInstance;
}

void Proto3rdReceiveParse::deleteInstance()
{
    std::lock_guard<std::mutex> lock(m_lock);
    delete m_pInstance;
    m_pInstance = nullptr;
    // The table and the objects it needs are taken again by the next instance.
    m_mapMenuIndexAndHander.clear();
    pParaProcess = nullptr;
    pMenu = nullptr;
    pMenuDir = nullptr;
}

bool Proto3rdReceiveParse::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

int Proto3rdReceiveParse::Parse3rdToDisplay(const stMessageHandle* msg)
{
    if (msg == nullptr)
        return kNoParser;
    qDebug().noquote() << QString::asprintf("Proto3rd addr:[%#x], len:[%lu]", msg->address,
                                            static_cast<unsigned long>(msg->length));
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
    if (present < r->minLength) {
        qDebug().noquote() << QString::asprintf("report of %#x too short: %u bytes of %u, dropped", msg->address,
                                                present, r->minLength);
        return kOutOfRange;
    }
    return r->parser(msg);
}

bool Proto3rdReceiveParse::ReportMsgToParaProcess(ENUM_MenuIndex index, QString value)
{
    qDebug() << "ReportMsgToParaProcess" << index << value;
    if (pParaProcess != nullptr) {
        pParaProcess->NoteReportedValue(index, value);
        pParaProcess->SetParaToXml(value, index, ENUM_MODE_DEVICE_REPORT);
    }
    return true;
}

int Proto3rdReceiveParse::BuildMap(ENUM_MenuIndex index, unsigned char code)
{
    MapBuild& b = g_mapBuild;
    if (b.BuildOverFlag)
        return 0;
    qDebug() << "framework/protocol/proto3rdreceiveparse" << __LINE__ << "BuildMap"
             << "MenuIndex" << index << "SourceCode" << code;
    const inputSource source {b.inputSourceNum, code};
    inputSourceCode.insert(b.inputSourceNum, source);
    const bool edid = code == kHdmi1 || code == kHdmi2 || code == kDvi1 || code == kDvi2 || code == kSdi;
    const bool mosaic = code == kHdmi1 || code == kHdmi2 || code == kDvi1 || code == kDvi2 || code == kOptical1
                        || code == kOptical2;
    if (edid)
        EDIDSourceCode.insert(b.EDIDNum++, source);
    if (mosaic)
        MosaicSourceCode.insert(b.MosaicNum++, source);
    ++b.inputSourceNum;
    if (code == kSdi) {
        b.bHaveSDI = true;
        return 0;
    }
    if (code == kEndMark) {
        if (pParaProcess != nullptr)
            pParaProcess->HideSdiMenu(b.bHaveSDI);
        b.BuildOverFlag = true;
    }
    return 0;
}

// A parser without a row in the table: nothing reaches it.
int Proto3rdReceiveParse::ParseOPTPortLinkState(const stMessageHandle*) { return kDone; }

void Proto3rdReceiveParse::ResetMapsForTest()
{
    g_mapBuild = MapBuild {};
    inputSourceCode.clear();
    EDIDSourceCode.clear();
    MosaicSourceCode.clear();
}

} // namespace ZORV
