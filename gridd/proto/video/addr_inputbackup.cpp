/*
 * Answers reads of the input-backup record from Data_Global and turns writes into a queued
 * settings change. A write is laid over a copy of the record, then the source codes of its three
 * pairs are replaced by those InputSource reports now, and only the settings part is queued. A
 * sender can thus switch a pair's backup off, but cannot choose which source backs up which.
 */
#include "addr_inputbackup.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "inputSource.h"
#include "singleton.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kBackupBase = 0x13120000;
constexpr uint32_t kRecordSize = sizeof(_InputBackupPara_t);
constexpr uint8_t kNoBackup = 0xFF;

// Only the failure text differs; the other trace settings keep the defaults of LeafLines.
constexpr LeafLines kBackupLines = [] {
    LeafLines l;
    l.failed = "inputback paras failed";
    return l;
}();

// The source code of a group; a group without a source gets none, which also leaves a backup pair disabled.
uint8_t codeOfGroup(int32_t group)
{
    const source_t* s = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(group));
    return s != nullptr ? static_cast<uint8_t>(s->src_code) : kNoBackup;
}

void refreshPair(BackupIputPara_t& pair, int32_t mainGroup, int32_t backupGroup)
{
    pair.InputPara.InputCode = codeOfGroup(mainGroup);
    // The main code is always replaced, the backup code only if it is not 0xFF. A written 0xFF
    // therefore survives as "no backup", while any other value, say 0x01, merely asks for the
    // backup and becomes the current code of backupGroup.
    if (pair.BackupPara.InputCode != kNoBackup)
        pair.BackupPara.InputCode = codeOfGroup(backupGroup);
}

} // namespace

VNTC_SINGLETON(Addr_Inputbackup)

Addr_Inputbackup::Addr_Inputbackup()
{
    NameRow(cmd_tblOffset[0], 0, "inputs backup enable", PROTO_RW);
    BuildRegisterIndex(cmd_tblOffset, kRows, m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Inputbackup::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return RunLeaf(this, msg); }

JSHL_Type_e Addr_Inputbackup::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_Inputbackup::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Inputbackup_Paras(msg), kBackupLines);
}

JSHL_Type_e Addr_Inputbackup::Inputbackup_Paras(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t offset = frame.m_uiRegisterUnitAddress - kBackupBase;
    const uint32_t length = frame.m_usValidDataLength;
    // The record ends at byte 52: nothing beyond it is read or written.
    if (!WithinRecord(offset, length, kRecordSize)) {
        VNTC_LOG(kTraceError, "access beyond the input-backup record, offset = " << offset << " length = " << length);
        return JSHL_invalidTypeErr;
    }
    const _InputBackupPara_t& stored = Data_Global::getInstance()->InputBackup;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        AppendRecordBytes(msg, stored, offset, length);
        return JSHL_OK;
    }
    if (frame.m_ucCode != JSHL_PROTOWRITE) {
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    // The length field and the bytes received are separate, so the data must be at least as long
    // as declared before it is copied.
    if (frame.m_data.size() < length)
        return JSHL_invalidTypeErr;
    // The overlay has to come before the refresh: refreshPair decides by the backup code just
    // written, or by the stored one where the write did not reach it.
    _InputBackupPara_t record = stored;
    LayOver(record, offset, frame);
    // The pairs' groups are fixed: A with B, C with D, the mosaic with itself; their codes are the sources' own.
    BackupIputPara_t* pairs = record.SetPara.InputBackupPara;
    const int32_t mosaic = InputSource::getInstance()->InputMosaicGroup;
    refreshPair(pairs[0], EN_INPUT_A, EN_INPUT_B);
    refreshPair(pairs[1], EN_INPUT_C, EN_INPUT_D);
    refreshPair(pairs[2], mosaic, mosaic);
    // Bytes written outside SetPara change only the local copy and are dropped, yet such a write
    // still queues the settings with refreshed codes.
    QueueChange(msg, InputBackupParaKey, record.SetPara);
    return JSHL_OK;
}

JSHL_Type_e Ssh_cmdInputbackup(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Inputbackup::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printInputbackup(KRX_proto3rd* frame) { return Addr_Inputbackup::getInstance()->Ssh_print(frame); }

} // namespace ZORV_VNTC
