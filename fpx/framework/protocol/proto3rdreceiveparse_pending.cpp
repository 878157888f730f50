// Parsers of the input, port, network, device-state, OSD, 3D and self-test reports, which the panel does not
// decode yet: each logs and stores nothing.

#include "proto3rdreceiveparse.h"

#include "pending.h"

namespace ZORV {

// The message parameter is unnamed because nothing reads it, so any slot address ends in kDone.
// The signature equals that of the decoding parser in proto3rdreceiveparse_inputs.cpp; a program
// can link only one definition of it, so a parser that is built for real takes the place of its
// stub here.
int Proto3rdReceiveParse::ParseEDIDSourceCode(const stMessageHandle*)
{
    // The name is passed as a literal. A copied or renamed stub needs its text changed too, or the
    // log names the wrong report.
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseEDIDSourceCode");
    // kDone tells the caller that the message is finished with, not that a value was taken from
    // it.
    return kDone;
}

int Proto3rdReceiveParse::ParseAudioSelect(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseAudioSelect");
    return kDone;
}

// Neither this stub nor ParseAudioSize touches the volume item, so it keeps its last value
// whichever report arrives.
int Proto3rdReceiveParse::ParseAudioSize(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseAudioSize");
    return kDone;
}

int Proto3rdReceiveParse::ParseAudioInputInfo(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseAudioInputInfo");
    return kDone;
}

// Accepts every state, including those above 4 that the decoding parser answers with kNoItems.
int Proto3rdReceiveParse::ParseGenlockInfo(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseGenlockInfo");
    return kDone;
}

int Proto3rdReceiveParse::ParseInputMosaicInfo(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseInputMosaicInfo");
    return kDone;
}

// Gives kDone for every input number, also for inputs that have no quality items.
int Proto3rdReceiveParse::ParseInputQualityInfo(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseInputQualityInfo");
    return kDone;
}

int Proto3rdReceiveParse::ParseSyncInfo(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseSyncInfo");
    return kDone;
}

// The port stubs do not look up the register address, so an unknown register is not logged as such
// and no port item changes.
int Proto3rdReceiveParse::ParseNetLinkState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseNetLinkState");
    return kDone;
}

int Proto3rdReceiveParse::ParseNetBackupState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseNetBackupState");
    return kDone;
}

int Proto3rdReceiveParse::ParseNetBackupOnState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseNetBackupOnState");
    return kDone;
}

int Proto3rdReceiveParse::ParseOPT1NetBackupOnState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseOPT1NetBackupOnState");
    return kDone;
}

int Proto3rdReceiveParse::ParseOPT2NetBackupOnState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseOPT2NetBackupOnState");
    return kDone;
}

int Proto3rdReceiveParse::ParseOPTLinkState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseOPTLinkState");
    return kDone;
}

int Proto3rdReceiveParse::ParseOPT1PortLinkState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseOPT1PortLinkState");
    return kDone;
}

int Proto3rdReceiveParse::ParseOPT2PortLinkState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseOPT2PortLinkState");
    return kDone;
}

int Proto3rdReceiveParse::ParsePortACTState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParsePortACTState");
    return kDone;
}

// Address, mask and gateway keep the values the store already holds.
int Proto3rdReceiveParse::ParseIPAddress(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseIPAddress");
    return kDone;
}

int Proto3rdReceiveParse::ParseIPMode(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseIPMode");
    return kDone;
}

// The on-screen display stubs leave the stored state alone, so whatever the panel shows for it
// does not follow these reports.
int Proto3rdReceiveParse::ParseOSDInfo(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseOSDInfo");
    return kDone;
}

int Proto3rdReceiveParse::ParseOSDPictureState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseOSDPictureState");
    return kDone;
}

int Proto3rdReceiveParse::ParseLowLatencyInfo(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseLowLatencyInfo");
    return kDone;
}

int Proto3rdReceiveParse::ParseSelfTestInfo(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ParseSelfTestInfo");
    return kDone;
}

// Resets nothing: the call ends after the log line, and stored settings stay as they are.
int Proto3rdReceiveParse::FactoryReset(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::FactoryReset");
    return kDone;
}

// The reported name is not read, so the panel goes on with the one it has.
int Proto3rdReceiveParse::DeviceRename(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::DeviceRename");
    return kDone;
}

int Proto3rdReceiveParse::SoftConfigLfg(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::SoftConfigLfg");
    return kDone;
}

// No mode changes here; code that needs the new mode cannot rely on kDone from this call.
int Proto3rdReceiveParse::ChangeWorkMode(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::ChangeWorkMode");
    return kDone;
}

int Proto3rdReceiveParse::SoftCalibrate(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::SoftCalibrate");
    return kDone;
}

int Proto3rdReceiveParse::StartComplate(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::StartComplate");
    return kDone;
}

// The 3D parsers use two prefixes, Parse_ and Prase_, so a search for one of them finds only part
// of the group.
int Proto3rdReceiveParse::Parse_3DState(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::Parse_3DState");
    return kDone;
}

int Proto3rdReceiveParse::Parse_3DDelayTime(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::Parse_3DDelayTime");
    return kDone;
}

int Proto3rdReceiveParse::Prase_3DStatus(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::Prase_3DStatus");
    return kDone;
}

int Proto3rdReceiveParse::Prase_3DPriorityOffset(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::Prase_3DPriorityOffset");
    return kDone;
}

int Proto3rdReceiveParse::Prase_3DSourceFormat(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::Prase_3DSourceFormat");
    return kDone;
}

int Proto3rdReceiveParse::Prase_3DRightEyeStart(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::Prase_3DRightEyeStart");
    return kDone;
}

// Nothing is loaded or refreshed when this returns; kDone only closes the message.
int Proto3rdReceiveParse::Prase_LoadCabCfgOver(const stMessageHandle*)
{
    FPX_NOT_BUILT("Proto3rdReceiveParse::Prase_LoadCabCfgOver");
    return kDone;
}

} // namespace ZORV
