/*
 * Defines the static state that Proto3rdSend's methods share, and its constructor, which registers
 * object index 3002 with the ZorvObject base. The pointers start null, the send flag false and
 * both menu indexes 0. Being static, this state exists before any object does and is common to all
 * callers.
 */
#include "proto3rdsend.h"

#include "pending.h"

namespace ZORV {

Proto3rdSend* Proto3rdSend::m_pInstance = nullptr;
QMutex Proto3rdSend::m_lock;
CommunicationClientInterface* Proto3rdSend::m_pCommunication = nullptr;
Proto3rd* Proto3rdSend::m_pInter = nullptr;
// The window and network handlers read stored items or open message boxes through this pointer,
// and test it for null first because it starts out unset.
ParaProcess* Proto3rdSend::m_pParaProcess = nullptr;
ENUM_MenuIndex Proto3rdSend::mSendIndexCur = static_cast<ENUM_MenuIndex>(0);
ENUM_MenuIndex Proto3rdSend::mSendIndexLast = static_cast<ENUM_MenuIndex>(0);
bool Proto3rdSend::mSendFlg = false;
PackageRequestWriteData* Proto3rdSend::mSendDate = nullptr;

Proto3rdSend::Proto3rdSend() : ZorvObject(static_cast<ENUM_ObjectIndex>(3002), nullptr) {}

Proto3rdSend* Proto3rdSend::getInstance()
{
    FPX_NOT_BUILT("Proto3rdSend::getInstance");
    return nullptr;
}

void Proto3rdSend::deleteInstance() { FPX_NOT_BUILT("Proto3rdSend::deleteInstance"); }

bool Proto3rdSend::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

int Proto3rdSend::HandleMenuValueChanged(ENUM_MenuIndex, const QString&)
{
    FPX_NOT_BUILT("Proto3rdSend::HandleMenuValueChanged");
    return kNoHandler;
}

int Proto3rdSend::SendMsgFromCommunication(PackageRequestWriteData*)
{
    FPX_NOT_BUILT("Proto3rdSend::SendMsgFromCommunication");
    return kSendFailed;
}

int Proto3rdSend::SendRequstMsgFromCommunication(PackageRequestReadData3rd*)
{
    FPX_NOT_BUILT("Proto3rdSend::SendRequstMsgFromCommunication");
    return kSendFailed;
}

} // namespace ZORV
