#pragma once
// The 36 change handlers, one per change key. Each applies one queued parameter change to the data model.

#include "ipcheader.h"

#include <mutex>

namespace ZORV_VNTC {

#define VNTC_CHANGE_HANDLERS(X)                                                                                  \
    X(BasicData)                                                                                                 \
    X(MenuData)                                                                                                  \
    X(ScenePara)                                                                                                 \
    X(SceneRename)                                                                                               \
    X(InputSource)                                                                                               \
    X(InputColorSpace)                                                                                           \
    X(InputHdcp)                                                                                                 \
    X(InputAudio)                                                                                                \
    X(InputResPara)                                                                                              \
    X(InputMosaicPara)                                                                                           \
    X(InputBackupPara)                                                                                           \
    X(ScreenPara)                                                                                                \
    X(OutResPara)                                                                                                \
    X(GenlockPara)                                                                                               \
    X(FtbTime)                                                                                                   \
    X(ImageQulityPara)                                                                                           \
    X(ImageQulityParaAll)                                                                                        \
    X(SourceEffect)                                                                                              \
    X(IpPara)                                                                                                    \
    X(ImageCtrl)                                                                                                 \
    X(TestImagePara)                                                                                             \
    X(SplicingPara)                                                                                              \
    X(AudioOutputSetPara)                                                                                        \
    X(GriddBypassPara)                                                                                           \
    X(3DPara)                                                                                                    \
    X(WindowSwitchPara)                                                                                          \
    X(WindowSourcePara)                                                                                          \
    X(WindowPosPara)                                                                                             \
    X(WindowPriorityPara)                                                                                        \
    X(WindowTransparencyPara)                                                                                    \
    X(WindowCutPara)                                                                                             \
    X(AllWindowCutPara)                                                                                          \
    X(WindowAllPara)                                                                                             \
    X(AllWindowPara)                                                                                             \
    X(SelfTest)                                                                                                  \
    X(OSDPara)

class Tprocess {
public:
    static Tprocess* getInstance();
    static void deleteInstance();

#define VNTC_DECLARE_HANDLER(name) static void Sprocess_##name##Changed(ipcHeaderInfo* ipcHeader, int lenth, char* data);
    VNTC_CHANGE_HANDLERS(VNTC_DECLARE_HANDLER)
#undef VNTC_DECLARE_HANDLER

private:
    Tprocess() = default;
    static Tprocess* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
