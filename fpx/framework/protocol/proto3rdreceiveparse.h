#pragma once
// The decoder of the daemon's reports (object 3003, made on first use, not registered): one register address at a
// time, the data of an answer or report becomes menu values, stored in the device-report mode, which refreshes
// the display and sends nothing back. A fixed table names the parser of each register; a report of a register
// the table does not hold, or with fewer data bytes than its parser reads, changes nothing. It also keeps the
// input-source maps, filled once from the sources the daemon reports, that the processor and the sender read.
// Everything here runs in the GUI thread.

#include "proto3rdmessage.h"
#include "zorvobject.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <map>
#include <mutex>

namespace ZORV {

class MainMenuAccess;
class MenuAnalysis;
class ParaProcess;

// One entry of the input-source maps.
struct inputSource {
    unsigned char number = 0;     // the running number of the source in the order reported
    unsigned char SourceCode = 0; // the code the daemon reported: 0x61 and 0x62 HDMI, 0x69 and 0x6A DVI, 0x30
                                  // SDI, 0xE9 and 0xEA the optical inputs, 0xFE the end mark
};

class Proto3rdReceiveParse;

// One row of the receive table.
struct Function_Recive3rd_cmd {
    uint32_t address; // 0xFFFFFFFF ends the table
    int (*parser)(const stMessageHandle* msg);
    uint32_t minLength; // the data bytes the parser reads; a shorter report is refused
};

class Proto3rdReceiveParse : public ZorvObject {
    Q_OBJECT

public:
    static constexpr uint32_t kTableEnd = 0xFFFFFFFF;
    // Parser results.
    static constexpr int kDone = 0;
    static constexpr int kNoParser = 1;
    static constexpr int kOutOfRange = 2;

    static Proto3rdReceiveParse* getInstance();
    static void deleteInstance();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    // Runs the parser of the message's address: its result, 1 when the table has none.
    static int Parse3rdToDisplay(const stMessageHandle* msg);
    // Stores one decoded value in the device-report mode; true.
    static bool ReportMsgToParaProcess(ENUM_MenuIndex index, QString value);
    // Files one reported input source into the maps, until the end mark 0xFE completes them; 0.
    static int BuildMap(ENUM_MenuIndex index, unsigned char code);

    // The rows of the receive table (without its end row), as the constructor enters them.
    static const Function_Recive3rd_cmd* table(int& count);
    // Tests: the maps and their counters empty again, as at start-up.
    static void ResetMapsForTest();

    // One value of a record and the item it goes to.
    struct ItemValue {
        ENUM_MenuIndex index;
        QString value;
    };
    // The items of window `w`'s 48-byte record, in the order they are stored; bytes beyond `record` read as 0.
    // The window reports and the working scene in flash hold the same record. Empty for a window above 2.
    static QVector<ItemValue> LayerItems(uint32_t w, const QByteArray& record);
    // The items of the two genlock bytes (on, reference input), in the order they are stored: the genlock report
    // and the general record in flash (at its field `SyncModeState`) hold the same bytes. Each is stored only when
    // it differs from what the panel holds.
    static QVector<ItemValue> SyncItems(const QByteArray& record);

    // Window, screen and output reports.
    static int ParseLayerInfo(const stMessageHandle* msg);
    static int ParseInterceptReceiveParse(const stMessageHandle* msg);
    static int ParseScreenInfo(const stMessageHandle* msg);
    static int ParseScreenWidth(const stMessageHandle* msg);
    static int OutputResolution(const stMessageHandle* msg);
    static int OutputResolutionBpMode(const stMessageHandle* msg);
    static int MvrResolution(const stMessageHandle* msg);
    static int ParseHdmiOutputMode(const stMessageHandle* msg);
    static int ParseDispModeInfo(const stMessageHandle* msg);
    static int Prase_VerHerStart_Video(const stMessageHandle* msg);
    static int BrightNessPara(const stMessageHandle* msg);
    static int ParseMapping(const stMessageHandle* msg);

    // Input reports.
    static int ParseEDIDSourceCode(const stMessageHandle* msg);
    static int ParseAudioSelect(const stMessageHandle* msg);
    static int ParseAudioSize(const stMessageHandle* msg);
    static int ParseAudioInputInfo(const stMessageHandle* msg);
    static int ParseGenlockInfo(const stMessageHandle* msg);
    static int ParseInputMosaicInfo(const stMessageHandle* msg);
    static int ParseInputQualityInfo(const stMessageHandle* msg);
    static int ParseSyncInfo(const stMessageHandle* msg);

    // Port and network reports.
    static int ParseNetLinkState(const stMessageHandle* msg);
    static int ParseNetBackupState(const stMessageHandle* msg);
    static int ParseNetBackupOnState(const stMessageHandle* msg);
    static int ParseOPT1NetBackupOnState(const stMessageHandle* msg);
    static int ParseOPT2NetBackupOnState(const stMessageHandle* msg);
    static int ParseOPTLinkState(const stMessageHandle* msg);
    static int ParseOPT1PortLinkState(const stMessageHandle* msg);
    static int ParseOPT2PortLinkState(const stMessageHandle* msg);
    static int ParseOPTPortLinkState(const stMessageHandle* msg); // no table row; does nothing
    static int ParsePortACTState(const stMessageHandle* msg);
    static int ParseIPAddress(const stMessageHandle* msg);
    static int ParseIPMode(const stMessageHandle* msg);

    // Device state, OSD, 3D and self-test reports.
    static int ParseOSDInfo(const stMessageHandle* msg);
    static int ParseOSDPictureState(const stMessageHandle* msg);
    static int ParseLowLatencyInfo(const stMessageHandle* msg);
    static int ParseSelfTestInfo(const stMessageHandle* msg);
    static int FactoryReset(const stMessageHandle* msg);
    static int DeviceRename(const stMessageHandle* msg);
    static int SoftConfigLfg(const stMessageHandle* msg);
    static int ChangeWorkMode(const stMessageHandle* msg);
    static int SoftCalibrate(const stMessageHandle* msg);
    static int StartComplate(const stMessageHandle* msg);
    static int Parse_3DState(const stMessageHandle* msg);
    static int Parse_3DDelayTime(const stMessageHandle* msg);
    static int Prase_3DStatus(const stMessageHandle* msg);
    static int Prase_3DPriorityOffset(const stMessageHandle* msg);
    static int Prase_3DSourceFormat(const stMessageHandle* msg);
    static int Prase_3DRightEyeStart(const stMessageHandle* msg);
    static int Prase_LoadCabCfgOver(const stMessageHandle* msg);

    static Proto3rdReceiveParse* m_pInstance;
    static std::mutex m_lock;
    static ParaProcess* pParaProcess;
    static MenuAnalysis* pMenu;
    static MainMenuAccess* pMenuDir; // the main menu page (object 5), through its access interface
    static std::map<unsigned, const Function_Recive3rd_cmd*> m_mapMenuIndexAndHander;

    // Menu option to the reported source, in the order the daemon reported its sources.
    static QMap<unsigned char, inputSource> inputSourceCode;
    static QMap<unsigned char, inputSource> EDIDSourceCode;   // the sources with an EDID (HDMI, DVI, SDI)
    static QMap<unsigned char, inputSource> MosaicSourceCode; // the sources the input mosaic can take

private:
    explicit Proto3rdReceiveParse(ENUM_ObjectIndex index);

    static const Function_Recive3rd_cmd m_arrHander[];
};

} // namespace ZORV
