#pragma once
// The parameter processor (object 3011): the door every value change passes through. It corrects an entered
// value against its limits (CalParaLimit), stores it and runs the item's side effect (SetParaToXml), reads any
// item's value (GetParaFromIndex), keeps the device's reported values in memory (process data, items 3235 to
// 3420), reads the parameter area that gridd keeps in flash, and makes the message boxes of the items. The
// row-facing operations are virtual so that tests put a processor of their own in its place.
//
// One class, its families of operations in files of their own: paraprocess.cpp (object, process data, dialogs,
// flash blocks), paraprocess_dispatch.cpp (SetParaToXml and its table of bodies), paraprocess_rules.cpp
// (bandwidth, frame-rate and port-state rules), paraprocess_limits.cpp (CalParaLimit), paraprocess_sources.cpp
// (layer sources, names, device name, address), paraprocess_layers.cpp (layer switch, source, scaling, priority
// and layout templates), paraprocess_crop.cpp (window crop), paraprocess_reports.cpp (the device's reports of
// resolutions, input slots, ports, sync and readiness), paraprocess_display.cpp (display modes),
// paraprocess_presets.cpp, paraprocess_mosaic.cpp (mosaic screen), paraprocess_settings.cpp (brightness, quick
// configuration, device settings), paraprocess_sync.cpp (synchronisation, HDMI output), paraprocess_modes.cpp and
// paraprocess_sendingcard.cpp (working modes), paraprocess_language.cpp, paraprocess_testpattern.cpp (colour
// range, test patterns), paraprocess_inputbackup.cpp (input hot backup, Fn key), paraprocess_audio3d.cpp,
// paraprocess_emitter.cpp (3D emitter), paraprocess_edid.cpp, paraprocess_imagequality.cpp,
// paraprocess_inputmosaic.cpp, paraprocess_network.cpp, paraprocess_screenconfig.cpp (by cabinets, port by port),
// paraprocess_colour.cpp (LED screen colour), paraprocess_resets.cpp (factory resets, clear-all, logo);
// paraprocess_steps.h holds the row steps the bodies share.

#include "factoryitems.h"
#include "flashlayout.h"
#include "flashrecords.h"
#include "homewindowaccess.h"
#include "factoryitems.h"
#include "menuconfig_names.h"
#include "zorvobject.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <cstdint>

class dialog_msgBox;
class QTranslator;

namespace ZORV {

class MenuAnalysis;

class ParaProcess : public ZorvObject {
    Q_OBJECT

public:
    explicit ParaProcess(ENUM_ObjectIndex index);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    // Start-up: Initialize, InitReadParaFrom20M, (menus built), InitializeMainWindow, InitdefaultValue.
    virtual bool Initialize();
    // Copies the nine blocks of the flash parameter area into the members below.
    virtual void InitReadParaFrom20M();
    virtual void InitializeMainWindow();
    virtual void InitdefaultValue();
    void InsertObject(ENUM_ObjectIndex index, ZorvObject* object);

    // The item-store record of an item up to 3234 into `record` (left as it is otherwise); always true.
    virtual bool GetInfoFromIndex(ENUM_MenuIndex index, ST_ItemInfo& record);
    // The current value of any item as text: process data from memory, the rest from the item store.
    virtual QString GetParaFromIndex(ENUM_MenuIndex index);
    // Stores the value and runs the item's side effect (mode 2: stores only).
    virtual void SetParaToXml(QString value, ENUM_MenuIndex index, ENUM_MODE_SET_XML mode);
    // The entered value brought within the limits that depend on other items; never refuses.
    virtual QString CalParaLimit(QString value, ENUM_MenuIndex index);
    // A new, not yet shown message box for `key`, or null when the dialog table shows none.
    virtual dialog_msgBox* CreateDialog(ENUM_MenuIndex key, const QString& text);
    // Stores a process-data item (3235 to 3396); other indexes are ignored. Returns 0.
    virtual int SaveProcessData(QString value, ENUM_MenuIndex index);

    // Bandwidth, frame-rate and port-state rules. Sizes are 32-bit so that products of cabinet counts and sizes
    // reach the test whole; the pixel rate is counted in 64 bits.
    static bool VideoBandwidthConstrain(uint32_t width, uint32_t height, uint16_t rate, uint32_t limit,
                                        uint8_t blanking);
    static uint16_t FrameRateAdj(uint16_t rate);
    // Frame rate in hundredths of a hertz of a frame period in microseconds; 0 for a period of 0.
    static uint16_t FrameRateOfPeriod(uint32_t periodUs);
    uint16_t OutputFrameAdj(uint16_t candidate, uint16_t current);
    unsigned char GetLowLayerNum();
    bool GetPortLinkStatus();
    bool GetAdvCfgPortAdjust(unsigned char port);
    bool GetAdvCfgAdjust(unsigned char port, unsigned char field, unsigned short value);
    static unsigned char FindKeyByValue(unsigned char code);
    void UpdatePortState(unsigned char port);
    void UpdataOPT1PortState(unsigned char port);
    void UpdataOPT2PortState(unsigned char port);
    void UpdateOPT2PortBackUPState(unsigned char port);
    int UpdateOPTLinkState(unsigned char optical);
    void UpdateOPT1_PortLinkState();
    void UpdateOPT2_PortLinkState();
    void HdcpPoweronHandle();

    // Layer sources, input names, device name and address.
    bool SetLayerSrc_Res(int layer);
    void ChangeLayerSrc();
    void SyncInit();
    void HideSdiMenu(bool have);
    void UpdataDevRename();
    void UpdateIp();
    void QuickLoadScene(unsigned char preset);
    QString GetInputNameByIndex(QString slot);
    QString GetSourceNameByCode(unsigned char code);

    // Loads the translation file and, when it loads, installs it in place of the one installed before, so that
    // the panel holds one translator; false (the old one kept) when it cannot be loaded or installed.
    bool InstallTranslation(const QString& path);

    // Start-up decoding and device states. InitParaFrom20M: false when there is no item store.
    bool InitParaFrom20M();
    // From a PC lock to the flash read at its end: the values the daemon's reports replace are kept. The daemon
    // stores a record in flash only after it has reported it (after its settling waits), so the read that ends
    // a lock may find there a record older than its report; a value a report replaced is not taken back from
    // flash, what flash holds beyond it is. The read ends the watch.
    virtual void WatchReportedValues();
    // A report of `value` for `index` is about to be stored.
    void NoteReportedValue(ENUM_MenuIndex index, const QString& value);
    virtual void DeviceStartComplateHandle();
    void DhcpInit();
    void UpdataDispMode(unsigned char mode);
    // A display mode the daemon holds (3 normal to 6 test pattern), applied when the panel holds another one: as
    // the daemon reports it, and as its flash record gives it at start-up.
    void FollowDispMode(unsigned char mode);

    // The general record as it is before the first flash load.
    static GeneralVal_T GeneralDefaults();

    // Runs the message box of `key` modally and deletes it: its answer, or -1 when no box was shown.
    int RunDialog(ENUM_MenuIndex key, const QString& text = QString());

    // The maker of the message boxes (installed by the screens, or by a test); null: no dialog is shown.
    static void SetDialogRunner(DialogRunner* runner);
    static DialogRunner* dialogRunner();

    static bool init_20m_flg; // the first home-screen initialisation has run
    static bool bHaveSDI;     // the device reported an SDI input
    static int m_CopySceneNum;
    static bool m_ResetFlg; // a factory reset or clear-all has run: the next ones of this run do nothing

    // The home windows found at Initialize (null when absent).
    MainWindowAccess* m_pMainWindow = nullptr;
    MainWindow2Access* m_pMainWindow2 = nullptr;
    MainWindowFiberAccess* m_pMainWindowFiber = nullptr;

    // The nine flash blocks, as the last load left them.
    GeneralVal_T m_stGeneralVal;
    _3D_Para_t m_st3DPara;
    uint8_t m_ucPvwOutputChangeFlg = 0;
    _LoadScene_T m_stLoadScene;
    OutResPara_T m_stOutResPara;
    _InputBackupPara_t m_stInputBackupPara;
    InputSetPara_T m_stInputSetPara;
    ScreenPara_T m_stScreenPara;
    std::array<uint8_t, zorv::kFlashSceneSlotLength> m_aucWorkScene {};

    // Records of the working scene taken out of it by the start-up decoding.
    WinValues_T m_stWindowPara;
    IMQua_T m_stImageQualityPara;
    WinCutPara_T m_stWindowCutPara;
    _InputMosaicPara_t m_stInputMosaicPara;
    SceneInputResPara_t m_stInputResPara;
    std::array<uint8_t, zorv::kStoredSceneCount> m_aucSceneState {}; // per preset: it has a name of its own

    bool m_bGriddReady = false;
    bool m_bPlinthdReady = true;

    // Port backup states behind the optical outputs, one byte per net port.
    std::array<uint8_t, 10> m_aucOpt1BackupState {};
    std::array<uint8_t, 10> m_aucOpt2BackupState {};

    QMap<QString, QString> m_mapInputName;           // input-slot number as text to its short name
    QMap<unsigned char, QString> m_mapSourceTypeName; // source-type code to its display name

    // One run of a value-change body.
    struct BodyCall {
        QString value;
        ENUM_MenuIndex index;
        ENUM_MODE_SET_XML mode;
        QString previous;       // the item's value before the store
        MenuAnalysis* store;
        ENUM_ObjectIndex row;   // the row object of a plain body; ENUM_OBJECT_NONE for the others
    };
    using Body = void (ParaProcess::*)(BodyCall& call);

    // One row of the dispatch table: the indexes first, first + step, ... last, each its own body unless
    // `shared`; a plain body's row object for index first + k * step is rowFirst + k * rowStep.
    struct BodyRow {
        int first;
        int last;
        int step;
        bool shared;
        Body body;
        const char* name;
        int rowFirst;
        int rowStep;
    };
    static const BodyRow* bodyTable(int& count);

signals:
    void signal_sync_state(qint8 state, QString text);
    void signal_sync_state(qint32 state);
    void signal_window_state(qint32 window, qint32 state);
    void signal_factory_reset();
    void signal_soft_calibrate(quint8 state);
    void signal_createdialog();
    void signal_popup_window(quint32 dialog);
    void signal_return_main(bool taken);
    void signal_Update_LedState();
    void signal_Layer_state(qint32 layer, qint32 state);
    void signal_SetRes_state(qint32 layer, QString text);
    void signal_Source_Stable();
    // A port-test cell decided by a device report (production test).
    void signal_update_menuitem(en_inout_test_index index, en_item_state state);

private:
    MenuAnalysis* store() const;
    uint32_t item(int index);      // an item's value as a base-10 number (0 when it is none)
    uint16_t item16(int index) { return static_cast<uint16_t>(item(index)); }
    // A value of input slot k's report, named by slot 0's item (items::kSlotSourceCode to kSlotColourSpace);
    // empty for a slot beyond the nine.
    QString slotValue(int slot, ENUM_MenuIndex slot0Item);
    // A rate in hundredths of a hertz as the panel writes it: "60", "59.94".
    static QString rateText(uint16_t rate);
    // A kept process-data field as stored, also those GetParaFromIndex does not return; 0 for none.
    uint32_t processValue(int index) const;
    // Start-up: the ten presets from their scene slots; rate (hundredths of a hertz) and state of a reported source.
    void decodePresets(MenuAnalysis* menu);
    uint16_t sourceRate(unsigned char k);
    uint8_t sourceState(unsigned char k);
    bool opticalInputState();
    void refreshRow(ItemRow shown, const ST_ItemInfo& record);

    // Process data: one field per kept item, masked to its width.
    std::array<uint16_t, 3420 - 3235 + 1> m_processData {};
    QTranslator* m_pTranslator = nullptr; // the installed translation, a child of this object

    // What the report bodies keep from one report to the next.
    std::array<uint8_t, 9> m_aucLastInputStable {}; // each input slot's timing state at its last period report
    std::array<uint8_t, 10> m_aucPortBackupOnOld {};
    std::array<uint8_t, 2> m_aucPortOptLinkOld {};

    // The watch of the reports during a PC lock: by item, the values its reports replaced, the latest last.
    bool olderThanItsReport(int index, const QString& stored);
    bool m_watchReports = false;
    QHash<int, QStringList> m_replacedByReports;

    // The steps of the layer, crop and report bodies, each family in its own file.
    struct LayerSteps;
    struct CropSteps;
    struct ReportSteps;

    // The store of the change and the body of its item (SetParaToXml without the take-back of a refused value).
    void runBody(BodyCall& call);
    // The shared endings of the bodies.
    static void standardForwarding(const BodyCall& call, ENUM_ObjectIndex row);
    static void protocolForwarding(const BodyCall& call, ENUM_ObjectIndex row);

    // The bodies: a plain body forwards its value through its row; each family body serves the items of one
    // family of settings and reports.
    void PlainBody(BodyCall& call);
    void BrightnessQuickConfigBody(BodyCall& call);
    void LayoutTemplateBody(BodyCall& call);
    void DisplayModeBody(BodyCall& call);
    void PresetBody(BodyCall& call);
    void MosaicScreenBody(BodyCall& call);
    void DeviceSettingBody(BodyCall& call);
    void FactoryResetBody(BodyCall& call);
    void WorkingModeBody(BodyCall& call);
    void LanguageBody(BodyCall& call);
    void CabinetScreenBody(BodyCall& call);
    void LayerEnableBody(BodyCall& call);
    void LayerScalingBody(BodyCall& call);
    void LayerPriorityBody(BodyCall& call);
    void TestPatternBody(BodyCall& call);
    void HotBackupFnBody(BodyCall& call);
    void SyncHdmiBody(BodyCall& call);
    void Audio3DBody(BodyCall& call);
    void NetworkBody(BodyCall& call);
    void AdvancedScreenBody(BodyCall& call);
    void LedColourBody(BodyCall& call);
    void WindowCropBody(BodyCall& call);
    void EdidBody(BodyCall& call);
    void ImageQualityBody(BodyCall& call);
    void InputMosaicBody(BodyCall& call);
    void Emitter3DBody(BodyCall& call);
    void HiddenMenuBody(BodyCall& call);
    void PortWiringBody(BodyCall& call);
    void OutputResolutionReportBody(BodyCall& call);
    void InputSlotReportBody(BodyCall& call);
    void PortReportBody(BodyCall& call);
    void DeviceReportBody(BodyCall& call);
    void applyHdmiOutput(BodyCall& call); // the HDMI output's Apply (paraprocess_sync.cpp)

    // Value limits, each rule its own operation (paraprocess_limits.cpp).
    QString cropLimit(ENUM_MenuIndex index, uint32_t value);
    QString cabinetLimit(ENUM_MenuIndex index, uint32_t value);
    QString portOneCabinetLimit(uint32_t value);
    void outputFrameRateOptions();
    QString advancedPortLimit(ENUM_MenuIndex index, uint32_t value);
    QString customResolutionLimit(ENUM_MenuIndex index, const QString& value);
    QString mosaicLimit(ENUM_MenuIndex index, uint32_t value);
    uint16_t frameRateWith3D(uint16_t rate);
};

} // namespace ZORV
