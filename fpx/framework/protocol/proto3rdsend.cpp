#include "proto3rdsend.h"

#include "communicationclientinterface.h"
#include "menupageaccess.h"
#include "paraprocess.h"
#include "proto3rd.h"
#include "proto3rdpackage.h"
#include "tgprotocolparser3rd.h"

#include <QDebug>

namespace ZORV {

Proto3rdSend* Proto3rdSend::m_pInstance = nullptr;
QMutex Proto3rdSend::m_lock;
CommunicationClientInterface* Proto3rdSend::m_pCommunication = nullptr;
Proto3rd* Proto3rdSend::m_pInter = nullptr;
ParaProcess* Proto3rdSend::m_pParaProcess = nullptr;
QMap<ENUM_MenuIndex, const Function_cmd*> Proto3rdSend::m_mapMenuIndexAndHander;
ENUM_MenuIndex Proto3rdSend::mSendIndexCur = static_cast<ENUM_MenuIndex>(0);
ENUM_MenuIndex Proto3rdSend::mSendIndexLast = static_cast<ENUM_MenuIndex>(0);
bool Proto3rdSend::mSendFlg = false;
PackageRequestWriteData* Proto3rdSend::mSendDate = nullptr;

// Every item that reaches the device over the third protocol, with its handler. Item 2013 stands twice; the map
// keeps the later row.
const Function_cmd Proto3rdSend::m_arrHander[] = {
    {1, &AcceptLightNessChanged},
    {1002, &SolidifyScanner},
    {2000, &BoxRowSValueChanged},
    {2001, &BoxColumnsValueChanged},
    {2002, &ContainerCapacityValueChanged},
    {2003, &ScreenLineValueChanged},
    {2380, &AdvancedTurnOnSwitchValueChanged},
    {2381, &AdvancedTurnOnNetPortValueChanged},
    {2387, &AdvancedTurnOnApply},
    {2013, &ScannerMapping},
    // The eight cabinet files "104.rcfgx" to "111.rcfgx".
    {2004, &LoadBoxCFGFile},
    {2005, &LoadBoxCFGFile},
    {2006, &LoadBoxCFGFile},
    {2007, &LoadBoxCFGFile},
    {2008, &LoadBoxCFGFile},
    {2009, &LoadBoxCFGFile},
    {2010, &LoadBoxCFGFile},
    {2011, &LoadBoxCFGFile},
    // Per input: EDID apply, brightness, contrast, saturation, hue, quality reset, colour range.
    {3021, &EDIDApplyHTML1Submit},
    {3033, &EDIDApplyHTML2Submit},
    {3045, &EDIDApplyDVI1Submit},
    {3057, &EDIDApplyDVI2Submit},
    {3025, &BrightnessHDMI1ValueChanged},
    {3037, &BrightnessHDMI2ValueChanged},
    {3049, &BrightnessDVI1ValueChanged},
    {3061, &BrightnessDVI2ValueChanged},
    {3066, &BrightnessSDIValueChanged},
    {3026, &ContrastValueHDMI1Changed},
    {3038, &ContrastValueHDMI2Changed},
    {3050, &ContrastValueDVI1Changed},
    {3062, &ContrastValueDVI2Changed},
    {3067, &ContrastValueSDIChanged},
    {3027, &SaturationValueHDMI1Changed},
    {3039, &SaturationValueHDMI2Changed},
    {3051, &SaturationValueDVI1Changed},
    {3063, &SaturationValueDVI2Changed},
    {3068, &SaturationValueSDIChanged},
    {3028, &HueValueHDMI1Changed},
    {3040, &HueValueHDMI2Changed},
    {3052, &HueValueDVI1Changed},
    {3064, &HueValueDVI2Changed},
    {3069, &HueValueSDIChanged},
    {3029, &InQualityHDMI1Reset},
    {3041, &InQualityHDMI2Reset},
    {3053, &InQualityDVI1Reset},
    {3065, &InQualityDVI2Reset},
    {3070, &InQualitySDIReset},
    {2302, &ColorRangeHDMI1Changed},
    {2307, &ColorRangeHDMI2Changed},
    {2312, &ColorRangeDVI1Changed},
    {2317, &ColorRangeDVI2Changed},
    {3075, &InputMosaicParaChanged},
    // OSD: switch, choice, horizontal and vertical start, priority.
    {1008, &OSD_SwitchChanged},
    {1009, &OSD_ChoiceChanged},
    {1010, &OSD_HorStartChanged},
    {1011, &OSD_VerStartChanged},
    {1012, &OSD_PriorityChanged},
    // Windows MAIN, PIP1 and PIP2 (items 2100, 2110 and 2120 on): status, source, width, height, x, y, priority,
    // opacity.
    {2100, &ScreenStatusValueMAINChanged},
    {2110, &ScreenStatusValuePIP1Changed},
    {2120, &ScreenStatusValuePIP2Changed},
    {2101, &InputSourceMAINChanged},
    {2111, &InputSourcePIP1Changed},
    {2121, &InputSourcePIP2Changed},
    {2103, &WindowValueMAINChanged},
    {2113, &WindowValuePIP1Changed},
    {2123, &WindowValuePIP2Changed},
    {2104, &WindowValueMAINChanged},
    {2114, &WindowValuePIP1Changed},
    {2124, &WindowValuePIP2Changed},
    {2105, &WindowValueMAINChanged},
    {2115, &WindowValuePIP1Changed},
    {2125, &WindowValuePIP2Changed},
    {2106, &WindowValueMAINChanged},
    {2116, &WindowValuePIP1Changed},
    {2126, &WindowValuePIP2Changed},
    {2107, &PriorityMAINChanged},
    {2117, &PriorityPIP1Changed},
    {2127, &PriorityPIP2Changed},
    {2109, &LayerTransparentMAINChanged},
    {2119, &LayerTransparentPIP1Changed},
    {2129, &LayerTransparentPIP2Changed},
    // Crops of the three windows (items 3000, 3006 and 3012 on): status, width, height, x, y.
    {3000, &ScreenMAINInterceptionSwitchChanged},
    {3006, &ScreenPIP1InterceptionSwitchChanged},
    {3012, &ScreenPIP2InterceptionSwitchChanged},
    {3001, &InterceptionMAINHorWidthValueChanged},
    {3007, &InterceptionPIP1HorWidthValueChanged},
    {3013, &InterceptionPIP2HorWidthValueChanged},
    {3002, &InterceptionMAINVerHeightValueChanged},
    {3008, &InterceptionPIP1VerHeightValueChanged},
    {3014, &InterceptionPIP2VerHeightValueChanged},
    {3003, &InterceptionMAINHorStartPosValueChanged},
    {3009, &InterceptionPIP1HorStartPosValueChanged},
    {3015, &InterceptionPIP2HorStartPosValueChanged},
    {3004, &InterceptionMAINVerStartPosValueChanged},
    {3010, &InterceptionPIP1VerStartPosValueChanged},
    {3016, &InterceptionPIP2VerStartPosValueChanged},
    {2013, &ScannerMapping},
    {2015, &OutRefreshRateChanged},
    // Scenes: save, load, delete, copy.
    {1036, &SceneSaveItem},
    {1037, &SceneLoadItem},
    {1038, &SceneDeleteItem},
    {1039, &SceneCopyItem},
    // Screen mosaic: switch, load area width, height, x, y, reset.
    {1040, &MosaicSwitchChanged},
    {1043, &MosaicScreenChanged},
    {1044, &MosaicScreenChanged},
    {1045, &MosaicScreenChanged},
    {1046, &MosaicScreenChanged},
    {1047, &MosaicResetClick},
    {2389, &ScannerGammaChanged},
    {2391, &ColorTempRChanged},
    {2392, &ColorTempGChanged},
    {2393, &ColorTempBChanged},
    // Display: transition, its duration, normal, freeze, fade to black, its duration.
    {1019, &SwitchEffectValueChanged},
    {1020, &SwitchTimeValueChanged},
    {1021, &ScreenNormalValueChanged},
    {1022, &ScreenFreezeValueChanged},
    {1023, &ScreenFTBValueChanged},
    {1024, &ScreenFTBTimeValueChanged},
    // Test patterns: pure colour, gradient, grid, brightness, spacing, speed.
    {2326, &TestPure},
    {2327, &TestGradient},
    {2328, &TestGrad},
    {2331, &TestBrightnesss},
    {2332, &TestSpace},
    {2333, &TestSpeed},
    {1048, &HotBackupChanged},
    {1054, &HdcpSwitchChanged},
    {1055, &LowLatencyChange},
    {2352, &HdmiOutputMode},
    {2355, &HdmiOutputResChange},
    {2350, &SynchronizationStatusValueChanged},
    {2351, &SynchronizationSourceChoiceValueChanged},
    // Input hot backup: switch, HDMI1, DVI1, MOSAIC(H).
    {2340, &InputSourceHotBackupSwitch},
    {2341, &InputSourceHotBackupHDMI},
    {2342, &InputSourceHotBackupDVI},
    {2343, &InputSourceHotBackupMOSAIC},
    // 3D: status, format, eye priority, right-eye start, signal delay, third-party emitter.
    {2359, &_3DStatusChanged},
    {2360, &_3DSourceFormatChanged},
    {2361, &_3DEyePriorChanged},
    {3077, &_3DRightEyeStartChanged},
    {3078, &_3DSignalDelayTimeChanged},
    {3079, &_3DStartThirdEmitChanged},
    // Audio: output, volume, the source of each input.
    {2356, &AudioSettingSelect},
    {2357, &AudioSettingVolume},
    {3080, &AudioSettingInputsourceHDMI1},
    {3081, &AudioSettingInputsourceHDMI2},
    {3082, &AudioSettingInputsourceDVI1},
    {3083, &AudioSettingInputsourceDVI2},
    {3084, &AudioSettingInputsourceSDI},
    {3085, &AudioSettingInputsourceOPT11},
    {3086, &AudioSettingInputsourceOPT12},
    {3087, &AudioSettingInputsourceMOSAIC},
    // Device functions: OPT2 mode, self test, the three factory resets.
    {1057, &Opt2ModeChange},
    {1059, &SelfTest},
    {1061, &FactoryResetPitchOnSaveIp},
    {1062, &FactoryResetPitchOnSaveDate},
    {1063, &FactoryResetPitchOn},
    {1065, &CommunicationModeValueChanged},
    {2374, &NetworkModelChanged},
    {2378, &NetWorkApply},
    {2379, &ResetNetClick},
    {1068, &PhotoElectricityChange},
    {1069, &SendcardMode},
    {3397, &SendcardModeToSender},
    {3398, &MAINWindowChangedtoSend},
    {3399, &MAINWindowChangedtoSend},
    {kTableEnd, nullptr},
};

Proto3rdSend::Proto3rdSend() : ZorvObject(ENUM_PROTO3RD_SEND, nullptr)
{
    m_pCommunication = dynamic_cast<CommunicationClientInterface*>(GetObjectFromPool(ENUM_COMMUNICATION_QIPC));
    if (m_pCommunication == nullptr)
        qDebug() << "Proto3rdSend getQipc OBJ faild!";
    m_pInter = dynamic_cast<Proto3rd*>(GetObjectFromPool(ENUM_PROTOCOINTERFER_3RD));
    if (m_pInter == nullptr) {
        qDebug() << "Proto3rdSend Proto3rd OBJ faild!";
        qDebug() << "Inter OBJ faild!";
    }
    m_pParaProcess = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
    if (m_pParaProcess == nullptr)
        qDebug() << "ParaProcess OBJ faild!";
    for (const Function_cmd* row = m_arrHander; row->index != kTableEnd; ++row)
        m_mapMenuIndexAndHander.insert(static_cast<ENUM_MenuIndex>(row->index), row);
}

Proto3rdSend* Proto3rdSend::getInstance()
{
    if (m_pInstance == nullptr) {
        QMutexLocker lock(&m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Proto3rdSend();
    }
    return m_pInstance;
}

void Proto3rdSend::deleteInstance()
{
    QMutexLocker lock(&m_lock);
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool Proto3rdSend::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

int Proto3rdSend::HandleMenuValueChanged(ENUM_MenuIndex index, const QString& value)
{
    mSendIndexCur = index;
    const auto row = m_mapMenuIndexAndHander.constFind(index);
    if (row == m_mapMenuIndexAndHander.constEnd()) {
        qDebug() << "No Hander! enMenuIndex:" << index;
        return kNoHandler;
    }
    return (*row)->handler(value);
}

namespace {

// Queues the frame `package` writes on the daemon link.
bool queueFrame(CommunicationClientInterface* link, PackageRequestProto3rd* package)
{
    if (link == nullptr || package == nullptr)
        return false;
    package->ParseSendRequest();
    QByteArray frame = package->getDataProto();
    return link->SendMsg(&frame);
}

// `newer` writes every byte of the register `older` writes: once it has gone out, nothing of `older` is left on
// the device.
bool covers(const PackageRequestWriteData& newer, const PackageRequestWriteData& older)
{
    return newer.registerAddress() == older.registerAddress() && newer.getDeviceType() == older.getDeviceType()
           && newer.getReplyDataLength() == older.getReplyDataLength();
}

} // namespace

int Proto3rdSend::SendMsgFromCommunication(PackageRequestWriteData* package)
{
    if (!queueFrame(m_pCommunication, package)) {
        qDebug() << "CommunicationClientInterface SendMsg fail";
        return kSendFailed;
    }
    return kDone;
}

int Proto3rdSend::SendRequstMsgFromCommunication(PackageRequestReadData3rd* package)
{
    if (!queueFrame(m_pCommunication, package)) {
        qDebug() << "CommunicationClientInterface SendMsg fail";
        return kSendFailed;
    }
    return kDone;
}

int Proto3rdSend::SendNow(PackageRequestWriteData* package)
{
    const int result = SendMsgFromCommunication(package);
    delete package;
    if (result != kDone) {
        qDebug() << "SendMsg Faild!";
        return kSendFailed;
    }
    return kDone;
}

int Proto3rdSend::SendCoalesced(PackageRequestWriteData* package)
{
    // Without the third-protocol object there is no send timer to send a held write: every step goes out at once.
    const bool repeatedStep = g_bRotateFlg && mSendIndexCur == mSendIndexLast && m_pInter != nullptr;
    if (!repeatedStep) {
        // A write still held for the timer is an older value: it goes out before the new one, or not at all when the
        // new one rewrites the same register, so that the device ends with the newest value.
        if (mSendFlg && mSendDate != nullptr && covers(*package, *mSendDate)) {
            mSendFlg = false;
            delete mSendDate;
            mSendDate = nullptr;
        } else if (m_pInter != nullptr) {
            m_pInter->slot_SendData();
        }
        if (SendNow(package) != kDone)
            return kSendFailed;
    } else {
        qDebug().nospace() << "mSendFlg == " << mSendFlg;
        if (!mSendFlg) {
            mSendFlg = true;
            m_pInter->ResetTimer();
        }
        delete mSendDate; // the write it replaces is never sent
        mSendDate = package;
    }
    mSendIndexLast = mSendIndexCur;
    return kDone;
}

int Proto3rdSend::GetNetLinkState(const QString&)
{
    static constexpr uint32_t kLinkRegisters[] = {0x0200001F, 0x0200009F, 0x02000126};
    static const char* const kFailures[] = {"SendMsg Faild1!", "SendMsg Faild2!", "SendMsg Faild3!"};
    for (int i = 0; i < 3; ++i) {
        PackageRequestReadData3rd* package = TGProtocolParser3rd::Get_CommonRead(kLinkRegisters[i], 1);
        const int result = SendRequstMsgFromCommunication(package);
        delete package;
        if (result != kDone) {
            qDebug() << kFailures[i];
            return kRefused;
        }
    }
    return kDone;
}

int Proto3rdSend::GetCabinetValue(const QString&)
{
    qDebug() << "Proto3rdSend::GetCabinetValue";
    PackageRequestReadData3rd* package = TGProtocolParser3rd::Get_CommonRead(0x02100006, 4);
    const int result = SendRequstMsgFromCommunication(package);
    delete package;
    if (result != kDone) {
        qDebug() << "SendMsg Faild!";
        return kRefused;
    }
    return kDone;
}

// The processor's reset sends the load-area and window items it resets; the row itself has no register.
int Proto3rdSend::MosaicResetClick(const QString&) { return kDone; }

} // namespace ZORV
