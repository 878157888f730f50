/*
 * Routes a changed menu value to its handler through a map built once from a static table, and
 * carries the handler's package to the daemon link. HandleMenuValueChanged records the item and
 * calls the handler; the handler passes a heap-allocated write to SendNow or SendCoalesced, which
 * take it over and end in queueFrame. The record of the current and last coalesced item, together
 * with one held write, decides whether a knob step leaves at once or waits for the third-protocol
 * object's timer. All this state is static, so the handlers need no instance, but the constructor
 * must have run first to fill the map and the link pointer.
 */
#include "proto3rdsend.h"

#include "communicationclientinterface.h"
#include "menuconfig_names.h"
#include "menupageaccess.h"
#include "panelregisters.h"
#include "paraprocess.h"
#include "proto3rd.h"
#include "proto3rdpackage.h"
#include "tgprotocolparser3rd.h"

#include <QDebug>

namespace ZORV {

Proto3rdSend* Proto3rdSend::m_pInstance = nullptr;
// Taken while the instance is made or deleted; the send state below is not covered by it.
QMutex Proto3rdSend::m_lock;
// This pointer and the two after it are borrowed from the object pool: the constructor fills them,
// nothing here deletes them, and each stays null when the pool has no matching object.
CommunicationClientInterface* Proto3rdSend::m_pCommunication = nullptr;
Proto3rd* Proto3rdSend::m_pInter = nullptr;
ParaProcess* Proto3rdSend::m_pParaProcess = nullptr;
// The values point into m_arrHander, which lives as long as the program, so the map owns nothing
// and entries stay valid after the instance is deleted.
QMap<ENUM_MenuIndex, const Function_cmd*> Proto3rdSend::m_mapMenuIndexAndHander;
// The item being handled now. A handler receives only the value text, so this is how SendCoalesced
// learns which item the package belongs to.
ENUM_MenuIndex Proto3rdSend::mSendIndexCur = static_cast<ENUM_MenuIndex>(0);
// The item of the last write that went through SendCoalesced successfully. Items whose handlers
// send by another way leave it unchanged.
ENUM_MenuIndex Proto3rdSend::mSendIndexLast = static_cast<ENUM_MenuIndex>(0);
// Goes with mSendDate: SendCoalesced sets the flag when it starts to hold a write, and clears both
// together when it drops one.
bool Proto3rdSend::mSendFlg = false;
PackageRequestWriteData* Proto3rdSend::mSendDate = nullptr;

// Every item that reaches the device over the third protocol, with its handler. Item 2013 stands twice; the map
// keeps the later row.
const Function_cmd Proto3rdSend::m_arrHander[] = {
    {items::kScreenBrightness, &AcceptLightNessChanged},
    {items::kSaveToReceivingCards, &SolidifyScanner},
    {items::kCabinetRows, &BoxRowSValueChanged},
    {items::kCabinetColumns, &BoxColumnsValueChanged},
    {items::kCabinetsPerPort, &ContainerCapacityValueChanged},
    {items::kWiring, &ScreenLineValueChanged},
    {items::kAdvancedStatus, &AdvancedTurnOnSwitchValueChanged},
    {items::kAdvancedPort, &AdvancedTurnOnNetPortValueChanged},
    {items::kAdvancedApply, &AdvancedTurnOnApply},
    {items::kMapping, &ScannerMapping},
    // The eight cabinet files "104.rcfgx" to "111.rcfgx".
    {items::kCabinetFile1, &LoadBoxCFGFile},
    {itemRows::kCabinetFiles[1].item, &LoadBoxCFGFile},
    {itemRows::kCabinetFiles[2].item, &LoadBoxCFGFile},
    {itemRows::kCabinetFiles[3].item, &LoadBoxCFGFile},
    {itemRows::kCabinetFiles[4].item, &LoadBoxCFGFile},
    {itemRows::kCabinetFiles[5].item, &LoadBoxCFGFile},
    {itemRows::kCabinetFiles[6].item, &LoadBoxCFGFile},
    {itemRows::kCabinetFiles[7].item, &LoadBoxCFGFile},
    // Per input: EDID apply, brightness, contrast, saturation, hue, quality reset, colour range.
    {items::kHdmi1EdidApply, &EDIDApplyHTML1Submit},
    {itemRows::kEdidApply[1].item, &EDIDApplyHTML2Submit},
    {itemRows::kEdidApply[2].item, &EDIDApplyDVI1Submit},
    {itemRows::kEdidApply[3].item, &EDIDApplyDVI2Submit},
    {items::kHdmi1Brightness, &BrightnessHDMI1ValueChanged},
    {items::kHdmi2Brightness, &BrightnessHDMI2ValueChanged},
    {items::kDvi1Brightness, &BrightnessDVI1ValueChanged},
    {items::kDvi2Brightness, &BrightnessDVI2ValueChanged},
    {items::kSdiBrightness, &BrightnessSDIValueChanged},
    {itemRows::kHdmi1Quality[1].item, &ContrastValueHDMI1Changed},
    {itemRows::kHdmi2Quality[1].item, &ContrastValueHDMI2Changed},
    {itemRows::kDvi1Quality[1].item, &ContrastValueDVI1Changed},
    {itemRows::kDvi2Quality[1].item, &ContrastValueDVI2Changed},
    {itemRows::kSdiQuality[1].item, &ContrastValueSDIChanged},
    {itemRows::kHdmi1Quality[2].item, &SaturationValueHDMI1Changed},
    {itemRows::kHdmi2Quality[2].item, &SaturationValueHDMI2Changed},
    {itemRows::kDvi1Quality[2].item, &SaturationValueDVI1Changed},
    {itemRows::kDvi2Quality[2].item, &SaturationValueDVI2Changed},
    {itemRows::kSdiQuality[2].item, &SaturationValueSDIChanged},
    {itemRows::kHdmi1Quality[3].item, &HueValueHDMI1Changed},
    {itemRows::kHdmi2Quality[3].item, &HueValueHDMI2Changed},
    {itemRows::kDvi1Quality[3].item, &HueValueDVI1Changed},
    {itemRows::kDvi2Quality[3].item, &HueValueDVI2Changed},
    {itemRows::kSdiQuality[3].item, &HueValueSDIChanged},
    {itemRows::kHdmi1Quality[4].item, &InQualityHDMI1Reset},
    {itemRows::kHdmi2Quality[4].item, &InQualityHDMI2Reset},
    {itemRows::kDvi1Quality[4].item, &InQualityDVI1Reset},
    {itemRows::kDvi2Quality[4].item, &InQualityDVI2Reset},
    {itemRows::kSdiQuality[4].item, &InQualitySDIReset},
    {items::kHdmi1ColorRange, &ColorRangeHDMI1Changed},
    {items::kHdmi2ColorRange, &ColorRangeHDMI2Changed},
    {items::kDvi1ColorRange, &ColorRangeDVI1Changed},
    {items::kDvi2ColorRange, &ColorRangeDVI2Changed},
    {items::kInputMosaicApply, &InputMosaicParaChanged},
    // OSD: switch, choice, horizontal and vertical start, priority.
    {items::kOsdSwitch, &OSD_SwitchChanged},
    {items::kOsdChoice, &OSD_ChoiceChanged},
    {items::kOsdHorStart, &OSD_HorStartChanged},
    {items::kOsdVerStart, &OSD_VerStartChanged},
    {items::kOsdPriority, &OSD_PriorityChanged},
    // Windows MAIN, PIP1 and PIP2 (items 2100, 2110 and 2120 on): status, source, width, height, x, y, priority,
    // opacity.
    {items::kMainLayerStatus, &ScreenStatusValueMAINChanged},
    {itemRows::kLayerStatus[1].item, &ScreenStatusValuePIP1Changed},
    {itemRows::kLayerStatus[2].item, &ScreenStatusValuePIP2Changed},
    {items::kMainLayerSource, &InputSourceMAINChanged},
    {itemRows::kLayerSource[1].item, &InputSourcePIP1Changed},
    {itemRows::kLayerSource[2].item, &InputSourcePIP2Changed},
    {items::kMainLayerWidth, &WindowValueMAINChanged},
    {itemRows::kLayerWidth[1].item, &WindowValuePIP1Changed},
    {itemRows::kLayerWidth[2].item, &WindowValuePIP2Changed},
    {items::kMainLayerHeight, &WindowValueMAINChanged},
    {itemRows::kLayerHeight[1].item, &WindowValuePIP1Changed},
    {itemRows::kLayerHeight[2].item, &WindowValuePIP2Changed},
    {items::kMainLayerX, &WindowValueMAINChanged},
    {itemRows::kLayerX[1].item, &WindowValuePIP1Changed},
    {itemRows::kLayerX[2].item, &WindowValuePIP2Changed},
    {items::kMainLayerY, &WindowValueMAINChanged},
    {itemRows::kLayerY[1].item, &WindowValuePIP1Changed},
    {itemRows::kLayerY[2].item, &WindowValuePIP2Changed},
    {items::kMainLayerPriority, &PriorityMAINChanged},
    {itemRows::kLayerPriority[1].item, &PriorityPIP1Changed},
    {itemRows::kLayerPriority[2].item, &PriorityPIP2Changed},
    {items::kMainLayerOpacity, &LayerTransparentMAINChanged},
    {itemRows::kLayerOpacity[1].item, &LayerTransparentPIP1Changed},
    {itemRows::kLayerOpacity[2].item, &LayerTransparentPIP2Changed},
    // Crops of the three windows (items 3000, 3006 and 3012 on): status, width, height, x, y.
    {items::kMainCropStatus, &ScreenMAINInterceptionSwitchChanged},
    {itemRows::kCropStatus[1].item, &ScreenPIP1InterceptionSwitchChanged},
    {itemRows::kCropStatus[2].item, &ScreenPIP2InterceptionSwitchChanged},
    {items::kMainCropWidth, &InterceptionMAINHorWidthValueChanged},
    {itemRows::kCropWidth[1].item, &InterceptionPIP1HorWidthValueChanged},
    {itemRows::kCropWidth[2].item, &InterceptionPIP2HorWidthValueChanged},
    {items::kMainCropHeight, &InterceptionMAINVerHeightValueChanged},
    {itemRows::kCropHeight[1].item, &InterceptionPIP1VerHeightValueChanged},
    {itemRows::kCropHeight[2].item, &InterceptionPIP2VerHeightValueChanged},
    {items::kMainCropX, &InterceptionMAINHorStartPosValueChanged},
    {itemRows::kCropX[1].item, &InterceptionPIP1HorStartPosValueChanged},
    {itemRows::kCropX[2].item, &InterceptionPIP2HorStartPosValueChanged},
    {items::kMainCropY, &InterceptionMAINVerStartPosValueChanged},
    {itemRows::kCropY[1].item, &InterceptionPIP1VerStartPosValueChanged},
    {itemRows::kCropY[2].item, &InterceptionPIP2VerStartPosValueChanged},
    {items::kMapping, &ScannerMapping},
    {items::kOutputFrameRateOption, &OutRefreshRateChanged},
    // Scenes: save, load, delete, copy.
    {items::kPresetSave, &SceneSaveItem},
    {items::kPresetLoad, &SceneLoadItem},
    {items::kPresetClear, &SceneDeleteItem},
    {items::kPresetCopy, &SceneCopyItem},
    // Screen mosaic: switch, load area width, height, x, y, reset.
    {items::kMosaicStatus, &MosaicSwitchChanged},
    {items::kLoadAreaWidth, &MosaicScreenChanged},
    {items::kLoadAreaHeight, &MosaicScreenChanged},
    {items::kLoadAreaX, &MosaicScreenChanged},
    {items::kLoadAreaY, &MosaicScreenChanged},
    {items::kMosaicReset, &MosaicResetClick},
    {items::kGamma, &ScannerGammaChanged},
    {items::kGainR, &ColorTempRChanged},
    {itemRows::kGains[1].item, &ColorTempGChanged},
    {itemRows::kGains[2].item, &ColorTempBChanged},
    // Display: transition, its duration, normal, freeze, fade to black, its duration.
    {items::kTransition, &SwitchEffectValueChanged},
    {items::kTransitionDuration, &SwitchTimeValueChanged},
    {items::kNormal, &ScreenNormalValueChanged},
    {items::kFreeze, &ScreenFreezeValueChanged},
    {items::kFadeToBlack, &ScreenFTBValueChanged},
    {items::kFadeToBlackDuration, &ScreenFTBTimeValueChanged},
    // Test patterns: pure colour, gradient, grid, brightness, spacing, speed.
    {items::kPureColor, &TestPure},
    {itemRows::kPatterns[1].item, &TestGradient},
    {items::kGrid, &TestGrad},
    {items::kPatternBrightness, &TestBrightnesss},
    {items::kPatternSpacing, &TestSpace},
    {items::kPatternSpeed, &TestSpeed},
    {items::kDeviceBackup, &HotBackupChanged},
    {items::kHdcp, &HdcpSwitchChanged},
    {items::kLowLatency, &LowLatencyChange},
    {items::kHdmiMode, &HdmiOutputMode},
    {items::kHdmiApply, &HdmiOutputResChange},
    {items::kSyncStatus, &SynchronizationStatusValueChanged},
    {items::kSyncSource, &SynchronizationSourceChoiceValueChanged},
    // Input hot backup: switch, HDMI1, DVI1, MOSAIC(H).
    {items::kInputBackupStatus, &InputSourceHotBackupSwitch},
    {itemRows::kInputBackups[1].item, &InputSourceHotBackupHDMI},
    {itemRows::kInputBackups[2].item, &InputSourceHotBackupDVI},
    {items::kMosaicBackup, &InputSourceHotBackupMOSAIC},
    // 3D: status, format, eye priority, right-eye start, signal delay, third-party emitter.
    {items::k3DStatus, &_3DStatusChanged},
    {items::k3DFormat, &_3DSourceFormatChanged},
    {items::k3DEyePriority, &_3DEyePriorChanged},
    {items::kRightEyeStart, &_3DRightEyeStartChanged},
    {items::kSignalDelayTime, &_3DSignalDelayTimeChanged},
    {items::kThirdPartyEmitter, &_3DStartThirdEmitChanged},
    // Audio: output, volume, the source of each input.
    {items::kAudioOutput, &AudioSettingSelect},
    {items::kAudioVolume, &AudioSettingVolume},
    {items::kHdmi1Audio, &AudioSettingInputsourceHDMI1},
    {items::kHdmi2Audio, &AudioSettingInputsourceHDMI2},
    {items::kDvi1Audio, &AudioSettingInputsourceDVI1},
    {items::kDvi2Audio, &AudioSettingInputsourceDVI2},
    {items::kSdiAudio, &AudioSettingInputsourceSDI},
    {items::kOpt1Audio, &AudioSettingInputsourceOPT11},
    {items::kOpt2Audio, &AudioSettingInputsourceOPT12},
    {items::kMosaicAudio, &AudioSettingInputsourceMOSAIC},
    // Device functions: OPT2 mode, self test, the three factory resets.
    {items::kOpt2Mode, &Opt2ModeChange},
    {items::kSelfTest, &SelfTest},
    {items::kSaveIp, &FactoryResetPitchOnSaveIp},
    {items::kSaveUserData, &FactoryResetPitchOnSaveDate},
    {items::kResetAll, &FactoryResetPitchOn},
    {items::kCommunicationMode, &CommunicationModeValueChanged},
    {items::kNetMode, &NetworkModelChanged},
    {items::kNetApply, &NetWorkApply},
    {itemRows::kNetAddressRows[4].item, &ResetNetClick},
    {items::kFiberConverter, &PhotoElectricityChange},
    {items::kSendingCard, &SendcardMode},
    {items::kSendingCardModeKey, &SendcardModeToSender},
    {items::kMainStartToSender, &MAINWindowChangedtoSend},
    {items::kMainStartToSenderAgain, &MAINWindowChangedtoSend},
    {kTableEnd, nullptr},
};

// Looks up its partners once, so they must be in the pool before the first getInstance. A missing
// one is only logged and the object is still built: dispatch then works, but without the link each
// send returns kSendFailed. The constructor runs with m_lock held, so nothing called from here may
// call getInstance, which would wait on the same mutex.
Proto3rdSend::Proto3rdSend() : ZorvObject(ENUM_PROTO3RD_SEND, nullptr)
{
    m_pCommunication = dynamic_cast<CommunicationClientInterface*>(GetObjectFromPool(ENUM_COMMUNICATION_QIPC));
    // The cast gives null both for an absent object and for one of another type, so the message
    // covers either case.
    if (m_pCommunication == nullptr)
        qDebug() << "Proto3rdSend getQipc OBJ faild!";
    m_pInter = dynamic_cast<Proto3rd*>(GetObjectFromPool(ENUM_PROTOCOINTERFER_3RD));
    // Null here is tolerated: SendCoalesced tests the pointer and then sends each step directly
    // instead of holding it.
    if (m_pInter == nullptr) {
        qDebug() << "Proto3rdSend Proto3rd OBJ faild!";
        qDebug() << "Inter OBJ faild!";
    }
    m_pParaProcess = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
    if (m_pParaProcess == nullptr)
        qDebug() << "ParaProcess OBJ faild!";
    // The table carries no count; the row with index kTableEnd stops the loop and is not inserted,
    // so its null handler can never be called. A new row must stand before it.
    for (const Function_cmd* row = m_arrHander; row->index != kTableEnd; ++row)
        m_mapMenuIndexAndHander.insert(static_cast<ENUM_MenuIndex>(row->index), row);
}

// The lock is taken only while no instance exists; later calls return the pointer after one
// comparison.
Proto3rdSend* Proto3rdSend::getInstance()
{
    if (m_pInstance == nullptr) {
        QMutexLocker lock(&m_lock);
        // Tested again under the lock, because another thread may have created the object between
        // the first test and the lock. Without it, two waiting threads would each build one and
        // the first would be lost.
        if (m_pInstance == nullptr)
            m_pInstance = new Proto3rdSend();
    }
    return m_pInstance;
}

// Pointers obtained earlier from getInstance dangle after this. The static members, including a
// held write and the last item, keep their values, and the next getInstance builds a new object.
void Proto3rdSend::deleteInstance()
{
    QMutexLocker lock(&m_lock);
    delete m_pInstance;
    // Cleared so that getInstance sees there is no object and a second delete does nothing.
    m_pInstance = nullptr;
}

// Ignores the peer and the parameters and reports success, since the partners were already fetched
// in the constructor.
bool Proto3rdSend::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

int Proto3rdSend::HandleMenuValueChanged(ENUM_MenuIndex index, const QString& value)
{
    // Set before the handler runs, because SendCoalesced reads it during that call. It is set even
    // for an item without a handler, which does no harm to coalescing as mSendIndexLast stays as
    // it was.
    mSendIndexCur = index;
    const auto row = m_mapMenuIndexAndHander.constFind(index);
    // constFind leaves the map unchanged, whereas operator[] would insert a null row for an
    // unknown item.
    if (row == m_mapMenuIndexAndHander.constEnd()) {
        qDebug() << "No Hander! enMenuIndex:" << index;
        return kNoHandler;
    }
    // The handler is not null here, since the one row with a null handler is the end marker and
    // never enters the map. Its result is passed on unchanged.
    return (*row)->handler(value);
}

namespace {

// Queues the frame `package` writes on the daemon link.
bool queueFrame(CommunicationClientInterface* link, PackageRequestProto3rd* package)
{
    // Covers a link missing from the pool as well as a null package, so the send functions report
    // both as a failed send instead of dereferencing null.
    if (link == nullptr || package == nullptr)
        return false;
    package->ParseSendRequest();
    // Taken after ParseSendRequest, which writes the frame; before that call the bytes would not
    // be those of this request. The local array may end with this function because the link copies
    // it.
    QByteArray frame = package->getDataProto();
    return link->SendMsg(&frame);
}

// `newer` writes every byte of the register `older` writes: once it has gone out, nothing of `older` is left on
// the device.
bool covers(const PackageRequestWriteData& newer, const PackageRequestWriteData& older)
{
    // All three must be equal, so a write of 2 bytes does not cover a held one of 4 bytes at the
    // same address: the held write is then sent first, and its other 2 bytes still reach the
    // device. A longer new write is not counted as covering either, which costs one extra frame
    // but loses nothing.
    return newer.registerAddress() == older.registerAddress() && newer.getDeviceType() == older.getDeviceType()
           && newer.getReplyDataLength() == older.getReplyDataLength();
}

} // namespace

// A null package gives kSendFailed, as does a missing link. kDone means that the link accepted the
// frame, not that the device has answered.
int Proto3rdSend::SendMsgFromCommunication(PackageRequestWriteData* package)
{
    if (!queueFrame(m_pCommunication, package)) {
        qDebug() << "CommunicationClientInterface SendMsg fail";
        return kSendFailed;
    }
    return kDone;
}

// The read counterpart for PackageRequestReadData3rd. The answer does not come back through this
// call; the result tells only whether the request was accepted.
int Proto3rdSend::SendRequstMsgFromCommunication(PackageRequestReadData3rd* package)
{
    if (!queueFrame(m_pCommunication, package)) {
        qDebug() << "CommunicationClientInterface SendMsg fail";
        return kSendFailed;
    }
    return kDone;
}

// Takes ownership in every case, so the caller must not touch or delete the package afterwards,
// even when kSendFailed is returned.
int Proto3rdSend::SendNow(PackageRequestWriteData* package)
{
    const int result = SendMsgFromCommunication(package);
    // Deleted before the result is tested, so both returns free it. A null package is harmless
    // here: the send has failed and delete ignores null.
    delete package;
    if (result != kDone) {
        qDebug() << "SendMsg Faild!";
        return kSendFailed;
    }
    return kDone;
}

// With the knob turning on one item through 50, 51, 52 and 53, the value 50 goes out at once
// because the item is new, 51 is held and starts the timer, 52 replaces 51 and 53 replaces 52.
// When the timer fires, only 53 is sent. The package must not be null while a write is held, since
// covers dereferences it.
int Proto3rdSend::SendCoalesced(PackageRequestWriteData* package)
{
    // Without the third-protocol object there is no send timer to send a held write: every step goes out at once.
    const bool repeatedStep = g_bRotateFlg && mSendIndexCur == mSendIndexLast && m_pInter != nullptr;
    // Taken when the knob is not turning, when the item differs from the last coalesced one, or
    // when there is no timer to rely on.
    if (!repeatedStep) {
        // A write still held for the timer is an older value: it goes out before the new one, or not at all when the
        // new one rewrites the same register, so that the device ends with the newest value.
        if (mSendFlg && mSendDate != nullptr && covers(*package, *mSendDate)) {
            // The flag is cleared along with the pointer, so that the next held step starts the
            // timer again; a flag left set would make that step skip ResetTimer.
            mSendFlg = false;
            delete mSendDate;
            mSendDate = nullptr;
        } else if (m_pInter != nullptr) {
            // Runs the timer's own send early. If a brightness write is held and the user moves on
            // to contrast, the registers differ, so brightness leaves first and contrast follows
            // in the order the user made the changes.
            m_pInter->slot_SendData();
        }
        // Returns before mSendIndexLast is updated. After a refused first step on a new item, the
        // next step still counts as new and is sent at once rather than held.
        if (SendNow(package) != kDone)
            return kSendFailed;
    } else {
        qDebug().nospace() << "mSendFlg == " << mSendFlg;
        // Only the first held step restarts the timer. Restarting it on each step would postpone
        // the send for as long as steps came faster than the interval, and the device would not
        // follow the knob until it stopped.
        if (!mSendFlg) {
            mSendFlg = true;
            // m_pInter needs no test here, because repeatedStep is true only when it is not null.
            m_pInter->ResetTimer();
        }
        delete mSendDate; // the write it replaces is never sent
        // Ownership moves to mSendDate until the write is sent, dropped or replaced. The
        // replacement is not checked with covers, so it relies on successive steps of one item
        // writing the same register.
        mSendDate = package;
    }
    // Reached after a successful immediate send and after a hold. If item A is coalesced, item B
    // is then sent by SendNow directly and the knob returns to A, this still names A, so that step
    // is held.
    mSendIndexLast = mSendIndexCur;
    return kDone;
}

// Sends three separate reads and stops at the first one the link refuses. If the second fails, the
// first is already on its way, the third is never built, and the caller gets kRefused rather than
// the kSendFailed of the helper.
int Proto3rdSend::GetNetLinkState(const QString&)
{
    // One text for each read, so the log shows which of the three failed: i = 1 prints "SendMsg
    // Faild2!".
    static const char* const kFailures[] = {"SendMsg Faild1!", "SendMsg Faild2!", "SendMsg Faild3!"};
    for (int i = 0; i < 3; ++i) {
        PackageRequestReadData3rd* package = TGProtocolParser3rd::Get_CommonRead(panelreg::kNetLinkState[i], 1);
        const int result = SendRequstMsgFromCommunication(package);
        // Unlike SendNow, the read helper leaves the package with its caller, so it is freed here,
        // before the test that may return early.
        delete package;
        if (result != kDone) {
            qDebug() << kFailures[i];
            return kRefused;
        }
    }
    return kDone;
}

// One read starting at kCabinetWidth. As in GetNetLinkState, the package is freed here and a
// refused frame is reported as kRefused; kDone means only that the request was accepted.
int Proto3rdSend::GetCabinetValue(const QString&)
{
    qDebug() << "Proto3rdSend::GetCabinetValue";
    PackageRequestReadData3rd* package = TGProtocolParser3rd::Get_CommonRead(panelreg::kCabinetWidth, 4);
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
