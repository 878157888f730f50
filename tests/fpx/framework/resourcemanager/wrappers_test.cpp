// The resource wrappers: every operation prepares the package of its resource (the catalogue's URL, its
// placeholder or parameters), sends nothing and reports its fixed result, leaving its arguments as they were; the
// keys the catalogue lacks give the empty URL; the pipeline cache; the screens' group forms wait at most their
// time-out.

#include "allurlresource.h"
#include "fpxtest.h"
#include "output.h"
#include "pipeinfo.h"
#include "resourcepackage.h"
#include "resourcewrappers.h"
#include "rvcarddisplayeffect.h"
#include "screenurl.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The tests' hand on the pipeline cache.
class PipeInfoCache {
public:
    // Stores a device's list by hand, because the read operations prepare a request but never fill
    // the cache in these tests. An existing list of the device is replaced.
    static void set(const QString& device, const QList<QVariant>& pipes)
    {
        // The cache belongs to a process-wide instance, so access goes through the instance's own
        // mutex, held until the end of the function.
        QMutexLocker lock(&PipeInfo::getInstance()->m_mutex);
        PipeInfo::getInstance()->m_mapDevicePipes.insert(device, pipes);
    }
    // Empties the cache for every device. The instance outlives a test, so entries left behind
    // would answer calls of later tests.
    static void clear()
    {
        QMutexLocker lock(&PipeInfo::getInstance()->m_mutex);
        PipeInfo::getInstance()->m_mapDevicePipes.clear();
    }
    // Tells whether there is an entry, not whether it has pipes: a device stored with an empty
    // list counts as cached.
    static bool has(const QString& device)
    {
        QMutexLocker lock(&PipeInfo::getInstance()->m_mutex);
        return PipeInfo::getInstance()->m_mapDevicePipes.contains(device);
    }
};

namespace {

using Package = Communicator_New::Zorv4th_New::HttpPackage;

// What an operation is handed; each test checks that none of it changed.
struct Args {
    // The defaults are non-empty and differ from each other, so an operation that clears an output
    // or writes to the wrong argument makes the comparison fail.
    QString device = QStringLiteral("dev");
    // The value that must turn up unchanged as the placeholder in the prepared package.
    QString id = QStringLiteral("7");
    QMap<QString, QVariant> values {{QStringLiteral("v"), 1}};
    QMap<QString, QVariant> body {{QStringLiteral("b"), 2}};
    // Mostly passed as the output map. It starts with an entry because a cleared map could not be
    // told from an untouched empty one.
    QMap<QString, QVariant> result {{QStringLiteral("kept"), 3}};
    QList<QVariant> list {4, 5};
    // Two entries, so that passing on just one of the parameters would be noticed.
    QMap<QString, QString> query {{QStringLiteral("x"), QStringLiteral("1")}, {QStringLiteral("y"), QStringLiteral("2")}};
    // The repeated "1" is deliberate: the group forms must prepare a package for each entry and
    // not for each distinct id.
    QStringList ids {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")};
    bool flag = true;

    // Compares member by member. A member added to the struct must be added here too, or a change
    // to it would go unnoticed in the tests that rely on this comparison.
    bool operator==(const Args& o) const
    {
        return device == o.device && id == o.id && values == o.values && body == o.body && result == o.result
               && list == o.list && query == o.query && ids == o.ids && flag == o.flag;
    }
};

// Sees every package the wrappers release while it lives.
class Packages {
public:
    // Installs a global watcher that holds this object's address, so the object must stay where it
    // was made, and two must not be alive at once: the second would take the first one's place,
    // and the first to go would remove the watcher for both.
    Packages()
    {
        // The package arrives by reference and is copied, so it can still be examined after the
        // wrapper has released its own.
        ResourceManager::setPackageWatcher([this](const Package& p) { m_seen.push_back(p); });
    }
    // Without this the watcher would keep pointing to a destroyed object, and the next wrapper
    // call would write into it.
    ~Packages() { ResourceManager::setPackageWatcher(nullptr); }
    // This refers to the live list: packages prepared later appear in it, and growth may move the
    // elements, so a reference to one package must not be kept across further calls.
    const std::vector<Package>& seen() const { return m_seen; }

private:
    std::vector<Package> m_seen;
};

// One row of the table below: a wrapper call together with the package it is expected to prepare.
struct Operation {
    // Part of the test's name. Overloads that also take a result map get the suffix "WithResult"
    // to keep them apart from the shorter form.
    const char* name;
    // Several operations may use the same key: setGamut and both forms of getCurrentGamut name
    // "ScreenGamut".
    const char* key;
    const char* path;        // the catalogue's template after "/api/v1"; nullptr: the catalogue lacks the key
    const char* placeholder; // the placeholder set to the id argument; nullptr: none
    // Takes the arguments by reference, so that whatever the wrapper writes to its outputs lands
    // in the Args object the test compares afterwards.
    std::function<bool(Args&)> call;
};

// Prints the operation's name in failures, where GoogleTest would otherwise show the bytes of the
// struct.
void PrintTo(const Operation& o, std::ostream* os) { *os << o.name; }

// A row has two independent expectations, path and placeholder: a key the catalogue lacks, such as
// "ScreenImage", still expects its "id" placeholder although the URL is empty. The test sees the
// URL and not the key, so it cannot tell apart two keys that share a template, such as
// "Device_PipeThreeDDepthField" and "Device_PipeThreeDSourcenadj".
const std::vector<Operation> kOperations = {
        {"putDeviceOnePipe", "Device_PipeInfo", "/device/pipeline/{id}", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipe(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeInputId", "Device_PipeInputId", "/device/pipeline/{id}/inputid", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeInputId(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeMirrorMode", "Device_PipeMirrorMode", "/device/pipeline/{id}/mirrormode", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeMirrorMode(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeImageHandleType", "Device_PipeImageHandleType", "/device/pipeline/{id}/imagehandletype", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeImageHandleType(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeD", "Device_PipeThreeD", "/device/pipeline/{id}/threed", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeD(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeDSwitch", "Device_PipeThreeDSwitch", "/device/pipeline/{id}/3d/switch", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeDSwitch(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeDType", "Device_PipeThreeDType", "/device/pipeline/{id}/3d/sourcemode", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeDType(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeDEyepriority", "Device_PipeThreeDEyepriority", "/device/pipeline/{id}/3d/eyepriority", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeDEyepriority(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeDSourcenadj", "Device_PipeThreeDSourcenadj", "/device/pipeline/{id}/3d/fielddepth", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeDSourcenadj(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeDStartposition", "Device_PipeThreeDStartposition", "/device/pipeline/{id}/3d/righteyeoffset", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeDStartposition(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeDDepthField", "Device_PipeThreeDDepthField", "/device/pipeline/{id}/3d/fielddepth", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeDDepthField(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeDSourcemode", "Device_PipeThreeDSourcemode", nullptr, "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeDSourcemode(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeHdrparamHlgtype", "Device_PipeHDRHLGType", "/device/pipeline/{id}/hdr/hlgmode", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeHdrparamHlgtype(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeHdrparamHdrmode", "Device_PipeHDRType", "/device/pipeline/{id}/hdr/mode", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeHdrparamHdrmode(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeHdrparamMaxoflight", "Device_PipeHDRMaxoflight", "/device/pipeline/{id}/hdr/peakbrightness", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeHdrparamMaxoflight(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeHdrparamIlluminance", "Device_PipeHDRIlluminance", "/device/pipeline/{id}/hdr/illuminance", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeHdrparamIlluminance(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeHdrparamLowgray", "Device_PipeHDRLowgray", "/device/pipeline/{id}/hdr/lowgray", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeHdrparamLowgray(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeBrightness", "Device_PipeBrightness", "/device/pipeline/{id}/brightness", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeBrightness(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeColorTemperature", "Device_PipeColorTemperature", "/device/pipeline/{id}/colortemperature", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeColorTemperature(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeGamma", "Device_PipeGamma", "/device/pipeline/{id}/gamma", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeGamma(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipe18bitPlus", "Device_Pipe18Bit", "/device/pipeline/{id}/18bit", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipe18bitPlus(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeSeamAdjustment", "Device_PipeSeamAdjustment", "/device/pipeline/{id}/seamadjustment", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeSeamAdjustment(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeColorAdjust", "Device_PipeColorAdjust", "/device/pipeline/{id}/coloradjustment", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeColorAdjust(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeLowLatency", "Device_PipeLowLatency", "/device/pipeline/{id}/lowlatency", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeLowLatency(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeHDRSwitch", "Device_PipeHDRSwitch", "/device/pipeline/{id}/hdr/switch", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeHDRSwitch(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipePrestoreImage", "Device_PipePrestoreImage", "/device/pipeline/{id}/prestoreimage/image", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipePrestoreImage(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipePrestoreImagePos", "Device_PipePrestoreImagePos", "/device/pipeline/{id}/prestoreimage/imageposition", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipePrestoreImagePos(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipePrestoreImageRegion", "Device_PipePrestoreImageRegion", "/device/pipeline/{id}/prestoreimage/imageregion", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipePrestoreImageRegion(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeStartImageSwitch", "Device_PipeStartImageSwitch", "/device/pipeline/{id}/prestoreimage/bootimage", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeStartImageSwitch(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeStartImageTime", "Device_PipeStartImageTime", "/device/pipeline/{id}/prestoreimage/boottimespan", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeStartImageTime(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeCableDisconnect", "Device_PipeCableDisconnect", "/device/pipeline/{id}/prestoreimage/cabledisstatus", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeCableDisconnect(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeDVINoSignal", "Device_PipeDVINoSignal", "/device/pipeline/{id}/prestoreimage/dvinosignal", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeDVINoSignal(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeZoomSwitch", "Device_PipeHandleZoomSwitch", "/device/pipeline/{id}/handle/zooms", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeZoomSwitch(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeGlobalScreenSwitch", "Device_PipeGlobalScreenSwitch", "/device/pipeline/{id}/handle/globalscreens", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeGlobalScreenSwitch(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeInterceptionPosition", "Device_PipeInterceptionPosition", "/device/pipeline/{id}/handle/interceptionposition", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeInterceptionPosition(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeInterceptionSize", "Device_PipeInterceptionSize", "/device/pipeline/{id}/handle/interceptionsize", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeInterceptionSize(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeZoomMode", "Device_PipeZoomMode", "/device/pipeline/{id}/handle/zoommode", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeZoomMode(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeDisplayAreaPosition", "Device_PipeDisplayAreaPosition", "/device/pipeline/{id}/handle/displayareaposition", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeDisplayAreaPosition(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipeDisplayAreaSize", "Device_PipeDisplayAreaSize", "/device/pipeline/{id}/handle/displayareasize", "id", [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipeDisplayAreaSize(a.device, a.id, a.values, a.result); }},
        {"putDeviceOnePipethreeDSingaldelaytime", "Device_PipeThreeDSingaldelaytime", "/device/hw/threed/signaldelaytime", nullptr, [](Args& a) { return PipeInfo::getInstance()->putDeviceOnePipethreeDSingaldelaytime(a.device, a.values, a.result); }},
        {"getDeviceOnePipeGroupScreenIds", "Device_PipeGroupScreenIds", "/device/pipeline/{id}/gid", "id", [](Args& a) { return PipeInfo::getInstance()->getDeviceOnePipeGroupScreenIds(a.device, a.id, a.list); }},
        {"getDeviceOnePipeGroupScreenRelativePoint", "Device_PipeGroupScreenRelativePoint", "/device/pipeline/{id}/relativepoint", "id", [](Args& a) { return PipeInfo::getInstance()->getDeviceOnePipeGroupScreenRelativePoint(a.device, a.id, a.list); }},
        {"getDeviceOnePipeHandleParameters", "Device_PipeHandleParameters", "/device/pipeline/{id}/handle", "id", [](Args& a) { return PipeInfo::getInstance()->getDeviceOnePipeHandleParameters(a.device, a.id, a.result); }},
        {"putDevicePipes", "Device_Pipes", "/device/pipeline", nullptr, [](Args& a) { return PipeInfo::getInstance()->putDevicePipes(a.device, a.list, a.result); }},
        {"getDeviceGroupScreenInfo", "Device_GroupScreenInfo", nullptr, nullptr, [](Args& a) { return PipeInfo::getInstance()->getDeviceGroupScreenInfo(a.device, a.list); }},
        {"setAllOutputsInfo", "Device_AllOutputsInfo", "/device/outputs", nullptr, [](Args& a) { return Output::setAllOutputsInfo(a.device, a.list, a.result); }},
        {"setOutputInfo", "Device_OutputInfo", "/device/outputs/{outputid}", "outputid", [](Args& a) { return Output::setOutputInfo(a.device, a.id, a.body, a.result); }},
        {"setAllOutputsPipeMapping", "Device_AllOutputsPipeMapping", "/device/outputs/pipelinemapping", nullptr, [](Args& a) { return Output::setAllOutputsPipeMapping(a.device, a.body, a.result); }},
        {"setOutputPipeMapping", "Device_OutputPipeMapping", "/device/outputs/{outputid}/pipeline", "outputid", [](Args& a) { return Output::setOutputPipeMapping(a.device, a.id, a.body, a.result); }},
        {"setOutputEnable", "Device_OutputEnable", "/device/outputs/{outputid}/enable", "outputid", [](Args& a) { return Output::setOutputEnable(a.device, a.id, a.body, a.result); }},
        {"setOutputResolution", "Device_OutputResolution", "/device/outputs/{outputid}/resolution", "outputid", [](Args& a) { return Output::setOutputResolution(a.device, a.id, a.body, a.result); }},
        {"setOutputOffset", "Device_OutputOffset", "/device/outputs/{outputid}/offset", "outputid", [](Args& a) { return Output::setOutputOffset(a.device, a.id, a.body, a.result); }},
        {"getDisplayGainData", "Device_DisplayGainData", "/device/cabinets/{id}/gaininfo", "id", [](Args& a) { return RvCardDisplayEffect::getInstance()->getDisplayGainData(a.device, a.id, a.result); }},
        {"getRGBLight", "Algorithm_RGBLight", "/algorithm/rgblocation", nullptr, [](Args& a) { return Algorithm::getInstance()->getRGBLight(a.device, a.query, a.result); }},
        {"getWhiteLightCoord", "Algorithm_WhiteLightCoord", "/algorithm/whitelocation", nullptr, [](Args& a) { return Algorithm::getInstance()->getWhiteLightCoord(a.device, a.query, a.result); }},
        {"getColorTemperature", "Algorithm_colorTemperature", "/algorithm/temperature", nullptr, [](Args& a) { return Algorithm::getInstance()->getColorTemperature(a.device, a.query, a.result); }},
        {"getAllChipType", "Capability_AllChipType", "/device/capability/chips", nullptr, [](Args& a) { return Capability::getInstance()->getAllChipType(a.device, a.list); }},
        {"getRowDecodeType", "Capability_RowDecodeType", "/device/capability/decodechips", nullptr, [](Args& a) { return Capability::getInstance()->getRowDecodeType(a.device, a.list); }},
        {"getParameters", "SelfTest_CabReadPara", "/device/cabinets/selftest/read", nullptr, [](Args& a) { return DebugInfo::getInstance()->getParameters(a.device, a.values, a.list); }},
        {"sendParameters", "SelfTest_CabSendPara", "/device/cabinets/selftest/send", nullptr, [](Args& a) { return DebugInfo::getInstance()->sendParameters(a.device, a.values, a.list); }},
        {"clearKeyParameters", "SelfTest_CabClearKeyPara", "/device/cabinets/selftest/clear", nullptr, [](Args& a) { return DebugInfo::getInstance()->clearKeyParameters(a.device, a.result); }},
        {"setEdgeDrawLine", "HwScreen_DrawLine", "/device/hwscreen/edgebrightadjust/drawline", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setEdgeDrawLine(a.device, a.list, a.result); }},
        {"setEdgeDrawSectionLine", "HwScreen_DrawSectionLine", "/device/hwscreen/edgebrightadjust/drawsectionalline", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setEdgeDrawSectionLine(a.device, a.list, a.result); }},
        {"setEdgeDrawRect", "HwScreen_DrawRect", "/device/hwscreen/edgebrightadjust/drawrect", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setEdgeDrawRect(a.device, a.list, a.result); }},
        {"setEdgeDrawMouse", "HwScreen_DrawMouse", "/device/hwscreen/edgebrightadjust/drawmouse", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setEdgeDrawMouse(a.device, a.values, a.result); }},
        {"setEdgeChangeBK", "HwScreen_EdgetChangeBK", "/device/hwscreen/edgebrightadjust/backgroundchanged", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setEdgeChangeBK(a.device, a.values, a.result); }},
        {"setCorrectChangeBK", "HwScreen_CorrectChangeBK", "/device/hwscreen/correction/backgroundchanged", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setCorrectChangeBK(a.device, a.list, a.result); }},
        {"setEdgeSwitch", "HwScreen_EdgetSwitch", "/device/hwscreen/edgebrightadjust", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setEdgeSwitch(a.device, a.values, a.result); }},
        {"setCorrectSwitch", "HwScreen_CorrectSwitch", "/device/hwscreen/correction", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setCorrectSwitch(a.device, a.values, a.result); }},
        {"setEdgeClearImage", "HwScreen_EdgeClear", "/device/hwscreen/edgebrightadjust/clear", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setEdgeClearImage(a.device, a.result); }},
        {"setCorrectClearImage", "HwScreen_CorrectClear", "/device/hwscreen/correction/clear", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setCorrectClearImage(a.device, a.result); }},
        {"setCorrectDrawRegion", "HwScreen_DrawCorrectRegion", "/device/hwscreen/correction/drawregion", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setCorrectDrawRegion(a.device, a.values, a.result); }},
        {"setCorrectDrawId", "HwScreen_DrawCorrectID", "/device/hwscreen/correction/drawid", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setCorrectDrawId(a.device, a.values, a.result); }},
        {"setDisplayVedioSource", "HwScreen_ShowVedioSource", "/device/hwscreen/correction/displayvideosource", nullptr, [](Args& a) { return HwScreenInfo::getInstance()->setDisplayVedioSource(a.device, a.values, a.result); }},
        {"setColorTemperature", "ScreenColorTemperature", "/device/screens/{id}/colortemperature", "id", [](Args& a) { return ScreenUrl::setColorTemperature(a.device, a.id, a.values); }},
        {"setGamut", "ScreenGamut", "/device/screens/{id}/gamut", "id", [](Args& a) { return ScreenUrl::setGamut(a.device, a.id, a.values, a.result); }},
        {"set18bit", "ScreenXbit", "/device/screens/{id}/xbit", "id", [](Args& a) { return ScreenUrl::set18bit(a.device, a.id, a.values); }},
        {"setXbitMode", "ScreenXbitMode", "/device/screens/{id}/xbitmode", "id", [](Args& a) { return ScreenUrl::setXbitMode(a.device, a.id, a.values); }},
        {"setLowLatency", "ScreenLowLatency", "/device/screens/{id}/lowlatency", "id", [](Args& a) { return ScreenUrl::setLowLatency(a.device, a.id, a.values); }},
        {"setUniformDisplay", "ScreenUniformDisplay", "/device/screens/{id}/uniformdisplay", "id", [](Args& a) { return ScreenUrl::setUniformDisplay(a.device, a.id, a.values); }},
        {"getCurrentGamut", "ScreenGamut", "/device/screens/{id}/gamut", "id", [](Args& a) { return ScreenUrl::getCurrentGamut(a.device, a.id, a.flag); }},
        {"get18bit", "ScreenXbit", "/device/screens/{id}/xbit", "id", [](Args& a) { return ScreenUrl::get18bit(a.device, a.id, a.flag); }},
        {"getXbitMode", "ScreenXbitMode", "/device/screens/{id}/xbitmode", "id", [](Args& a) { return ScreenUrl::getXbitMode(a.device, a.id, a.result); }},
        {"getGrayScale", "ScreenGrayScale", "/device/screens/{id}/grayscale", "id", [](Args& a) { return ScreenUrl::getGrayScale(a.device, a.id, a.result); }},
        {"getLowLatency", "ScreenLowLatency", "/device/screens/{id}/lowlatency", "id", [](Args& a) { return ScreenUrl::getLowLatency(a.device, a.id, a.flag); }},
        {"getUniformDisplay", "ScreenUniformDisplay", "/device/screens/{id}/uniformdisplay", "id", [](Args& a) { return ScreenUrl::getUniformDisplay(a.device, a.id, a.flag); }},
        {"getHdrMode", "ScreenHDRType", "/device/screens/{id}/hdr/mode", "id", [](Args& a) { return ScreenUrl::getHdrMode(a.device, a.id, a.flag); }},
        {"getMaxoflight", "ScreenHDRPeakBrightness", "/device/screens/{id}/hdr/peakbrightness", "id", [](Args& a) { return ScreenUrl::getMaxoflight(a.device, a.id, a.flag); }},
        {"getIlluminance", "ScreenHDRIlluminance", "/device/screens/{id}/hdr/illuminance", "id", [](Args& a) { return ScreenUrl::getIlluminance(a.device, a.id, a.flag); }},
        {"getHlgtype", "ScreenHLGMode", "/device/screens/{id}/hdr/hlgmode", "id", [](Args& a) { return ScreenUrl::getHlgtype(a.device, a.id, a.flag); }},
        {"getThreeDSwitch", "Screen3DSwitch", "/device/screens/{id}/threed", "id", [](Args& a) { return ScreenUrl::getThreeDSwitch(a.device, a.id, a.flag); }},
        {"getThreeDSourceMode", "ScreenSourceMode", "/device/screens/{id}/threed/sourcemode", "id", [](Args& a) { return ScreenUrl::getThreeDSourceMode(a.device, a.id, a.flag); }},
        {"getThreeDEyepriority", "Screen3DEyepriority", "/device/screens/{id}/threed/eyepriority", "id", [](Args& a) { return ScreenUrl::getThreeDEyepriority(a.device, a.id, a.flag); }},
        {"getThreeDStartposition", "Screen3DRighteyeOffset", "/device/screens/{id}/threed/righteyeoffset", "id", [](Args& a) { return ScreenUrl::getThreeDStartposition(a.device, a.id, a.flag); }},
        {"getThreeDDepthField", "Screen3DFieldDepth", "/device/screens/{id}/threed/fielddepth", "id", [](Args& a) { return ScreenUrl::getThreeDDepthField(a.device, a.id, a.flag); }},
        {"putDeviceScreenSeamadjustment", "ScreenSeamAdjustment", "/device/screens/{id}/seamadjustment", "id", [](Args& a) { return ScreenUrl::putDeviceScreenSeamadjustment(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenHdrparamHdrSwitch", "ScreenHDRSwitch", "/device/screens/{id}/hdr", "id", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamHdrSwitch(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenHdrparamHdrMode", "ScreenHDRType", "/device/screens/{id}/hdr/mode", "id", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamHdrMode(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenHdrparamMaxoflight", "ScreenHDRPeakBrightness", "/device/screens/{id}/hdr/peakbrightness", "id", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamMaxoflight(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenHdrparamIlluminance", "ScreenHDRIlluminance", "/device/screens/{id}/hdr/illuminance", "id", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamIlluminance(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenHdrparamLowgray", "ScreenHDRLowgray", "/device/screens/{id}/hdr/lowgray", "id", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamLowgray(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenHdrparamHlgtype", "ScreenHLGMode", "/device/screens/{id}/hdr/hlgmode", "id", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamHlgtype(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenthreeDSourceMode", "ScreenSourceMode", "/device/screens/{id}/threed/sourcemode", "id", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDSourceMode(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenthreeDEyepriority", "Screen3DEyepriority", "/device/screens/{id}/threed/eyepriority", "id", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDEyepriority(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenthreeDStartposition", "Screen3DRighteyeOffset", "/device/screens/{id}/threed/righteyeoffset", "id", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDStartposition(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenthreeDDepthField", "Screen3DFieldDepth", "/device/screens/{id}/threed/fielddepth", "id", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDDepthField(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenBootImage", "ScreenImage", nullptr, "id", [](Args& a) { return ScreenUrl::putDeviceScreenBootImage(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenBootImagePosition", "ScreenImagePos", nullptr, "id", [](Args& a) { return ScreenUrl::putDeviceScreenBootImagePosition(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenBootImageRegion", "ScreenImageRegion", nullptr, "id", [](Args& a) { return ScreenUrl::putDeviceScreenBootImageRegion(a.device, a.id, a.values, a.result); }},
        {"putDeviceScreenCabledisconnect", "ScreenCabledisconnect", "/device/screens/{id}/abnormalscreen/cabledisconnected", "id", [](Args& a) { return ScreenUrl::putDeviceScreenCabledisconnect(a.device, a.id, a.values, a.result); }},
        {"putDeviceTestMode", "SenderTestMode", "/device/screens/{id}/txtestpattern", "id", [](Args& a) { return ScreenUrl::putDeviceTestMode(a.device, a.id, a.values, a.result); }},
        {"putReceiveTestMode", "ReceiveTestMode", "/device/screens/{id}/rxtestpattern", nullptr, [](Args& a) { return ScreenUrl::putReceiveTestMode(a.device, a.values, a.result); }},
        {"setScreemHWMode", "Screen_EnterHwMode", nullptr, nullptr, [](Args& a) { return ScreenUrl::setScreemHWMode(a.device, a.values, a.result); }},
        {"get18bitWithResult", "ScreenXbit", "/device/screens/{id}/xbit", "id", [](Args& a) { return ScreenUrl::get18bit(a.device, a.id, a.result, a.flag); }},
        {"getCurrentGamutWithResult", "ScreenGamut", "/device/screens/{id}/gamut", "id", [](Args& a) { return ScreenUrl::getCurrentGamut(a.device, a.id, a.result, a.flag); }},
        {"getLowLatencyWithResult", "ScreenLowLatency", "/device/screens/{id}/lowlatency", "id", [](Args& a) { return ScreenUrl::getLowLatency(a.device, a.id, a.result, a.flag); }},
        {"getUniformDisplayWithResult", "ScreenUniformDisplay", "/device/screens/{id}/uniformdisplay", "id", [](Args& a) { return ScreenUrl::getUniformDisplay(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenHdrparamHdrModeWithResult", "ScreenHDRType", "/device/screens/{id}/hdr/mode", "id", [](Args& a) { return ScreenUrl::getDeviceScreenHdrparamHdrMode(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenHdrparamMaxoflightWithResult", "ScreenHDRPeakBrightness", "/device/screens/{id}/hdr/peakbrightness", "id", [](Args& a) { return ScreenUrl::getDeviceScreenHdrparamMaxoflight(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenHdrparamIlluminanceWithResult", "ScreenHDRIlluminance", "/device/screens/{id}/hdr/illuminance", "id", [](Args& a) { return ScreenUrl::getDeviceScreenHdrparamIlluminance(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenHdrparamHlgtypeWithResult", "ScreenHLGMode", "/device/screens/{id}/hdr/hlgmode", "id", [](Args& a) { return ScreenUrl::getDeviceScreenHdrparamHlgtype(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenthreeDSwitchWithResult", "Screen3DSwitch", "/device/screens/{id}/threed", "id", [](Args& a) { return ScreenUrl::getDeviceScreenthreeDSwitch(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenthreeDSourceModeWithResult", "ScreenSourceMode", "/device/screens/{id}/threed/sourcemode", "id", [](Args& a) { return ScreenUrl::getDeviceScreenthreeDSourceMode(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenthreeDEyepriorityWithResult", "Screen3DEyepriority", "/device/screens/{id}/threed/eyepriority", "id", [](Args& a) { return ScreenUrl::getDeviceScreenthreeDEyepriority(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenthreeDStartpositionWithResult", "Screen3DRighteyeOffset", "/device/screens/{id}/threed/righteyeoffset", "id", [](Args& a) { return ScreenUrl::getDeviceScreenthreeDStartposition(a.device, a.id, a.result, a.flag); }},
        {"getDeviceScreenthreeDDepthFieldWithResult", "Screen3DFieldDepth", "/device/screens/{id}/threed/fielddepth", "id", [](Args& a) { return ScreenUrl::getDeviceScreenthreeDDepthField(a.device, a.id, a.result, a.flag); }},
};

// Takes one row at a time, so a wrapper that prepares the wrong package is reported under its own
// name and the rest of the table still runs.
class WrapperOperationTest : public zorv::fpxtest::FpxTest, public ::testing::WithParamInterface<Operation> {};

// Calls the wrapper once while watching packages, then compares the one package seen with the row
// and checks that arguments and catalogue are as before.
TEST_P(WrapperOperationTest, PreparesItsPackageAndSendsNothing)
{
    const Operation& o = GetParam();
    // Taken before the call, both to check the row itself and to compare with the catalogue
    // afterwards.
    const QMap<QString, QString> catalogue = AllUrlResource::getInstance()->getMapAllUrl();
    // The keys the catalogue is said to lack are indeed not in it; every other key is, with its path.
    if (o.path) {
        // Checks the table against the catalogue first, so that a wrong row is not mistaken for a
        // wrong wrapper.
        EXPECT_EQ(QStringLiteral("/api/v1") + QString::fromLatin1(o.path), catalogue.value(QString::fromLatin1(o.key)));
    } else {
        // The lookup uses contains, because value would give an empty string both for an absent
        // key and for one stored with an empty URL.
        EXPECT_FALSE(catalogue.contains(QString::fromLatin1(o.key)));
    }

    // Created just before the call, so that the list holds nothing but this operation's packages.
    Packages packages;
    Args args;
    const Args before = args;
    // The operations of this table answer false although their package was prepared; the result
    // says nothing about whether the package is right.
    EXPECT_FALSE(o.call(args));
    // Covers the outputs as well: with no answer there is nothing to fill in, and the earlier
    // content has to stay instead of being cleared.
    EXPECT_TRUE(args == before);
    // Exactly one, so an operation that prepared a second request would fail. The assertion is
    // fatal because the next line takes the first element.
    ASSERT_EQ(1u, packages.seen().size());
    const Package& p = packages.seen()[0];
    // The URL is still the template, with "{id}" in its text; the value for it travels separately
    // in the placeholders. A key without a catalogue entry gives an empty URL.
    EXPECT_EQ(o.path ? QStringLiteral("/api/v1") + QString::fromLatin1(o.path) : QString(), p.getUrl());
    if (o.placeholder) {
        // The whole map is compared, so a surplus placeholder fails too. The extra parentheses
        // keep the commas of the initializer from being read as macro arguments.
        EXPECT_EQ((QMap<QString, QString> {{QString::fromLatin1(o.placeholder), QStringLiteral("7")}}), p.placeHolders());
    } else {
        // Operations that concern the device as a whole must not pass the id along.
        EXPECT_TRUE(p.placeHolders().isEmpty());
    }
    // Only the algorithms pass their parameters on.
    if (QByteArray(o.key).startsWith("Algorithm_")) {
        // The query map must arrive complete, with both x and y. The choice depends on the prefix
        // of the key, so a new algorithm row is held to this rule without further marking.
        EXPECT_EQ(args.query, p.parameters());
    } else {
        // For the other operations this also shows that their value maps are not turned into URL
        // parameters.
        EXPECT_TRUE(p.parameters().isEmpty());
    }
    // The wrappers do not choose a request method, so the package alone does not tell a put from a
    // get.
    EXPECT_TRUE(p.method().isEmpty());
    // The values and the body handed in by the caller do not show up in the package; they are
    // accepted and left aside.
    EXPECT_TRUE(p.requestData().isEmpty());
    // Guards against a lookup with side effects: operator[] on a QMap inserts an absent key, so a
    // lookup of that kind on the catalogue's own map for "ScreenImage" would leave a new empty
    // entry behind.
    EXPECT_EQ(catalogue, AllUrlResource::getInstance()->getMapAllUrl());
}

// Makes one test per row of the table. The lambda builds names such as "0_putDeviceOnePipe".
INSTANTIATE_TEST_SUITE_P(Wrappers, WrapperOperationTest, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                             // The index makes names unique even if two rows share one. A row
                             // inserted in the middle renumbers the rows after it, so a filter
                             // should match the name and not the number.
                             return std::to_string(info.index) + "_" + info.param.name;
                         });

// Separates "no id" from "empty id": most of the wrappers called here set the placeholder with
// whatever they are given, while getCurrentGamut leaves it out when the id is empty.
TEST(WrapperTest, AnEmptyIdIsStillThePlaceholderExceptForTheCurrentGamut)
{
    Packages packages;
    QMap<QString, QVariant> result;
    QList<QVariant> list;
    QMap<QString, QVariant> body;
    // setGamut and getCurrentGamut address the same resource but treat an empty id differently,
    // which is why both appear in this test.
    EXPECT_FALSE(ScreenUrl::setGamut(QString(), QString(), {}, result));
    EXPECT_FALSE(PipeInfo::getInstance()->putDeviceOnePipe(QString(), QString(), {}, result));
    EXPECT_FALSE(PipeInfo::getInstance()->getDeviceOnePipeGroupScreenIds(QString(), QString(), list));
    EXPECT_FALSE(Output::setOutputEnable(QString(), QString(), body, result));
    EXPECT_FALSE(RvCardDisplayEffect::getInstance()->getDisplayGainData(QString(), QString(), result));
    // Both overloads are called, as the exception has to hold with and without a result map. The
    // flag differs between them and plays no part.
    EXPECT_FALSE(ScreenUrl::getCurrentGamut(QString(), QString(), false));
    EXPECT_FALSE(ScreenUrl::getCurrentGamut(QString(), QString(), result, true));
    // Seven calls and seven packages: an empty id does not stop a package from being prepared. The
    // checks below depend on the order of the calls above.
    ASSERT_EQ(7u, packages.seen().size());
    // The expected placeholder of the first five calls in call order; the fourth is the output
    // operation, which uses "outputid".
    const char* const names[] = {"id", "id", "id", "outputid", "id"};
    for (size_t i = 0; i < 5; ++i) {
        // The key is looked for separately, since an empty value on its own might not show whether
        // the placeholder was set at all.
        EXPECT_TRUE(packages.seen()[i].placeHolders().contains(QString::fromLatin1(names[i]))) << i;
        EXPECT_EQ(QString(), packages.seen()[i].placeHolders(QString::fromLatin1(names[i])));
    }
    // Packages 5 and 6 come from the two getCurrentGamut calls.
    EXPECT_TRUE(packages.seen()[5].placeHolders().isEmpty());
    EXPECT_TRUE(packages.seen()[6].placeHolders().isEmpty());
    // The template keeps its "{id}" even though no value goes with it.
    EXPECT_EQ(QStringLiteral("/api/v1/device/screens/{id}/gamut"), packages.seen()[6].getUrl());
}

// Calls the same getter with true and with false and compares the two packages with each other, so
// the test holds whatever the URL is.
TEST(WrapperTest, TheFlagChangesNothing)
{
    Packages packages;
    EXPECT_FALSE(ScreenUrl::getHdrMode(QStringLiteral("d"), QStringLiteral("3"), true));
    EXPECT_FALSE(ScreenUrl::getHdrMode(QStringLiteral("d"), QStringLiteral("3"), false));
    // Both packages must exist before they are compared by index.
    ASSERT_EQ(2u, packages.seen().size());
    EXPECT_EQ(packages.seen()[0].getUrl(), packages.seen()[1].getUrl());
    EXPECT_EQ(packages.seen()[0].placeHolders(), packages.seen()[1].placeHolders());
}

// The operations listed here report false like those of the table but do not even prepare a
// package, so a false result alone does not tell the two kinds apart.
TEST(WrapperTest, OperationsWithoutWorkPrepareNothing)
{
    Packages packages;
    Args a;
    const Args before = a;
    // A separate output for two of the Monitor calls, starting as a copy of the result map so that
    // clearing it would be seen.
    QMap<QString, QVariant> data = a.result;
    // The closures share one Args object by reference and run in order. A change made by any of
    // them remains visible in the comparison after the loop, though that comparison does not tell
    // which one made it.
    const std::vector<std::function<bool()>> calls = {
        [&] { return ScreenUrl::postScreens(a.device, a.result, a.result); },
        [&] { return ScreenUrl::setClearLinestate(a.device, a.list, a.result); },
        [&] { return ScreenUrl::setIsShowLinestate(a.device, a.list, a.result); },
        [&] { return ScreenUrl::setHwColor(a.device, a.values, a.result); },
        [&] { return ScreenUrl::setScreenColor(a.device, a.id, a.values, a.result); },
        [&] { return ScreenUrl::setColorSpaceNormalDisplay(a.device, a.id, a.result); },
        [&] { return ScreenUrl::setNomalDisplay(a.device, a.values, a.result); },
        [&] { return ScreenUrl::putShowlineState(a.device, a.values, a.result); },
        [&] { return ScreenUrl::putNormalDisplay(a.device, a.values, a.result); },
        [&] { return ScreenUrl::putColorsWitchData(a.device, a.values, a.result); },
        [&] { return ScreenUrl::putScreenSetInput(a.device, a.id, a.values, a.result); },
        [&] { return ScreenUrl::setColorSpaceInit(a.device, a.id, a.values, a.result); },
        [&] { return ScreenUrl::setColorSpaceSolid(a.device, a.id, a.result); },
        [&] { return ScreenUrl::setScreenLineState(a.device, a.list, a.result); },
        [&] { return ScreenUrl::setDemoColorSpaceGamut(a.device, a.id, a.values, a.result); },
        [&] { return ScreenUrl::setScreenRegionState(a.device, a.list, a.result); },
        [&] { return ScreenUrl::getScreenColorSpaceInfo(a.device, a.id, a.result); },
        [&] { return ScreenUrl::uploadNiccData(a.device, a.id, QByteArray("x")); },
        [&] { return ScreenUrl::getNiccState(a.device, a.id, a.values); },
        [&] { return ScreenUrl::setBrightnessMode(a.device, a.id, a.values, a.result); },
        [&] { return ScreenUrl::setMouseToScreen(a.device, a.values, a.result); },
        [&] { return ScreenUrl::setOneGamma(a.device, a.id, a.values); },
        [&] { return ScreenUrl::getGamma(a.device, a.id, true); },
        [&] { return ScreenUrl::getGammaCurve(a.device, a.id, a.query, a.list); },
        [&] { return ScreenUrl::getGammaAllList(a.device, a.id, a.result); },
        [&] { return ScreenUrl::setGammaTable(a.device, a.id, a.values); },
        [&] { return ScreenUrl::getFineGray(a.device, a.id, a.result, true); },
        [&] { return ScreenUrl::getFineGray(a.device, a.id, true); },
        [&] { return ScreenUrl::setFineGray(a.device, a.id, a.values); },
        [&] { return ScreenUrl::putPrestoreImageApplyToAll(a.device, a.values, a.result); },
        [&] { return ScreenUrl::getSingleGamma(a.device, a.id, a.result, true); },
        [&] { return Monitor::getMonitorData(a.device, data); },
        [&] { return Monitor::getMonitorHistory(a.device, a.id, 1, 2, a.list); },
        [&] { return Monitor::getMonitorLogs(a.device, 1, 2, data); },
    };
    // The index is printed on failure because the closures have no names; it is the position in
    // the list above, counted from 0.
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_FALSE(calls[i]()) << i;
    EXPECT_TRUE(a == before);
    // Compared separately because data is not part of Args.
    EXPECT_EQ(before.result, data);
    // Checked once at the end: a single package from any of the calls makes this fail.
    EXPECT_TRUE(packages.seen().empty());
}

// Two calls must give the same pointer. Output, ScreenUrl and Monitor do not appear, as the tests
// call their operations statically.
TEST(WrapperTest, EachWrapperIsOneInstance)
{
    EXPECT_EQ(Algorithm::getInstance(), Algorithm::getInstance());
    EXPECT_EQ(Capability::getInstance(), Capability::getInstance());
    EXPECT_EQ(DebugInfo::getInstance(), DebugInfo::getInstance());
    EXPECT_EQ(HwScreenInfo::getInstance(), HwScreenInfo::getInstance());
    EXPECT_EQ(PipeInfo::getInstance(), PipeInfo::getInstance());
    EXPECT_EQ(RvCardDisplayEffect::getInstance(), RvCardDisplayEffect::getInstance());
    QMap<QString, QVariant> result;
    // These two calls come before the check on the last line: an operation must not store anything
    // in the shared instance, where later callers would find it.
    HwScreenInfo::getInstance()->setEdgeDrawMouse(QString(), {}, result);
    HwScreenInfo::getInstance()->setEdgeClearImage(QString(), result);
    EXPECT_TRUE(HwScreenInfo::getInstance()->hwScreenInfo().isEmpty());
}

// Tests the pipeline cache, which lives in the single PipeInfo instance and would therefore carry
// entries from one test to the next.
class PipeCacheTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a broken test does not leave its devices in the cache
    // for the following one.
    void TearDown() override { PipeInfoCache::clear(); }

    // The id is a QVariant so that a test can store it as a number or as text, and both forms
    // occur in the lookup test below.
    static QVariant pipe(const QVariant& id, const QString& name)
    {
        // Stored as a map inside a QVariant, the shape in which a pipe is kept in the list and
        // handed back by toMap.
        return QVariantMap {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    }
};

// Covers both overloads, with and without an output list, and the two conditions that lead to a
// request: the force flag and an uncached device.
TEST_F(PipeCacheTest, ACachedDeviceIsAnsweredFromTheCacheUnlessForced)
{
    PipeInfoCache::set(QStringLiteral("d"), {pipe(1, QStringLiteral("one"))});
    Packages packages;
    EXPECT_TRUE(PipeInfo::getInstance()->getDevicePipes(QStringLiteral("d"), false));
    // An answer from the cache costs no request, so no package may have been prepared.
    EXPECT_TRUE(packages.seen().empty());
    // The old entry shows that the output is replaced: had the cached pipes been appended, two
    // elements would be found below.
    QList<QVariant> pipes {QStringLiteral("old")};
    EXPECT_TRUE(PipeInfo::getInstance()->getDevicePipes(QStringLiteral("d"), pipes, false));
    EXPECT_EQ((QList<QVariant> {pipe(1, QStringLiteral("one"))}), pipes);

    // Forced, or not cached: the list's request is prepared, the answer is false and the list stays.
    EXPECT_FALSE(PipeInfo::getInstance()->getDevicePipes(QStringLiteral("d"), pipes, true));
    // Not forced this time; it is the missing entry that leads to the request.
    EXPECT_FALSE(PipeInfo::getInstance()->getDevicePipes(QStringLiteral("other"), pipes, false));
    // A failed read leaves the caller's list alone, so it still holds the pipe of the successful
    // call before.
    EXPECT_EQ((QList<QVariant> {pipe(1, QStringLiteral("one"))}), pipes);
    // One package for the forced read and one for the uncached device; the two cached reads before
    // added none.
    ASSERT_EQ(2u, packages.seen().size());
    EXPECT_EQ(QStringLiteral("/api/v1/device/pipeline"), packages.seen()[0].getUrl());
    // Asking for an unknown device must not create an empty entry, which the next read would take
    // for a cached answer.
    EXPECT_FALSE(PipeInfoCache::has(QStringLiteral("other")));

    QMap<QString, QVariant> result;
    // An empty list is put for a cached device. The operation reports false and must not drop the
    // device's entry from the cache.
    EXPECT_FALSE(PipeInfo::getInstance()->putDevicePipes(QStringLiteral("d"), {}, result));
    EXPECT_TRUE(PipeInfoCache::has(QStringLiteral("d")));
}

// Looks a pipe up by its text id and checks which entry wins, how the output is filled, and that a
// miss leaves the output alone.
TEST_F(PipeCacheTest, OnePipeIsTheFirstWhoseIdEqualsAndReplacesTheWholeMap)
{
    // The first two ids are the number 3 and the text "3", which read the same as text, so the
    // order in the list decides. The third is no number, so a comparison of integers could not
    // find it.
    PipeInfoCache::set(QStringLiteral("d"), {pipe(3, QStringLiteral("three")), pipe(QStringLiteral("3"), QStringLiteral("again")),
                                             pipe(QStringLiteral("x"), QStringLiteral("ex"))});
    // A device that is cached but has no pipes, as opposed to "none" below, which is not in the
    // cache at all.
    PipeInfoCache::set(QStringLiteral("empty"), {});
    // The stale key must be gone after the first lookup: the output is replaced as a whole and not
    // merged.
    QMap<QString, QVariant> map {{QStringLiteral("stale"), 1}};
    EXPECT_TRUE(PipeInfo::getInstance()->getDeviceOnePipe(QStringLiteral("d"), QStringLiteral("3"), map));
    // The text "3" finds the numeric 3, which comes first, so the name is "three" and not "again".
    EXPECT_EQ(pipe(3, QStringLiteral("three")).toMap(), map);
    EXPECT_TRUE(PipeInfo::getInstance()->getDeviceOnePipe(QStringLiteral("d"), QStringLiteral("x"), map));
    // The second lookup reuses the output, so this also shows that the values of the first pipe
    // have been overwritten.
    EXPECT_EQ(QStringLiteral("ex"), map.value(QStringLiteral("name")).toString());

    const QMap<QString, QVariant> kept = map;
    // Three different misses follow: an unknown id on a cached device, a cached device without
    // pipes, and a device that was never cached. They give the same result.
    EXPECT_FALSE(PipeInfo::getInstance()->getDeviceOnePipe(QStringLiteral("d"), QStringLiteral("4"), map));
    EXPECT_FALSE(PipeInfo::getInstance()->getDeviceOnePipe(QStringLiteral("empty"), QStringLiteral("3"), map));
    EXPECT_FALSE(PipeInfo::getInstance()->getDeviceOnePipe(QStringLiteral("none"), QStringLiteral("3"), map));
    // After a miss the map still holds the pipe found last, so a caller must look at the return
    // value and not at the map.
    EXPECT_EQ(kept, map);
}

// One group form: the catalogue key whose URL its packages must carry, and the call itself.
struct Group {
    const char* key;
    // Passing the id list and a result list selects the overload for several screens; the overload
    // for one screen takes a single id and a result map.
    std::function<bool(Args&)> call;
};

// Each form is measured under a short wait. It must prepare a package for every id, keep the
// caller's event loop running, return true when the time is up and leave the arguments unchanged.
TEST(ScreenGroupTest, EveryGroupFormPreparesOnePackagePerScreenAndWaitsAtMostItsTimeOut)
{
    // The wait of a group is its time-out: 3 s for real, shortened here for the eleven forms.
    const int wait = ScreenUrl::groupWaitMs();
    // Checks the default before it is shortened, as the next test depends on it.
    EXPECT_EQ(3000, wait);
    // The setting is static and shared by the forms, so it applies to every call until it is put
    // back at the end of the test.
    ScreenUrl::setGroupWaitMs(100);
    const std::vector<Group> groups = {
        {"ScreenHDRSwitch", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamHdrSwitch(a.device, a.ids, a.values, a.list); }},
        {"ScreenHDRType", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamHdrMode(a.device, a.ids, a.values, a.list); }},
        {"ScreenHDRPeakBrightness", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamMaxoflight(a.device, a.ids, a.values, a.list); }},
        {"ScreenHDRIlluminance", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamIlluminance(a.device, a.ids, a.values, a.list); }},
        {"ScreenHDRLowgray", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamLowgray(a.device, a.ids, a.values, a.list); }},
        {"ScreenHLGMode", [](Args& a) { return ScreenUrl::putDeviceScreenHdrparamHlgtype(a.device, a.ids, a.values, a.list); }},
        {"Screen3DSwitch", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDSwitch(a.device, a.ids, a.values, a.list); }},
        {"ScreenSourceMode", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDSourceMode(a.device, a.ids, a.values, a.list); }},
        {"Screen3DEyepriority", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDEyepriority(a.device, a.ids, a.values, a.list); }},
        {"Screen3DRighteyeOffset", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDStartposition(a.device, a.ids, a.values, a.list); }},
        {"Screen3DFieldDepth", [](Args& a) { return ScreenUrl::putDeviceScreenthreeDDepthField(a.device, a.ids, a.values, a.list); }},
    };
    // The expected URLs are read from the catalogue, so this test covers the choice of key and
    // leaves the paths to the catalogue's own tests.
    const QMap<QString, QString> catalogue = AllUrlResource::getInstance()->getMapAllUrl();
    for (const Group& g : groups) {
        // Adds the key to each failure message inside the loop, which would otherwise not tell
        // which form was running.
        SCOPED_TRACE(g.key);
        // Made anew in each round, so the count of packages starts at zero and the previous
        // watcher is already gone.
        Packages packages;
        Args args;
        const Args before = args;
        // The caller's events go on during the wait.
        bool dispatched = false;
        // A timer of 0 ms fires once events are processed. As the test itself processes none, the
        // flag can be set just by an event loop running inside the call.
        QTimer::singleShot(0, [&] { dispatched = true; });
        QElapsedTimer clock;
        clock.start();
        // True although no answer ever comes, unlike the forms for one screen: the result does not
        // tell whether any screen was changed.
        EXPECT_TRUE(g.call(args));
        // The limit lies below the 100 ms that were set because a coarse timer may fire up to 5 %
        // early, here at 95 ms.
        EXPECT_GE(clock.elapsed(), 90);
        // Sound: the 100 ms set above; the fault, a wait that ignores the group's and takes a request's time-out,
        // gives 3 s.
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_TRUE(dispatched);
        // The result list is part of the arguments and must still be {4, 5}: without answers
        // nothing is appended or cleared.
        EXPECT_TRUE(args == before);
        // Three ids give three packages, though two of the ids are equal.
        ASSERT_EQ(3u, packages.seen().size());
        const char* const ids[] = {"1", "1", "2"};
        // The packages must come in the order of the ids, as the position is what ties a package
        // to its screen here.
        for (size_t i = 0; i < 3; ++i) {
            // The URL is the same template for each of the three; what differs between the
            // packages is the placeholder.
            EXPECT_EQ(catalogue.value(QString::fromLatin1(g.key)), packages.seen()[i].getUrl());
            EXPECT_EQ(QString::fromLatin1(ids[i]), packages.seen()[i].placeHolders(QStringLiteral("id")));
        }
    }
    // An empty list prepares nothing and still waits.
    Packages packages;
    QList<QVariant> results;
    QElapsedTimer clock;
    clock.start();
    // With no ids there is nothing to wait for, yet the call takes the full wait and returns true.
    // A caller that wants to avoid the delay must check for an empty list itself.
    EXPECT_TRUE(ScreenUrl::putDeviceScreenthreeDSwitch(QString(), QStringList(), {}, results));
    // The same lower limit as for the filled groups, showing that the wait does not depend on the
    // number of screens.
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_TRUE(packages.seen().empty());
    // Puts back the value read at the start, since the next test measures the real wait.
    ScreenUrl::setGroupWaitMs(wait);
}

// Runs one group form with the default wait, so the test takes about 3 s. It relies on the test
// before having restored the setting.
TEST(ScreenGroupTest, TheRealWaitEndsWithinTheRequestTimeOut)
{
    QElapsedTimer clock;
    clock.start();
    QList<QVariant> results;
    // One id is enough, as the wait belongs to the group and not to each screen.
    EXPECT_TRUE(ScreenUrl::putDeviceScreenHdrparamHdrSwitch(QStringLiteral("d"), {QStringLiteral("1")}, {}, results));
    // 5 % of 3000 ms is 150 ms, so the earliest end is at 2850 ms and the limit of 2800 leaves a
    // little room.
    EXPECT_GE(clock.elapsed(), 2800); // a coarse timer may end up to 5 % early
    // Sound: 3 s; the fault, a wait for the answers nothing gives, never ends.
    EXPECT_LT(clock.elapsed(), 6000);
    // The list started empty and no answer came, so a true result together with an empty list
    // means that the wait has simply run out.
    EXPECT_TRUE(results.isEmpty());
}

} // namespace
