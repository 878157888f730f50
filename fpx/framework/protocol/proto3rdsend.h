#pragma once
// The menu-change sender (object 3002, made on first use, not registered): a menu value the user changed becomes
// register writes for the daemon. One static table names the handler of each item that reaches the device; a
// handler builds the register data, takes the write package from the register catalogue and hands its frame to the
// daemon link. While the knob turns, image-quality, window-position and crop writes are coalesced: the first step
// goes out at once, later steps on the same item are held and replace each other, and the third-protocol object's
// send timer sends the newest.
//
// Handler results: 0 done (frames handed on, the package held back, or nothing to send), 1 no handler, 2 value
// refused and nothing sent, 3 a frame refused by the link (or a value text the handler finds invalid). The bodies:
// proto3rdsend.cpp (the table, the dispatch, the send helpers and the coalescing), proto3rdsend_qualitylayers.cpp
// (input image quality and the window layers), proto3rdsend_cards.cpp (receiving cards and links),
// proto3rdsend_display.cpp (display, OSD, test patterns), proto3rdsend_device.cpp (device functions),
// proto3rdsend_gamma.cpp (gamma tables), proto3rdsend_network.cpp, proto3rdsend_windows.cpp (window source, crop,
// input mosaic), proto3rdsend_inputs.cpp (input quality, EDID, audio), proto3rdsend_scenes.cpp (scenes, test
// patterns, the advanced layout, cabinet files).

#include "zorvobject.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>

namespace ZORV {

class CommunicationClientInterface;
class ParaProcess;
class Proto3rd;

} // namespace ZORV

class PackageRequestWriteData;
class PackageRequestReadData3rd;

namespace ZORV {

// Input cards of the per-input handlers.
enum EnInputSourceCardNo : uint8_t {
    CARD_HDMI1 = 0,
    CARD_HDMI2 = 1,
    CARD_DVI1 = 2,
    CARD_DVI2 = 3,
    CARD_SDI = 4,
    CARD_OPT11 = 5,
    CARD_OPT12 = 6,
    CARD_MOSAIC = 7,
};

// Windows (layers) of the output screen.
enum EnWindowIndex : uint8_t {
    WINDOW_MAIN = 0,
    WINDOW_PIP1 = 1,
    WINDOW_PIP2 = 2,
};

// The splicing (mosaic) switch as last sent.
enum MosaicType : int32_t {
    MOSAIC_OPEN = 1,
    MOSAIC_CLOSE = 2,
};

// Low-gray lift of the gamma curve (1 and 2 lift) and the receiving card's gray realisation (3 lifts).
enum LowGrayQueryMode : int32_t {
    LOWGRAY_NONE = 0,
};
enum GrayRealizeType : int32_t {
    GRAYREALIZE_NONE = 0,
};

// The colour of a wide gamma table.
enum SenderGamma : int32_t {
    GAMMA_RED = 0,
    GAMMA_GREEN = 1,
    GAMMA_BLUE = 2,
};

// The last index of the wide gamma table: 1023 or 4095 once the wide path has run.
extern int32_t Mc_MaxX;

// One row of the handler table: the item and the handler that turns its new value into frames.
struct Function_cmd {
    uint32_t index; // an ENUM_MenuIndex; 0xFFFFFFFF ends the table
    int (*handler)(const QString& value);
};

class Proto3rdSend : public ZorvObject {
    Q_OBJECT

public:
    static constexpr uint32_t kTableEnd = 0xFFFFFFFF;
    // Handler results.
    static constexpr int kDone = 0;
    static constexpr int kNoHandler = 1;
    static constexpr int kRefused = 2;
    static constexpr int kSendFailed = 3;
    // The send timer's interval once the sender has held a write back.
    static constexpr int kHoldIntervalMs = 100;

    static Proto3rdSend* getInstance();
    static void deleteInstance();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    // Runs the handler of `index` with `value`: its result, or 1 when the item has none.
    int HandleMenuValueChanged(ENUM_MenuIndex index, const QString& value);

    // Serialises the package and queues its frame on the daemon link: 0, or 3 when the link refuses it. The caller
    // keeps the package (the link copies the bytes).
    static int SendMsgFromCommunication(PackageRequestWriteData* package);
    static int SendRequstMsgFromCommunication(PackageRequestReadData3rd* package);

    // Read requests that nothing sends: the three link states and the cabinet value; 0, or 2 when the link
    // refuses one (the rest are then not sent).
    static int GetNetLinkState(const QString& unused);
    static int GetCabinetValue(const QString& unused);

    // Input image quality: the value of one input card's item; coalesced while the knob turns.
    static int BrightnessValueChanged(unsigned char card, const QString& value);
    static int ContrastValueChanged(unsigned char card, const QString& value);
    static int SaturationValueChanged(unsigned char card, const QString& value);
    static int HueValueChanged(unsigned char card, const QString& value);
    static int ColorRangeChanged(EnInputSourceCardNo card, const QString& value);
    // Window layers: shown or hidden, position and size (coalesced), priority and transparency.
    static int ScreenStatusValueChanged(EnWindowIndex window, const QString& value);
    static int WindowValueChanged(EnWindowIndex window, const QString& value);
    static int PriorityValueChanged(EnWindowIndex window, const QString& value);
    static int LayerTransparentChange(EnWindowIndex window, const QString& value);

    // The handlers of the table's rows, in the table's order.
    static int AcceptLightNessChanged(const QString& value);
    static int SolidifyScanner(const QString& value);
    static int BoxRowSValueChanged(const QString& value);
    static int BoxColumnsValueChanged(const QString& value);
    static int ContainerCapacityValueChanged(const QString& value);
    static int ScreenLineValueChanged(const QString& value);
    static int AdvancedTurnOnSwitchValueChanged(const QString& value);
    static int AdvancedTurnOnNetPortValueChanged(const QString& value);
    static int AdvancedTurnOnApply(const QString& value);
    static int ScannerMapping(const QString& value);
    static int LoadBoxCFGFile(const QString& value);
    static int EDIDApplyHTML1Submit(const QString& value);
    static int EDIDApplyHTML2Submit(const QString& value);
    static int EDIDApplyDVI1Submit(const QString& value);
    static int EDIDApplyDVI2Submit(const QString& value);
    static int BrightnessHDMI1ValueChanged(const QString& value);
    static int BrightnessHDMI2ValueChanged(const QString& value);
    static int BrightnessDVI1ValueChanged(const QString& value);
    static int BrightnessDVI2ValueChanged(const QString& value);
    static int BrightnessSDIValueChanged(const QString& value);
    static int ContrastValueHDMI1Changed(const QString& value);
    static int ContrastValueHDMI2Changed(const QString& value);
    static int ContrastValueDVI1Changed(const QString& value);
    static int ContrastValueDVI2Changed(const QString& value);
    static int ContrastValueSDIChanged(const QString& value);
    static int SaturationValueHDMI1Changed(const QString& value);
    static int SaturationValueHDMI2Changed(const QString& value);
    static int SaturationValueDVI1Changed(const QString& value);
    static int SaturationValueDVI2Changed(const QString& value);
    static int SaturationValueSDIChanged(const QString& value);
    static int HueValueHDMI1Changed(const QString& value);
    static int HueValueHDMI2Changed(const QString& value);
    static int HueValueDVI1Changed(const QString& value);
    static int HueValueDVI2Changed(const QString& value);
    static int HueValueSDIChanged(const QString& value);
    static int InQualityHDMI1Reset(const QString& value);
    static int InQualityHDMI2Reset(const QString& value);
    static int InQualityDVI1Reset(const QString& value);
    static int InQualityDVI2Reset(const QString& value);
    static int InQualitySDIReset(const QString& value);
    static int ColorRangeHDMI1Changed(const QString& value);
    static int ColorRangeHDMI2Changed(const QString& value);
    static int ColorRangeDVI1Changed(const QString& value);
    static int ColorRangeDVI2Changed(const QString& value);
    static int InputMosaicParaChanged(const QString& value);
    static int OSD_SwitchChanged(const QString& value);
    static int OSD_ChoiceChanged(const QString& value);
    static int OSD_HorStartChanged(const QString& value);
    static int OSD_VerStartChanged(const QString& value);
    static int OSD_PriorityChanged(const QString& value);
    static int ScreenStatusValueMAINChanged(const QString& value);
    static int ScreenStatusValuePIP1Changed(const QString& value);
    static int ScreenStatusValuePIP2Changed(const QString& value);
    static int InputSourceMAINChanged(const QString& value);
    static int InputSourcePIP1Changed(const QString& value);
    static int InputSourcePIP2Changed(const QString& value);
    static int WindowValueMAINChanged(const QString& value);
    static int WindowValuePIP1Changed(const QString& value);
    static int WindowValuePIP2Changed(const QString& value);
    static int PriorityMAINChanged(const QString& value);
    static int PriorityPIP1Changed(const QString& value);
    static int PriorityPIP2Changed(const QString& value);
    static int LayerTransparentMAINChanged(const QString& value);
    static int LayerTransparentPIP1Changed(const QString& value);
    static int LayerTransparentPIP2Changed(const QString& value);
    static int ScreenMAINInterceptionSwitchChanged(const QString& value);
    static int ScreenPIP1InterceptionSwitchChanged(const QString& value);
    static int ScreenPIP2InterceptionSwitchChanged(const QString& value);
    static int InterceptionMAINHorWidthValueChanged(const QString& value);
    static int InterceptionPIP1HorWidthValueChanged(const QString& value);
    static int InterceptionPIP2HorWidthValueChanged(const QString& value);
    static int InterceptionMAINVerHeightValueChanged(const QString& value);
    static int InterceptionPIP1VerHeightValueChanged(const QString& value);
    static int InterceptionPIP2VerHeightValueChanged(const QString& value);
    static int InterceptionMAINHorStartPosValueChanged(const QString& value);
    static int InterceptionPIP1HorStartPosValueChanged(const QString& value);
    static int InterceptionPIP2HorStartPosValueChanged(const QString& value);
    static int InterceptionMAINVerStartPosValueChanged(const QString& value);
    static int InterceptionPIP1VerStartPosValueChanged(const QString& value);
    static int InterceptionPIP2VerStartPosValueChanged(const QString& value);
    static int OutRefreshRateChanged(const QString& value);
    static int SceneSaveItem(const QString& value);
    static int SceneLoadItem(const QString& value);
    static int SceneDeleteItem(const QString& value);
    static int SceneCopyItem(const QString& value);
    static int MosaicSwitchChanged(const QString& value);
    static int MosaicScreenChanged(const QString& value);
    static int MosaicResetClick(const QString& value); // nothing to send
    static int ScannerGammaChanged(const QString& value);
    static int ColorTempRChanged(const QString& value);
    static int ColorTempGChanged(const QString& value);
    static int ColorTempBChanged(const QString& value);
    static int SwitchEffectValueChanged(const QString& value);
    static int SwitchTimeValueChanged(const QString& value);
    static int ScreenNormalValueChanged(const QString& value);
    static int ScreenFreezeValueChanged(const QString& value);
    static int ScreenFTBValueChanged(const QString& value);
    static int ScreenFTBTimeValueChanged(const QString& value);
    static int TestPure(const QString& value);
    static int TestGradient(const QString& value);
    static int TestGrad(const QString& value);
    static int TestBrightnesss(const QString& value);
    static int TestSpace(const QString& value);
    static int TestSpeed(const QString& value);
    static int HotBackupChanged(const QString& value);
    static int HdcpSwitchChanged(const QString& value);
    static int LowLatencyChange(const QString& value);
    static int HdmiOutputMode(const QString& value);
    static int HdmiOutputResChange(const QString& value);
    static int SynchronizationStatusValueChanged(const QString& value);
    static int SynchronizationSourceChoiceValueChanged(const QString& value);
    static int InputSourceHotBackupSwitch(const QString& value);
    static int InputSourceHotBackupHDMI(const QString& value);
    static int InputSourceHotBackupDVI(const QString& value);
    static int InputSourceHotBackupMOSAIC(const QString& value);
    static int _3DStatusChanged(const QString& value);
    static int _3DSourceFormatChanged(const QString& value);
    static int _3DEyePriorChanged(const QString& value);
    static int _3DRightEyeStartChanged(const QString& value);
    static int _3DSignalDelayTimeChanged(const QString& value);
    static int _3DStartThirdEmitChanged(const QString& value);
    static int AudioSettingSelect(const QString& value);
    static int AudioSettingVolume(const QString& value);
    static int AudioSettingInputsourceHDMI1(const QString& value);
    static int AudioSettingInputsourceHDMI2(const QString& value);
    static int AudioSettingInputsourceDVI1(const QString& value);
    static int AudioSettingInputsourceDVI2(const QString& value);
    static int AudioSettingInputsourceSDI(const QString& value);
    static int AudioSettingInputsourceOPT11(const QString& value);
    static int AudioSettingInputsourceOPT12(const QString& value);
    static int AudioSettingInputsourceMOSAIC(const QString& value);
    static int Opt2ModeChange(const QString& value);
    static int SelfTest(const QString& value);
    static int FactoryResetPitchOnSaveIp(const QString& value);
    static int FactoryResetPitchOnSaveDate(const QString& value);
    static int FactoryResetPitchOn(const QString& value);
    static int CommunicationModeValueChanged(const QString& value);
    static int NetworkModelChanged(const QString& value);
    static int NetWorkApply(const QString& value);
    static int ResetNetClick(const QString& value);
    static int PhotoElectricityChange(const QString& value);
    static int SendcardMode(const QString& value);
    static int SendcardModeToSender(const QString& value);
    static int MAINWindowChangedtoSend(const QString& value);

    // Cards and links: the routing number of a route icon's path (or a plain number).
    static unsigned char RouteOfIcon(const QString& value);

    // The test pattern of item 2326 (pure colour), 2327 (gradient) or 2328 (grid) in colour `value`.
    static int SendTestData(const QString& value, ENUM_MenuIndex index);
    // One sending port of the advanced layout: its position record and its route.
    static int ChangeAdvancedPostion(const QString& rows, const QString& columns, const QString& hOffset,
                                     const QString& vOffset, unsigned char port, bool flag);
    static int AdvancedTurnOnTraceValueChanged(const QString& routeIcon, unsigned char port);
    // Loads scene `scene`; the result is only logged.
    int PresetLoad(unsigned char scene);
    static void SetOpenMosaicFlag(MosaicType flag);
    static MosaicType GetOpenMosaicFlag();
    // The load area, one field a write; nothing on the panel sends these.
    static int LoadAreaWidthChanged(const QString& value);
    static int LoadAreaHeightChanged(const QString& value);
    static int LoadAreaInitialXChanged(const QString& value);
    static int LoadAreaInitialYChanged(const QString& value);
    // The factory item file over the backup item file; false when it could not be copied.
    static bool CopyConfigFile();

    // Windows: the source of a window and its crop. An empty text takes the item's current value.
    static int InputSourceValueChanged(EnWindowIndex window, const QString& value);
    static int InterceptionValueChanged(EnWindowIndex window, const QString& switchText, const QString& width,
                                        const QString& height, const QString& x, const QString& y, QString tag);

    // Inputs: the option number of a source code in the input-source map (255 when it is not there), the quality
    // reset, the EDID resolution and the audio source of one input.
    static unsigned char GetKeyByValue(unsigned char sourceCode);
    static int InQualityReset(EnInputSourceCardNo card, const QString& value);
    static int EDIDApplySubmit(EnInputSourceCardNo card, const QString& value);
    static int AudioSettingInputsource(const QString& value, unsigned char card);

    // Network: the address record of the three dotted texts, the configuration store's defaults, and the check
    // of a setting (true: not usable).
    static int SetNetWorkInfo(const QString& ip, const QString& mask, const QString& gateway, bool apply);
    static QString GetEnvVariable(const QString& name);
    static bool IsInvalidNetSetting(const QString& ip, const QString& mask, const QString& gateway);

    // Receiving-card gamma: the 256-entry table of the card's chip, the curve behind it, its bytes, and the wide
    // tables of a sending card with a deeper table.
    static int* getGammaTable(int& count, unsigned short gamma10);
    static int getUniversalGammaTable(int*& table, int count, unsigned short gamma10);
    static int* CountGammaCurve(int* count, double gamma, int grayDepth, double ratio, bool smoothHead,
                                bool blendLowGray, LowGrayQueryMode mode, GrayRealizeType realize, int limit);
    static int* CountGammaCurve(int* count, double gamma, int grayDepth, double ratio, bool smoothHead,
                                bool blendLowGray, int limit);
    static int GetGammaBaseParameters(int grayDepth, LowGrayQueryMode mode, GrayRealizeType realize);
    static void GetGammaTable(int* table, int count, QByteArray* out);
    static int SendGammaTable(QByteArray table);
    static void sendGammaTableToSender(int gamma10);
    static int write10bitGammaTable(SenderGamma colour);
    static int write12bitGammaTable(SenderGamma colour);
    static int* GetGammaValue(int start, int end, int low, int high, double gamma);
    static int* GetGammaValue(int start, int low, double gamma, unsigned char form, int* count);
    static bool ArrayCopy(QByteArray src, int srcStart, QByteArray* dst, int dstStart, int length);
    static void get2053GammaTable(int* table, unsigned short gamma10);
    static void get2055GammaTable(int* table, unsigned short gamma10);

    static int32_t m_chipType;      // 81 and 107 have tables of their own
    static int32_t m_sendCardBit;   // the sending card's table depth: 10 or 12 add the wide table
    static uint8_t m_HDEnableType;  // the wide table's form: 'Z' 10-bit, 'x' 12-bit
    static uint8_t m_grayDepth;     // the receiving card's gray depth in bits
    static LowGrayQueryMode m_lowGrayQuery;
    static GrayRealizeType m_grayRealize;
    static QByteArray m_curData;    // the last wide table built
    static const QString m_write10bitRedGammaTableData;
    static const QString m_write10bitGreenGammaTableData;
    static const QString m_write10bitBlueGammaTableData;
    static const QString m_write12bitRedGammaTableData;
    static const QString m_write12bitGreenGammaTableData;
    static const QString m_write12bitBlueGammaTableData;
    static MosaicType m_enFlag;     // the splicing switch as last sent: 1 on, 2 off

    static Proto3rdSend* m_pInstance;
    static QMutex m_lock;
    static CommunicationClientInterface* m_pCommunication;
    static Proto3rd* m_pInter;
    static ParaProcess* m_pParaProcess;
    static const Function_cmd m_arrHander[];
    static QMap<ENUM_MenuIndex, const Function_cmd*> m_mapMenuIndexAndHander;
    static ENUM_MenuIndex mSendIndexCur;
    static ENUM_MenuIndex mSendIndexLast;
    static bool mSendFlg;                       // a held-back package waits for the send timer
    static PackageRequestWriteData* mSendDate; // the held-back package, owned

    // Sends `package` at once, or while a knob step repeats the item last coalesced, holds it for the send
    // timer; takes the package over. A write held before an immediate send goes out first, or is dropped when
    // `package` rewrites its register. 0, or 3 when the link refused an immediate send.
    static int SendCoalesced(PackageRequestWriteData* package);
    // Sends `package` at once and deletes it: 0, or 3 with "SendMsg Faild!".
    static int SendNow(PackageRequestWriteData* package);

private:
    Proto3rdSend();
};

} // namespace ZORV
