// Change handlers of the scenes (load, save, clear, copy, rename), of the menu and basic data, of the self-test
// request and of the OSD, logo and background record. Scene numbers arrive in messages: slots 0 to 9 are the stored
// scenes, 10 the working scene, and a number past them is refused so that no flash beyond the slots is touched.

#include "addr_selfchecking.h"
#include "data_common.h"
#include "driverutil.h"
#include "handlerutil.h"
#include "registermap.h"
#include "tprocess.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

constexpr uint8_t kAllStoredScenes = 0xFE;
// GetDevData takes no length: the buffer is as large as the register read's, which holds the whole text.
constexpr size_t kSelfTestBuffer = 4096;

bool sceneInRange(unsigned scene, unsigned count, const char* what)
{
    if (scene < count)
        return true;
    VNTC_LOG(kTraceError, what << ": scene number out of range, ignored, scene = " << scene);
    return false;
}

std::vector<uint8_t> readSlot(uint8_t scene)
{
    std::vector<uint8_t> slot(kFlashSceneSlotLength, 0);
    DriverUtil::getInstance()->ReadBytesFromFlash(kFlashParamAreaNumber, flashSceneSlot(scene),
                                                  kFlashSceneSlotLength, slot.data());
    return slot;
}

void writeSlot(uint8_t scene, const std::vector<uint8_t>& slot)
{
    DriverUtil::getInstance()->WriteDataToFlash(kFlashParamAreaNumber, flashSceneSlot(scene), kFlashSceneSlotLength,
                                                slot.data());
}

void storeLoadScene()
{
    DriverUtil::getInstance()->WriteRecordToFlash(kFlashLoadSceneRecord, Data_Preset::getInstance()->LoadScene,
                                                  "scene-load record");
}

// A stored scene becomes the working scene, marked as such, and is applied; an empty slot changes nothing.
void loadScene(uint8_t scene)
{
    std::vector<uint8_t> slot = readSlot(scene);
    if (slot[kSceneHeaderValidMarker] != kSceneValidMarker) {
        VNTC_LOG(kTraceInfo, "scene " << scene << " is empty, nothing loaded");
        return;
    }
    Data_Global::getInstance()->VR_State.SceneNo = scene;
    slot[kSceneHeaderKind] = kSceneKindWorking;
    writeSlot(kWorkingSceneSlot, slot);
    Data_Layer::getInstance()->UpLoadPVWScene();
    Data_Preset::getInstance()->LoadScene.LoadPVW = scene;
    storeLoadScene();
}

void clearScene(const _SceneOpe_T& op)
{
    Data_Preset* preset = Data_Preset::getInstance();
    if (op.scene_num == kAllStoredScenes) {
        for (uint8_t n = 0; n < kStoredSceneCount; ++n)
            preset->SaveScene(n, 0, 0);
        return;
    }
    if (op.scene_type == EN_SCENE_SCENE) {
        if (!sceneInRange(op.scene_num, kSceneSlotCount, "scene clear"))
            return;
        preset->SaveScene(op.scene_num, 0, 0);
        if (op.scene_num == preset->LoadScene.LoadPVW) {
            preset->LoadScene.LoadPVW = 255;
            storeLoadScene();
        }
    } else if (op.scene_type == EN_SCENE_PVW) {
        preset->SaveScene(kWorkingSceneSlot, 0, 0);
        Data_Layer::getInstance()->UpLoadPVWScene();
    }
}

void traceOsd(const OSDLOGOBKGCtrlBasicPara_T& o)
{
    VNTC_LOG(kTraceInfo, "OSDPara.OnOrOff : " << o.OnOrOff);
    VNTC_LOG(kTraceInfo, "OSDPara.ImagePriority : " << o.ImagePriority);
    VNTC_LOG(kTraceInfo, "OSDPara.ImageSource : " << o.ImageSource);
    VNTC_LOG(kTraceInfo, "OSDPara.ImageID : " << o.ImageID);
    VNTC_LOG(kTraceInfo, "OSDPara.DisplayStartX : " << o.DisplayStartX);
    VNTC_LOG(kTraceInfo, "OSDPara.DisplayStartY : " << o.DisplayStartY);
    VNTC_LOG(kTraceInfo, "OSDPara.CropOnOrOff : " << o.CropOnOrOff);
    VNTC_LOG(kTraceInfo, "OSDPara.CropStartX : " << o.CropStartX);
    VNTC_LOG(kTraceInfo, "OSDPara.CropStartY : " << o.CropStartY);
    VNTC_LOG(kTraceInfo, "OSDPara.CropWidth : " << o.CropWidth);
    VNTC_LOG(kTraceInfo, "OSDPara.CropHeight : " << o.CropHeight);
}

} // namespace

// Window writes that match no field arrive here without data: they change nothing.
void Tprocess::Sprocess_BasicDataChanged(ipcHeaderInfo*, int, char*) {}

void Tprocess::Sprocess_MenuDataChanged(ipcHeaderInfo*, int lenth, char* data)
{
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Write Menu Info"));
    // The menu record is 100 bytes; what a longer message carries beyond it is not written over the area.
    const uint32_t length = static_cast<uint32_t>(std::clamp<int>(lenth, 0, kFlashMenuRecordLength));
    if (data != nullptr && length > 0)
        DriverUtil::getInstance()->WriteDataToFlash(kFlashParamAreaNumber, kFlashMenuRecord, length,
                                                    reinterpret_cast<const uint8_t*>(data));
    VNTC_LOG(kTraceInfo, HandlerBanner("End Write Menu Info"));
}

void Tprocess::Sprocess_SceneParaChanged(ipcHeaderInfo*, int, char* data)
{
    const auto op = PayloadAs<_SceneOpe_T>(data);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Scene Operation"));
    switch (op.ope_type) {
    case EN_SCENE_LOAD:
        if (sceneInRange(op.scene_num, kSceneSlotCount, "scene load"))
            loadScene(op.scene_num);
        break;
    case EN_SCENE_SAVE:
        if (sceneInRange(op.scene_num, kSceneSlotCount, "scene save"))
            Data_Preset::getInstance()->SaveScene(op.scene_num, 1, 0);
        break;
    case EN_SCENE_CLEAR:
        clearScene(op);
        break;
    case EN_SCENE_COPY:
        // An empty slot copies as empty.
        if (sceneInRange(op.scene_num, kSceneSlotCount, "scene copy")
            && sceneInRange(op.aim_scene_num, kSceneSlotCount, "scene copy"))
            writeSlot(op.aim_scene_num, readSlot(op.scene_num));
        break;
    default:
        break;
    }
    VNTC_LOG(kTraceInfo, HandlerBanner("End Scene Operation"));
}

void Tprocess::Sprocess_SceneRenameChanged(ipcHeaderInfo*, int, char* data)
{
    const auto rename = PayloadAs<_SceneRename_T>(data);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Scene Rename"));
    // Only the stored scenes have names.
    if (sceneInRange(rename.scene_num, kStoredSceneCount, "scene rename"))
        DriverUtil::getInstance()->WriteDataToFlash(kFlashParamAreaNumber,
                                                    flashSceneSlot(rename.scene_num) + kSceneSlotName,
                                                    sizeof rename.name, rename.name);
    VNTC_LOG(kTraceInfo, HandlerBanner("End Scene Rename"));
}

void Tprocess::Sprocess_SelfTestChanged(ipcHeaderInfo* ipcHeader, int, char*)
{
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin SelfTest Para"));
    if (Tprocess_ctl::IsFromFpx(ipcHeader)) {
        std::vector<char> text(kSelfTestBuffer, '\0');
        addr_selfchecking::getInstance()->GetDevData(text.data());
        text.back() = '\0';
        Tprocess_ctl::SendSelfTestNotify(text.data());
    }
    VNTC_LOG(kTraceInfo, HandlerBanner("End SelfTest Para"));
}

void Tprocess::Sprocess_OSDParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    Data_Global* global = Data_Global::getInstance();
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin OSD Para"));
    global->_OSDPara = PayloadAs<OSDLOGOBKGCtrlBasicPara_T>(data);
    traceOsd(global->_OSDPara);
    global->_OSDChangeHandler();
    if (!Tprocess_ctl::IsFromFpx(ipcHeader)) {
        uint8_t bytes[sizeof(OSDLOGOBKGCtrlBasicPara_T)];
        std::memcpy(bytes, &global->_OSDPara, sizeof bytes);
        Tprocess_ctl::SendParaToFpx(reg::kOsdReport, bytes, static_cast<int>(sizeof bytes));
    }
    VNTC_LOG(kTraceInfo, HandlerBanner("end OSD Para"));
    DriverUtil::getInstance()->WriteRecordToFlash(kFlashWorkingSceneOsd, global->_OSDPara, "OSD record");
}

} // namespace ZORV_VNTC
