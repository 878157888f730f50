/*
 * Turns one X-macro list into an enumeration and compile-time tables. Code that needs something
 * per key passes its own three-argument macro to VNTC_CHANGE_KEYS, which expands it once for each
 * row: here for the enumerators, in tprocess.h for the handler declarations, in tprocess_ctl.cpp
 * for the length and handler arrays. Those arrays are indexed by key, so the order of the rows is
 * what holds them together.
 */
#pragma once
// The change keys, one row each in key order: the key, its handler (Tprocess::Sprocess_<handler>Changed) and the
// record its message carries. The key enumeration, the handler declarations, the handler table and the length a
// message must have are all made from these rows, so that a key, its handler and its length cannot drift apart.

#include "changepayloads.h"
#include "flashrecords.h"

#include <cstdint>

// A row's position is its key's number, so a row put in the middle renumbers every key after it.
// The handler column is only ever pasted between "Sprocess_" and "Changed", which is why 3DPara
// can stand there although no identifier may begin with a digit; its key, a name of its own, needs
// the leading underscore. The record column also sets the shortest message accepted: uint16_t
// makes FtbTimeKey need 2 bytes. A new key needs a row in changework.cpp too, and counts as a
// barrier in changesupersede.cpp until it is listed there.
#define VNTC_CHANGE_KEYS(X)                                                                                      \
    X(BasicDataKey, BasicData, NoRecord)                                                                         \
    X(MenuDataKey, MenuData, NoRecord)                                                                           \
    X(SceneParaKey, ScenePara, _SceneOpe_T)                                                                      \
    X(SceneRenameKey, SceneRename, _SceneRename_T)                                                               \
    X(InputSourceKey, InputSource, _input_para_t)                                                                \
    X(InputColorSpaceKey, InputColorSpace, _input_csc_para_t)                                                    \
    X(InputHdcpKey, InputHdcp, _input_hdcp_para_t)                                                               \
    X(InputAudioKey, InputAudio, _input_audio_para_t)                                                            \
    X(InputResParaKey, InputResPara, _input_res_set_t)                                                           \
    X(InputMosaicParaKey, InputMosaicPara, _InputMosaicPara_t)                                                   \
    X(InputBackupParaKey, InputBackupPara, _InputBackupSetPara_t)                                                \
    X(ScreenParaKey, ScreenPara, _ScrPara_T)                                                                     \
    X(OutResParaKey, OutResPara, _OutReSend_T)                                                                   \
    X(GenlockParaKey, GenlockPara, _SyncPara_t)                                                                  \
    X(FtbTimeKey, FtbTime, uint16_t)                                                                             \
    X(ImageQulityParaKey, ImageQulityPara, _ImageQualityData_T)                                                  \
    X(ImageQulityParaAllKey, ImageQulityParaAll, IMQua_T)                                                        \
    X(SourceEffectKey, SourceEffect, _SourceEffect_t)                                                            \
    X(IpParaKey, IpPara, _IpPara_t)                                                                              \
    X(ImageCtrlKey, ImageCtrl, _ImgCtrlPara_t)                                                                   \
    X(TestImageParaKey, TestImagePara, _TestPara_t)                                                              \
    X(SplicingParaKey, SplicingPara, _SplicPara_t)                                                               \
    X(AudioOutputSetKey, AudioOutputSetPara, _AudioOutputSet_t)                                                  \
    X(GriddBypassParaKey, GriddBypassPara, uint8_t)                                                              \
    X(_3DParaKey, 3DPara, _3D_Para_t)                                                                            \
    X(WindowSwitchParaKey, WindowSwitchPara, _WindowSwitchPara_T)                                                \
    X(WindowSourceParaKey, WindowSourcePara, _WindowSourcePara_T)                                                \
    X(WindowPosParaKey, WindowPosPara, _WindowPosPara_T)                                                         \
    X(WindowPriorityKey, WindowPriorityPara, _WindowPriorityPara_T)                                              \
    X(WindowTransparencyKey, WindowTransparencyPara, _WindowTransparencyPara_T)                                  \
    X(WindowCutParaKey, WindowCutPara, _WinCutInputSendPara_T)                                                   \
    X(AllWindowCutParaKey, AllWindowCutPara, WinCutPara_T)                                                       \
    X(WindowAllParaKey, WindowAllPara, WinVal_T)                                                                 \
    X(AllWindowParaKey, AllWindowPara, WinValues_T)                                                              \
    X(SelfTestParaKey, SelfTest, NoRecord)                                                                       \
    X(OSDParaInfoKey, OSDPara, OSDLOGOBKGCtrlBasicPara_T)

namespace ZORV_VNTC {

// No enumerator has an initialiser, so counting starts at 0: BasicDataKey is 0, SceneParaKey 2,
// OutResParaKey 12. TotalKeyNum comes after the last row and so equals the number of rows; it
// sizes the per-key arrays and is the exclusive upper limit of a valid key.
enum _ValueChanged_Table : int32_t {
#define VNTC_KEY_ENUMERATOR(key, handler, record) key,
    VNTC_CHANGE_KEYS(VNTC_KEY_ENUMERATOR)
#undef VNTC_KEY_ENUMERATOR
        TotalKeyNum
};
using enum_Process_Key_Table = _ValueChanged_Table;

static_assert(TotalKeyNum == 36 && WindowSwitchParaKey == 25 && OSDParaInfoKey == 35, "the keys of the wire");

// The bytes a key's handler reads: 0 for NoRecord.
template <class Record>
inline constexpr int ChangeRecordLength = static_cast<int>(sizeof(Record));
// sizeof is at least 1 for any type, so without this specialisation a BasicDataKey message with no
// payload would be dropped as too short.
template <>
inline constexpr int ChangeRecordLength<NoRecord> = 0;

} // namespace ZORV_VNTC
