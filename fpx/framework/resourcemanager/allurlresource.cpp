/*
 * Builds an in-memory table that turns a symbolic resource name into a full URL template, so
 * callers hold names rather than path text. The rows live in constant arrays, one per resource
 * family, and a shared template helper copies an array into the map with the prefix put in front.
 * The first request for the instance runs the constructor, which calls one loader per array; after
 * that the map is only read and handed out by value. The prefix has to be set before the loaders
 * run, because it is baked into the stored values.
 */
#include "allurlresource.h"

#include <cstddef>

namespace {

// One row of the catalogue, held as two plain pointers to string literals, so a row owns nothing
// and the arrays need no run-time construction. The fields are filled by position: swapping them
// still compiles, but would make the path the lookup key. Leaving out the second field also
// compiles and gives a null path, which converts to an empty string, so the entry would hold just
// the prefix. Array lengths are deduced, so adding a row needs no change to a size, only to the
// count in the comment above the array.
struct UrlRow {
    // The lookup key, compared exactly and with regard to case. This matters here: "Device_HDMode"
    // leads to /api/v1/device/hw/hdmode, while "Device_HdMode" leads to
    // /api/v1/device/inputs/{id}/hdmode. Both entries exist side by side, so changing the case of
    // a name can turn it into another resource instead of a failed lookup.
    const char* name;
    // Placeholders are ordinary characters to this code, which neither checks nor replaces them.
    // Paths need not be unique: "Device_GetCabinetCoefficients" and
    // "Device_PutCabinetCoefficients" share one path, so a URL can't be mapped back to a single
    // name. A row has no field for the HTTP method either, so whoever sends the request must
    // choose it.
    const char* path; // after the prefix
};

// Device hardware, synchronisation, test mode and log (29 names).
const UrlRow kHwInfo[] = {
    {"Device_Hwinfo", "/device/hw"},
    {"Device_System", "/device/hw/system"},
    {"Device_Customemit", "/device/hw/threed/emitter"},
    {"Device_PipeThreeDSingaldelaytime", "/device/hw/threed/signaldelaytime"},
    {"Device_Customdata", "/device/hw/customdata"},
    {"Device_BackInfo", "/device/hw/hotbackup"},
    {"Device_IncreaseVideoDelay", "/device/hw/syncinfo/increasevideodelay"},
    {"Device_SyncInfo", "/device/hw/syncinfo"},
    {"Device_SyncInfoFrequency", "/device/hw/syncinfo/frequency"},
    {"Device_SyncInfoInput", "/device/hw/syncinfo/input"},
    {"Device_SyncInfoExternalInput", "/device/hw/syncinfo/externalinput"},
    {"Device_Rename", "/device/hw/customname"},
    {"Device_BackGroundPicture", "/device/hw/deviceimage"},
    {"Device_BackGroundPictureToggle", "/device/hw/deviceimagetoggle"},
    {"Device_Mapping", "/device/hw/mapping"},
    {"Device_Sreencontrol", "/device/hw/displaymode"},
    {"Device_NoSignalImage", "/device/hw/abnormal/nosignalimage"},
    {"Device_HwUpdate", "/device/hw/update"},
    {"Device_HwUpdateProgress", "/device/hw/updateprogress"},
    {"Device_EnterHwMode", "/device/hw/enterhwmode"},
    {"Device_HDMode", "/device/hw/hdmode"},
    {"Device_Version", "/device/hw/version"},
    {"Device_TestMode", "/device/hw/testmode"},
    {"Device_TestModePattern", "/device/hw/testmode/pattern"},
    {"Device_TestImagePos", "/device/hw/testmode/image/location"},
    {"Device_TestImageRegion", "/device/hw/testmode/image/scope"},
    {"Device_TestImagePath", "/device/hw/testmode/image"},
    {"Device_LogLevel", "/device/log/level"},
    {"Device_LogReserve", "/device/log/age"},
};

// Pipelines and channels (54 names).
const UrlRow kPipes[] = {
    {"Device_Pipes", "/device/pipeline"},
    {"Device_PipeInfo", "/device/pipeline/{id}"},
    {"Device_PipeInputId", "/device/pipeline/{id}/inputid"},
    {"Device_PipeMirrorMode", "/device/pipeline/{id}/mirrormode"},
    {"Device_PipeImageHandleType", "/device/pipeline/{id}/imagehandletype"},
    {"Device_PipeThreeD", "/device/pipeline/{id}/threed"},
    {"Device_PipeThreeDSwitch", "/device/pipeline/{id}/3d/switch"},
    {"Device_PipeThreeDType", "/device/pipeline/{id}/3d/sourcemode"},
    {"Device_PipeThreeDEyepriority", "/device/pipeline/{id}/3d/eyepriority"},
    {"Device_PipeThreeDSourcenadj", "/device/pipeline/{id}/3d/fielddepth"},
    {"Device_PipeThreeDStartposition", "/device/pipeline/{id}/3d/righteyeoffset"},
    {"Device_PipeThreeDDepthField", "/device/pipeline/{id}/3d/fielddepth"},
    {"Device_PipeHDRHLGType", "/device/pipeline/{id}/hdr/hlgmode"},
    {"Device_PipeHDRType", "/device/pipeline/{id}/hdr/mode"},
    {"Device_PipeHDRMaxoflight", "/device/pipeline/{id}/hdr/peakbrightness"},
    {"Device_PipeHDRIlluminance", "/device/pipeline/{id}/hdr/illuminance"},
    {"Device_PipeHDRLowgray", "/device/pipeline/{id}/hdr/lowgray"},
    {"Device_PipeBrightness", "/device/pipeline/{id}/brightness"},
    {"Device_PipeColorTemperature", "/device/pipeline/{id}/colortemperature"},
    {"Device_PipeGamma", "/device/pipeline/{id}/gamma"},
    {"Device_Pipe18Bit", "/device/pipeline/{id}/18bit"},
    {"Device_PipeSeamAdjustment", "/device/pipeline/{id}/seamadjustment"},
    {"Device_PipeColorAdjust", "/device/pipeline/{id}/coloradjustment"},
    {"Device_PipeLowLatency", "/device/pipeline/{id}/lowlatency"},
    {"Device_PipeHDRSwitch", "/device/pipeline/{id}/hdr/switch"},
    {"Device_PipePrestoreImage", "/device/pipeline/{id}/prestoreimage/image"},
    {"Device_PipePrestoreImagePos", "/device/pipeline/{id}/prestoreimage/imageposition"},
    {"Device_PipePrestoreImageRegion", "/device/pipeline/{id}/prestoreimage/imageregion"},
    {"Device_PipeStartImageSwitch", "/device/pipeline/{id}/prestoreimage/bootimage"},
    {"Device_PipeStartImageTime", "/device/pipeline/{id}/prestoreimage/boottimespan"},
    {"Device_PipeCableDisconnect", "/device/pipeline/{id}/prestoreimage/cabledisstatus"},
    {"Device_PipeDVINoSignal", "/device/pipeline/{id}/prestoreimage/dvinosignal"},
    {"Device_PipeHandleZoomSwitch", "/device/pipeline/{id}/handle/zooms"},
    {"Device_PipeGlobalScreenSwitch", "/device/pipeline/{id}/handle/globalscreens"},
    {"Device_PipeInterceptionPosition", "/device/pipeline/{id}/handle/interceptionposition"},
    {"Device_PipeInterceptionSize", "/device/pipeline/{id}/handle/interceptionsize"},
    {"Device_PipeZoomMode", "/device/pipeline/{id}/handle/zoommode"},
    {"Device_PipeDisplayAreaPosition", "/device/pipeline/{id}/handle/displayareaposition"},
    {"Device_PipeDisplayAreaSize", "/device/pipeline/{id}/handle/displayareasize"},
    {"Device_PipeGroupScreenIds", "/device/pipeline/{id}/gid"},
    {"Device_PipeGroupScreenRelativePoint", "/device/pipeline/{id}/relativepoint"},
    {"Device_PipeHandleParameters", "/device/pipeline/{id}/handle"},
    {"ChannelHue", "/device/channel/{id}/hue"},
    {"ChannelContrast", "/device/channel/{id}/contrast"},
    {"ChannelSaturation", "/device/channel/{id}/saturation"},
    {"ChannelBlackLevel", "/device/channel/{id}/blacklevel"},
    {"Channel3D", "/device/channel/{id}/3d"},
    {"Channel3DSwtich", "/device/channel/{id}/3d/switch"},
    {"Channel3DSourceMode", "/device/channel/{id}/sourcemode"},
    {"Channel3DEyePriority", "/device/channel/{id}/eyepriority"},
    {"Channel3DRightEyeOffset", "/device/channel/{id}/righteyeoffset"},
    {"Channel3DFieldDepth", "/device/channel/{id}/3d/fielddepth"},
    {"ChannelHDR", "/device/channel/{id}/hdr"},
    {"ChannelHDRSwitch", "/device/channel/{id}/hdr/switch"},
};

// Correction operations (31 names).
const UrlRow kCorrectionop[] = {
    {"Device_CorrectionAction", "/device/correctionop/screens/{id}/action"},
    {"Device_uploadCoefficient", "/device/correctionop/coefficient"},
    {"Device_TestFlash", "/device/correctionop/flash"},
    {"Device_AdjustCoefficient", "/device/correctionop/linecoefficient"},
    {"Device_AdjustRGBCoefficient", "/device/correctionop/regionrgbcoefficient"},
    {"Device_AdjustHSLCoefficient", "/device/correctionop/regionhslcoefficient"},
    {"Device_ScreenEffectMode", "/device/correctionop/screens/{id}/effectmode"},
    {"Device_SetCabinetCorrect", "/device/correctionop/cabinets/{id}/effectmode"},
    {"Device_SetCabinetsCorrect", "/device/correctionop/cabinets/effectmode"},
    {"Device_GetCabinetsCorrect", "/device/correctionop/cabinets/{id}/effectmode"},
    {"Device_LoadCabinetsCorrect", "/device/correctionop/cabinets/loadcoefficient"},
    {"Device_ClearCabinetsCorrect", "/device/correctionop/cabinets/clearcoefficient"},
    {"Device_CorrectionEnable", "/device/correctionop/cabinets/correctionenable"},
    {"Device_GetCorrectionEnable", "/device/correctionop/cabinets/{id}/correctionenable"},
    {"Device_CorrectionGrayDisplay", "/device/correctionop/cabinets/graydisplay"},
    {"Device_CorrectionGrayCoeff", "/device/correctionop/cabinets/graycoefficient"},
    {"Device_CorrectionThreshold", "/device/correctionop/cabinets/correctionthreshold"},
    {"Device_CorrectionGrayGather", "/device/correctionop/cabinets/graygather"},
    {"Device_CorrectionGrayRGB", "/device/correctionop/cabinets/grayrgb"},
    {"Device_SetCorrectionNiccData", "/device/correctionop/cabinets/nicc"},
    {"Device_GetCorrectionNiccData", "/device/correctionop/cabinets/{id}/nicc"},
    {"Device_CorrectionColorManageMode", "/device/correctionop/cabinets/colorcoeffadjust"},
    {"Device_ScreenNiccData", "/device/correctionop/screens/{id}/nicc"},
    {"Device_ScreenCorrColorMode", "/device/correctionop/screens/{id}/colorcoeffadjust"},
    {"Device_GetCorrectionColorManageMode", "/device/correctionop/cabinets/{id}/colorcoeffadjust"},
    {"Device_SetCorrectionNiccMeasure", "/device/correctionop/cabinets/niccmeasures"},
    {"Device_GetCorrectionNiccMeasure", "/device/correctionop/cabinets/{id}/niccmeasures"},
    {"Device_SaveCabCofficient", "/device/correctionop/screens/{id}/usereffectadjustcoeffsave"},
    {"Device_GetCabinetCoefficients", "/device/correctionop/cabinets/{id}/coefficient"},
    {"Device_PutCabinetCoefficients", "/device/correctionop/cabinets/{id}/coefficient"},
    {"Device_SaveCabinetsCofficient", "/device/correctionop/cabinets/savecoefficient"},
};

// Outputs (7 names).
const UrlRow kOutPuts[] = {
    {"Device_AllOutputsInfo", "/device/outputs"},
    {"Device_OutputInfo", "/device/outputs/{outputid}"},
    {"Device_AllOutputsPipeMapping", "/device/outputs/pipelinemapping"},
    {"Device_OutputPipeMapping", "/device/outputs/{outputid}/pipeline"},
    {"Device_OutputEnable", "/device/outputs/{outputid}/enable"},
    {"Device_OutputResolution", "/device/outputs/{outputid}/resolution"},
    {"Device_OutputOffset", "/device/outputs/{outputid}/offset"},
};

// Cabinets and receiving cards (108 names).
const UrlRow kCabinets[] = {
    {"Device_Sendcfgfile", "/device/cabinets/{id}/sendcfgfile"},
    {"Device_cfgfile", "/device/cabinets/cfgfile"},
    {"Device_CabMapping", "/device/cabinets/{id}/mapping"},
    {"Device_RxsInfo", "/device/cabinets/rxs"},
    {"Device_AllCabinets", "/device/cabinets"},
    {"Device_AllCabinetsBase", "/device/cabinets/baseinfo"},
    {"Device_Multi_CabFineGray", "/device/cabinets/finegray"},
    {"Device_Single_CabFineGray", "/device/cabinets/{id}/finegray"},
    {"Device_Multi_CabCorrection", "/device/cabinets/correction"},
    {"Device_Single_CabCorrection", "/device/cabinets/{id}/correction"},
    {"Device_CabBootImageRegion", "/device/cabinets/bootimage/imageregion"},
    {"Device_Multi_CabBootImageTime", "/device/cabinets/bootimage/boottimespan"},
    {"Device_Single_CabBootImageTime", "/device/cabinets/{id}/bootimage/boottimespan"},
    {"Device_Multi_CabAbnormalDisconnected", "/device/cabinets/abnormalscreen/cabledisconnected"},
    {"Device_Single_CabAbnormalDisconnected", "/device/cabinets/{id}/abnormalscreen/cabledisconnected"},
    {"Device_Multi_CabPrestoreImage", "/device/cabinets/cabprestoreimage"},
    {"Device_Single_CabPrestoreImage", "/device/cabinets/{id}/cabprestoreimage"},
    {"Device_Multi_CommunicationDetecter", "/device/cabinets/enableber"},
    {"Device_Single_CommunicationDetecter", "/device/cabinets/{id}/enableber"},
    {"Device_Single_TestImage", "/device/cabinets/{id}/testpattern"},
    {"Device_Multi_TestImage", "/device/cabinets/testpattern"},
    {"Device_CommunicationDetecterData", "/device/cabinets/{id}/communicationerror"},
    {"Device_S_CabinetPhySize", "/device/cabinets/{id}/physicalsize"},
    {"Device_M_CabinetPhySize", "/device/cabinets/physicalsize"},
    {"Device_S_CabinetWeight", "/device/cabinets/{id}/weight"},
    {"Device_M_CabinetWeight", "/device/cabinets/weight"},
    {"Device_S_CabinetPower", "/device/cabinets/{id}/power"},
    {"Device_M_CabinetPower", "/device/cabinets/power"},
    {"Device_S_CabinetVoltage", "/device/cabinets/{id}/voltage"},
    {"Device_M_CabinetVoltage", "/device/cabinets/voltage"},
    {"Device_CabinetSingleBrightness", "/device/cabinets/{id}/brightness"},
    {"Device_CabinetMultBrightness", "/device/cabinets/brightness"},
    {"Device_CabinetSingleGamma", "/device/cabinets/{id}/gamma"},
    {"Device_CabinetMultGamma", "/device/cabinets/gamma"},
    {"Device_CabinetSingleBeacon", "/device/cabinets/{id}/beacon"},
    {"Device_CabinetMultBeacon", "/device/cabinets/beacon"},
    {"Device_CabSingleLightState", "/device/cabinets/{id}/indicatorlight"},
    {"Device_CabMultLightState", "/device/cabinets/indicatorlight"},
    {"Device_CabinetSingleColorTemp", "/device/cabinets/{id}/colortemperature"},
    {"Device_CabinetMultColorTemp", "/device/cabinets/colortemperature"},
    {"Device_CabinetRvSingleColorTemp", "/device/cabinets/{id}/rx/colortemperature"},
    {"Device_CabinetRvMultColorTemp", "/device/cabinets/rx/colortemperature"},
    {"Device_IsCustomGammaSingal", "/device/cabinets/{id}/enablecustomgamma"},
    {"Device_IsCustomGammaMult", "/device/cabinets/enablecustomgamma"},
    {"Device_S_CabinetGammaCustomValue", "/device/cabinets/{id}/customgamma"},
    {"Device_M_CabinetGammaCustomValue", "/device/cabinets/customgamma"},
    {"Device_CabinetGammaCurveInfo", "/device/cabinets/{id}/gammacurveinfo"},
    {"Device_S_CabinetRgbGain", "/device/cabinets/{id}/rgbgain"},
    {"Device_M_CabinetRgbGain", "/device/cabinets/rgbgain"},
    {"Device_S_Cabinet18bitMode", "/device/cabinets/{id}/eighteenbitmode"},
    {"Device_M_Cabinet18bitMode", "/device/cabinets/eighteenbitmode"},
    {"Device_S_CabinetSolid", "/device/cabinets/{id}/solid"},
    {"Device_M_CabinetSolid", "/device/cabinets/solid"},
    {"Device_CabinetsAllFlags", "/device/cabinets/flags"},
    {"Device_CabinetsFlags", "/device/cabinets/cabinetflags"},
    {"Device_CabinetsRxFlags", "/device/cabinets/recvcardflags"},
    {"Device_CabinetsModuleFlags", "/device/cabinets/moduleflags"},
    {"Device_Multi_Prestoreimage", "/device/cabinets/prestoreimage/image"},
    {"Device_Single_Prestoreimage", "/device/cabinets/{id}/prestoreimage/image"},
    {"Device_Multi_CabPrestoreimagePreview", "/device/cabinets/prestoreimage/preview"},
    {"Device_Single_CabPrestoreimagePreview", "/device/cabinets/{id}/prestoreimage/preview"},
    {"Device_Multi_CabBootImagePreview", "/device/cabinets/bootimage/preview"},
    {"Device_Single_CabBootImagePreview", "/device/cabinets/{id}/bootimage/preview"},
    {"Device_RvCards", "/device/cabinets/rx"},
    {"Device_RvCardUpdate", "/device/cabinets/rvupdate"},
    {"Device_RvCardUpdateLoad", "/device/cabinets/rvupdateload"},
    {"Device_RvCardUpdateProg", "/device/cabinets/rvupdateprogress"},
    {"Device_RvCardFirmware", "/device/cabinets/rvfirmware/{id}/{type}"},
    {"Device_DetecteSetErrorRateTime", "/device/cabinets/{id}/berdt"},
    {"Device_Single_DetecteErrorRateTime", "/device/cabinets/{id}/berdt"},
    {"Device_Multi_DetecteErrorRateTime", "/device/cabinets/berdt"},
    {"Device_DisplayGainData", "/device/cabinets/{id}/gaininfo"},
    {"Device_S_CabinetConfigfile", "/device/cabinets/{id}/rvcardconfig"},
    {"Device_M_CabinetConfigfile", "/device/cabinets/rvcardconfig"},
    {"Device_S_CabFamilyName", "/device/cabinets/{id}/familyname"},
    {"Device_M_CabFamilyName", "/device/cabinets/familyname"},
    {"Device_S_CabShortName", "/device/cabinets/{id}/shortname"},
    {"Device_M_CabShortName", "/device/cabinets/shortname"},
    {"Device_S_CabmfrsName", "/device/cabinets/{id}/mfrsname"},
    {"Device_S_AllCabmfrsName", "/device/cabinets/mfrsname"},
    {"Device_M_CabmfrsName", "/device/cabinets/mfrsname"},
    {"Device_S_CabPointSpace", "/device/cabinets/{id}/pointspace"},
    {"Device_M_CabPointSpace", "/device/cabinets/pointspace"},
    {"Device_S_CabType", "/device/cabinets/{id}/cabtype"},
    {"Device_M_CabType", "/device/cabinets/cabtype"},
    {"Device_S_AllCabType", "/device/cabinets/cabtype"},
    {"Device_S_AllCabChip", "/device/cabinets/cabchip"},
    {"Device_S_CabRecvName", "/device/cabinets/{id}/recvname"},
    {"Device_S_CabSN", "/device/cabinets/{id}/cabsn"},
    {"Device_S_CabRecvRate", "/device/cabinets/{id}/recvrate"},
    {"Device_CabinetLightAllParam", "/device/cabinets/{id}/cabinetlightallparam"},
    {"Device_CabinetGetXBitEnable", "/device/cabinets/{id}/xbitenable"},
    {"Device_CabinetsSetXBitEnable", "/device/cabinets/xbitenable"},
    {"Device_CabinetSetXBitEnable", "/device/cabinets/{id}/xbitenable"},
    {"Device_CabinetFineGrayConfig", "/device/cabinets/{id}/finegrayconfig"},
    {"Device_CabinetXBitRGBPhase", "/device/cabinets/xbitrgbphase"},
    {"Device_CabinetXBitGrayScale", "/device/cabinets/xbitgrayscale"},
    {"Device_CabinetXBitJitterMode", "/device/cabinets/xbitjittermode"},
    {"Device_CabinetXBitHighLowMode", "/device/cabinets/xbithighlowmode"},
    {"Device_CabinetsXBitRGBPhase", "/device/cabinets/{id}/xbitrgbphase"},
    {"Device_CabinetsXBitGrayScale", "/device/cabinets/{id}/xbitgrayscale"},
    {"Device_CabinetsXBitJitterMode", "/device/cabinets/{id}/xbitjittermode"},
    {"Device_CabinetsXBitHighLowMode", "/device/cabinets/{id}/xbithighlowmode"},
    {"Device_CabinetsXBitMode", "/device/cabinets/xbitmode"},
    {"Device_CabinetXBitMode", "/device/cabinets/{id}/xbitmode"},
    {"Device_CabinetRGBBrightness", "/device/cabinets/{id}/rgbbrightness"},
    {"Device_CabinetsRGBBrightness", "/device/cabinets/rgbbrightness"},
    {"Device_CabinetRecvCards", "/device/cabinets/{id}/rxs"},
};

// Inputs (15 names).
const UrlRow kInputs[] = {
    {"Device_AllInputs", "/device/inputs"},
    {"Device_Signal", "/device/inputs/{id}/signal"},
    {"Device_HdMode", "/device/inputs/{id}/hdmode"},
    {"Device_Backup", "/device/inputs/{id}/backup"},
    {"Device_ClearBackup", "/device/inputs/{id}/backup/reset"},
    {"Device_OneEDID", "/device/inputs/{id}/edid"},
    {"Device_Hue", "/device/inputs/{id}/hue"},
    {"Device_Contrast", "/device/inputs/{id}/contrast"},
    {"Device_Saturation", "/device/inputs/{id}/saturation"},
    {"Device_Blacklevel", "/device/inputs/{id}/blacklevel"},
    {"Device_SelLineState", "/device/inputs/{id}/selectlinestate"},
    {"Device_SelRegionState", "/device/inputs/{id}/selectregionstate"},
    {"Device_MouseToScreen", "/device/inputs/{id}/mousetoscreen"},
    {"Device_VideoSourceBitDepth", "/device/inputs/{id}/bitdepth"},
    {"Device_AllBackup", "/device/inputs/backup"},
};

// Screens (69 names).
const UrlRow kScreens[] = {
    {"Device_AllScreens", "/device/screens"},
    {"ScreenRgbBrightness", "/device/screens/{id}/rgbbrightness"},
    {"ScreenBrightness", "/device/screens/{id}/brightness"},
    {"ScreenGamma", "/device/screens/{id}/gamma"},
    {"ScreenGammaCurve", "/device/screens/{id}/gammacurve"},
    {"ScreenColorTemperature", "/device/screens/{id}/colortemperature"},
    {"ScreenGamut", "/device/screens/{id}/gamut"},
    {"ScreenXbit", "/device/screens/{id}/xbit"},
    {"ScreenLowLatency", "/device/screens/{id}/lowlatency"},
    {"ScreenFineGray", "/device/screens/{id}/finegray"},
    {"ScreenUniformDisplay", "/device/screens/{id}/uniformdisplay"},
    {"ScreenHDRSwitch", "/device/screens/{id}/hdr"},
    {"ScreenHDRType", "/device/screens/{id}/hdr/mode"},
    {"ScreenHLGMode", "/device/screens/{id}/hdr/hlgmode"},
    {"ScreenHDRPeakBrightness", "/device/screens/{id}/hdr/peakbrightness"},
    {"ScreenHDRIlluminance", "/device/screens/{id}/hdr/illuminance"},
    {"ScreenHDRLowgray", "/device/screens/{id}/hdr/lowgray"},
    {"Screen3DSwitch", "/device/screens/{id}/threed"},
    {"ScreenSourceMode", "/device/screens/{id}/threed/sourcemode"},
    {"Screen3DEyepriority", "/device/screens/{id}/threed/eyepriority"},
    {"Screen3DRighteyeOffset", "/device/screens/{id}/threed/righteyeoffset"},
    {"Screen3DFieldDepth", "/device/screens/{id}/threed/fielddepth"},
    {"ScreenCabledisconnect", "/device/screens/{id}/abnormalscreen/cabledisconnected"},
    {"ScreenPrestoreImageApplay", "/device/screens/{id}/prestoreimage"},
    {"ScreenPrestoreImage", "/device/screens/{id}/cabprestoreimage"},
    {"ScreenBootTimeSpan", "/device/screens/{id}/bootimage/boottimespan"},
    {"ScreenBootImagePreview", "/device/screens/{id}/prestoreimage/preview"},
    {"SenderTestMode", "/device/screens/{id}/txtestpattern"},
    {"ReceiveTestMode", "/device/screens/{id}/rxtestpattern"},
    {"ScreenHwScreenTag", "/device/screens/enable"},
    {"ScreenShowlineState", "/device/screens/isshowlinestate"},
    {"ScreenNormalDisplay", "/device/screens/normaldisplay"},
    {"ScreenColorsWitchData", "/device/screens/colorswitchdata"},
    {"ScreenGammaTable", "/device/screens/{id}/gammatable"},
    {"ScreenSetInput", "/device/screens/{id}/setinput"},
    {"ScreenGrayScale", "/device/screens/{id}/grayscale"},
    {"ScreenBrightnessMode", "/device/screens/{id}/brightnessmode"},
    {"ScreenXbitMode", "/device/screens/{id}/xbitmode"},
    {"ScreenGenlock", "/device/screens/{id}/genlockdata"},
    {"ScreenGenlockEnable", "/device/screens/{id}/genlock/enable"},
    {"ScreenGenlockType", "/device/screens/{id}/genlock/type"},
    {"ScreenGenlockInput", "/device/screens/{id}/genlock/input"},
    {"ScreenGenlockFrequency", "/device/screens/{id}/genlock/frequency"},
    {"ScreenVideoDelay", "/device/screens/{id}/increaseVideoDelay"},
    {"ScreenCapacity", "/device/screens/capacity"},
    {"ScreenTxTestPatternDisable", "/device/screens/{id}/txtestpattern/disable"},
    {"ScreenUpdateName", "/device/screens/name"},
    {"ScreenSolid", "/device/screens/{id}/solid"},
    {"ScreenSaveColorTemperature", "/device/screens/{id}/savecolortemperature"},
    {"ScreenQuickTouch", "/device/screens/autoconfiguration/base"},
    {"ScreenAdvancedTouch", "/device/screens/autoconfiguration/senior"},
    {"ScreenDisplayMode", "/device/screens/{id}/displaymode"},
    {"ScreenColorSpaceInit", "/device/screens/colorspaceinit"},
    {"ScreenColor", "/device/screens/displaycolor"},
    {"ScreenDemoGamut", "/device/screens/demogamut"},
    {"ScreenColorSpaceRecover", "/device/screens/colorspacerecover"},
    {"ScreenColorSpaceInfo", "/device/screens/colorspaceledinfo"},
    {"ScreenNiccFile", "/device/screens/niccconfig"},
    {"ScreenNiccState", "/device/screens/niccstate"},
    {"ScreenSeamAdjustment", "/device/screens/{id}/seamadjustment"},
    {"Device_SwitchColorFromSrcToTarget", "/device/screens/{id}/colorchange"},
    {"Device_SkinProtect", "/device/screens/{id}/enableskinprotect"},
    {"Device_ToleranceImage", "/device/screens/{id}/enabletolerance"},
    {"Device_ColorCorrection", "/device/screens/{id}/colorcorrection"},
    {"Device_WhiteBlackColorCorrection", "/device/screens/{id}/whiteblackcolorcorrection"},
    {"Device_ResetColorCorrection", "/device/screens/{id}/resetcolorcorrection"},
    {"Device_ResetColorReplace", "/device/screens/{id}/resetcolorreplace"},
    {"Device_ColorCorrecttionTrigger", "/device/screens/{id}/colorcorrecttiontrigger"},
    {"Device_ColorReplaceTrigger", "/device/screens/{id}/colorreplacetrigger"},
};

// Factory operations on cabinets (53 names).
const UrlRow kFactoryop[] = {
    {"Cabinet_CreateCabinet", "/device/factoryop/cabinets/{id}/struct"},
    {"Cabinet_SmartGroup", "/device/factoryop/cabinets/{id}/struct/temppattern"},
    {"Cabinet_FlashTopoInfo", "/device/factoryop/cabinets/{id}/struct/flash"},
    {"Cabinet_ModuleInfo", "/device/factoryop/cabinets/{id}/struct/module"},
    {"Cabinet_CapabilityParam", "/device/factoryop/cabinets/{id}/capability"},
    {"Cabinet_DecodeParam", "/device/factoryop/cabinets/{id}/decodechipparameter"},
    {"Cabinet_ChipRegister", "/device/factoryop/cabinets/{id}/chipregister"},
    {"Cabinet_RemoveBrokenLight", "/device/factoryop/cabinets/{id}/removebrokenlight"},
    {"Cabinet_RvExtendParams", "/device/factoryop/cabinets/{id}/struct/extends"},
    {"Cabinet_SecClockExtend", "/device/factoryop/cabinets/{id}/struct/extends/secclockextend"},
    {"Cabinet_SignalPolarity", "/device/factoryop/cabinets/{id}/struct/extends/signalpolarity"},
    {"Cabinet_RvCardLight", "/device/factoryop/cabinets/{id}/struct/extends/rvcardlight"},
    {"Cabinet_SlowlyBrightness", "/device/factoryop/cabinets/{id}/struct/extends/slowlybrightness"},
    {"Cabinet_SignalDelay", "/device/factoryop/cabinets/{id}/struct/extends/signaldelay"},
    {"Cabinet_SmartSetBackStep", "/device/factoryop/cabinets/{id}/struct/smartset/backstep"},
    {"Cabinet_SmartSetBaseInfo", "/device/factoryop/cabinets/{id}/struct/smartset/baseinfo"},
    {"Cabinet_SmartSetOEType", "/device/factoryop/cabinets/{id}/struct/smartset/oetype"},
    {"Cabinet_SmartSetRGBOrder", "/device/factoryop/cabinets/{id}/struct/smartset/orderofrgb"},
    {"Cabinet_SmartSetDataGroup", "/device/factoryop/cabinets/{id}/struct/smartset/groupofdata"},
    {"Cabinet_SmartSetScanInfo", "/device/factoryop/cabinets/{id}/struct/smartset/scanninfo"},
    {"Cabinet_SmartSetRunningData", "/device/factoryop/cabinets/{id}/struct/smartset/pointflow"},
    {"Cabinet_SmartSetRealTimeRGBOrder", "/device/factoryop/cabinets/{id}/struct/smartset/rgbindex"},
    {"Cabinet_SmartSetCommand", "/device/factoryop/cabinets/{id}/struct/smartset"},
    {"Cabinet_MaxLoadedPixel", "/device/factoryop/cabinets/{id}/maxloadedpixels"},
    {"Cabinet_SmartSetDrivelight", "/device/factoryop/cabinets/{id}/struct/smartset/drivelightingindex"},
    {"Cabinet_SmartSetPointIndex", "/device/factoryop/cabinets/{id}/struct/smartset/pointindex"},
    {"Cabinet_SmartSetScanIndex", "/device/factoryop/cabinets/{id}/struct/smartset/scanindex"},
    {"Cab_M_CreateCabinet", "/device/factoryop/cabinets/struct"},
    {"Cab_M_SmartGroup", "/device/factoryop/cabinets/struct/temppattern"},
    {"Cab_M_FlashTopoInfo", "/device/factoryop/cabinets/struct/flash"},
    {"Cab_M_ModuleInfo", "/device/factoryop/cabinets/struct/module"},
    {"Cab_M_CapabilityParam", "/device/factoryop/cabinets/capability"},
    {"Cab_M_DecodeParam", "/device/factoryop/cabinets/decodechipparameter"},
    {"Cab_M_ChipRegister", "/device/factoryop/cabinets/chipregister"},
    {"Cab_M_RemoveBrokenLight", "/device/factoryop/cabinets/removebrokenlight"},
    {"Cab_M_RvExtendParams", "/device/factoryop/cabinets/struct/extends"},
    {"Cab_M_SecClockExtend", "/device/factoryop/cabinets/struct/extends/secclockextend"},
    {"Cab_M_SignalPolarity", "/device/factoryop/cabinets/struct/extends/signalpolarity"},
    {"Cab_M_RvCardLight", "/device/factoryop/cabinets/struct/extends/rvcardlight"},
    {"Cab_M_SlowlyBrightness", "/device/factoryop/cabinets/struct/extends/slowlybrightness"},
    {"Cab_M_SignalDelay", "/device/factoryop/cabinets/struct/extends/signaldelay"},
    {"Cab_M_SmartSetBackStep", "/device/factoryop/cabinets/struct/smartset/backstep"},
    {"Cab_M_SmartSetBaseInfo", "/device/factoryop/cabinets/struct/smartset/baseinfo"},
    {"Cab_M_SmartSetOEType", "/device/factoryop/cabinets/struct/smartset/oetype"},
    {"Cab_M_SmartSetRGBOrder", "/device/factoryop/cabinets/struct/smartset/orderofrgb"},
    {"Cab_M_SmartSetDataGroup", "/device/factoryop/cabinets/struct/smartset/groupofdata"},
    {"Cab_M_SmartSetScanInfo", "/device/factoryop/cabinets/struct/smartset/scanninfo"},
    {"Cab_M_SmartSetRunningData", "/device/factoryop/cabinets/struct/smartset/pointflow"},
    {"Cab_M_SmartSetRealTimeRGBOrder", "/device/factoryop/cabinets/struct/smartset/rgbindex"},
    {"Cab_M_SmartSetCommand", "/device/factoryop/cabinets/struct/smartset"},
    {"Cab_M_SmartSetDrivelight", "/device/factoryop/cabinets/struct/smartset/drivelightingindex"},
    {"Cab_M_SmartSetPointIndex", "/device/factoryop/cabinets/struct/smartset/pointindex"},
    {"Cab_M_SmartSetScanIndex", "/device/factoryop/cabinets/struct/smartset/scanindex"},
};

// Capabilities (2 names).
const UrlRow kCapability[] = {
    {"Capability_AllChipType", "/device/capability/chips"},
    {"Capability_RowDecodeType", "/device/capability/decodechips"},
};

// Drawing on the hardware screen (edge brightness adjustment and correction) (14 names).
const UrlRow kHwScreen[] = {
    {"HwScreen_DrawLine", "/device/hwscreen/edgebrightadjust/drawline"},
    {"HwScreen_DrawSectionLine", "/device/hwscreen/edgebrightadjust/drawsectionalline"},
    {"HwScreen_DrawRect", "/device/hwscreen/edgebrightadjust/drawrect"},
    {"HwScreen_DrawMouse", "/device/hwscreen/edgebrightadjust/drawmouse"},
    {"HwScreen_EdgetChangeBK", "/device/hwscreen/edgebrightadjust/backgroundchanged"},
    {"HwScreen_CorrectChangeBK", "/device/hwscreen/correction/backgroundchanged"},
    {"HwScreen_EdgetSwitch", "/device/hwscreen/edgebrightadjust"},
    {"HwScreen_CorrectSwitch", "/device/hwscreen/correction"},
    {"HwScreen_EdgeClear", "/device/hwscreen/edgebrightadjust/clear"},
    {"HwScreen_CorrectClear", "/device/hwscreen/correction/clear"},
    {"HwScreen_DrawCorrectRegion", "/device/hwscreen/correction/drawregion"},
    {"HwScreen_DrawCorrectID", "/device/hwscreen/correction/drawid"},
    {"HwScreen_ShowVedioSource", "/device/hwscreen/correction/displayvideosource"},
    {"HwScreen_EdgeUpdateScreen", "/device/hwscreen/edgebrightadjust/updatescreen"},
};

// Monitoring (4 names).
const UrlRow kMonitor[] = {
    {"MonitorData", "/device/monitor/data"},
    {"MonitorHistory", "/device/monitor/cabinet/history/{id}"},
    {"MonitorLog", "/device/monitor/logs"},
    {"MonitorState", "/device/monitor/state"},
};

// Cabinet self-test (3 names).
const UrlRow kSelfTestop[] = {
    {"SelfTest_CabReadPara", "/device/cabinets/selftest/read"},
    {"SelfTest_CabSendPara", "/device/cabinets/selftest/send"},
    {"SelfTest_CabClearKeyPara", "/device/cabinets/selftest/clear"},
};

// Algorithms (3 names).
const UrlRow kAlgorithm[] = {
    {"Algorithm_RGBLight", "/algorithm/rgblocation"},
    {"Algorithm_WhiteLightCoord", "/algorithm/whitelocation"},
    {"Algorithm_colorTemperature", "/algorithm/temperature"},
};

// The prefix joined to every template by plain concatenation: the templates begin with "/" and the prefix does
// not end with one. A name inserted again would replace its value; each occurs once.
template <std::size_t N>
void load(QMap<QString, QString>& map, const QString& prefix, const UrlRow (&rows)[N])
{
    // The array is taken by reference, so its length N is part of the type and the loop covers
    // exactly the rows written; passing a bare pointer would not compile. For the first capability
    // row, "/api/v1" and "/device/capability/chips" give "/api/v1/device/capability/chips" under
    // the key "Capability_AllChipType". fromLatin1 makes one character from each byte, which is
    // right for the ASCII text used here; a letter that takes two bytes in UTF-8 would become two
    // wrong characters.
    for (const UrlRow& row : rows)
        map.insert(QString::fromLatin1(row.name), prefix + QString::fromLatin1(row.path));
}

} // namespace

// Set to null by constant initialisation, as the row arrays are also filled, before any dynamic
// initialiser runs. A getInstance() call from another static object's constructor therefore sees a
// proper null and complete tables, whatever order the source files are initialised in.
AllUrlResource* AllUrlResource::m_pInstance = nullptr;

// Creates the catalogue on demand and gives every later caller the same object. The constructor is
// private, so code outside the class has to come through here. As a QObject, the instance belongs
// to the thread that makes the first call, which matters if signals, slots or events are ever
// added to it.
AllUrlResource* AllUrlResource::getInstance()
{
    // The pointer is assigned only after the constructor has returned. Code reached from the
    // constructor, including the init methods, must therefore not call getInstance(): it would
    // still find null here and start building another instance, without end. If construction
    // throws, the pointer stays null and the next call tries again.
    if (!m_pInstance)
        m_pInstance = new AllUrlResource();
    // Never null, since a failed plain new throws instead of returning null. The pointer is lent:
    // callers must not delete it, because the static member goes on pointing to the same object
    // for later calls.
    return m_pInstance;
}

// getInstance() passes no parent, so no QObject parent will delete the instance. The base class
// and both members are constructed before the body starts, so the loaders find the prefix set and
// the map empty. The prefix is copied into each value as it is stored; assigning m_strUrlPrefix
// later would leave the existing URLs as they are, so another API root has to be set here.
AllUrlResource::AllUrlResource(QObject* parent) : QObject(parent), m_strUrlPrefix(QStringLiteral("/api/v1"))
{
    // The order of these calls does not affect the result, because no two tables share a name and
    // QMap keeps its keys sorted. "Algorithm_RGBLight" is the first key when the map is walked,
    // although its table is loaded last. If a name were ever repeated in two tables, the later
    // call would win, and the order would begin to matter.
    initHwInfo();
    initPipes();
    initCorrectionop();
    initOutPuts();
    initCabinets();
    initInputs();
    initScreens();
    initFactoryop();
    initCapability();
    initHwScreen();
    initMonitor();
    initSelfTestop();
    // When this call returns, the catalogue is complete. A new family needs an array, a
    // declaration in the header, a loader definition and a call in this list. Forgetting the call
    // gives no compile error; the names are simply absent, and a lookup by value() yields an empty
    // string.
    initAlgorithm();
}

// Private in the header, so other code cannot delete the instance through an AllUrlResource
// pointer. Nothing in this class deletes it either, so it stays until the process ends. The map
// and prefix release their own storage, which is why the default body is enough.
AllUrlResource::~AllUrlResource() = default;

// Returning by value keeps the stored catalogue out of callers' reach: replacing {id} in the
// returned map or in a string taken from it changes the caller's copy alone. Look names up with
// value() or on a const map, because operator[] on a non-const QMap inserts an empty entry for an
// unknown name and makes the copy detach, duplicating all the entries. Callers that look up many
// names do better to keep one copy than to call this for each.
QMap<QString, QString> AllUrlResource::getMapAllUrl() const { return m_mapAllUrl; }


// None of these paths has a placeholder, so the stored URLs can be requested as they are. That
// includes "Device_PipeThreeDSingaldelaytime", which has a pipe-like name but a path for the whole
// device, without a pipeline id. The two log entries go under /device/log rather than /device/hw.
void AllUrlResource::initHwInfo() { load(m_mapAllUrl, m_strUrlPrefix, kHwInfo); }
// Two trees are loaded here, /device/pipeline/{id} and /device/channel/{id}, so the meaning of
// {id} depends on the segment before it. Just "Device_Pipes" has no placeholder.
// "Device_PipeThreeDSourcenadj" and "Device_PipeThreeDDepthField" lead to the same 3d/fielddepth
// path, so an edit to that path must be made in both rows.
void AllUrlResource::initPipes() { load(m_mapAllUrl, m_strUrlPrefix, kPipes); }
// In this family {id} follows either screens or cabinets, and the two kinds of id must not be
// mixed up: "Device_ScreenNiccData" takes a screen id, while "Device_GetCorrectionNiccData" takes
// a cabinet id. Cabinet paths without {id} carry no target in the URL.
void AllUrlResource::initCorrectionop() { load(m_mapAllUrl, m_strUrlPrefix, kCorrectionop); }
// This is the one family whose placeholder is {outputid}. Code that replaces just the text "{id}"
// leaves these URLs unfilled, since "{id}" with its opening brace does not occur inside
// "{outputid}". The full list and the pipelinemapping entry take no id.
void AllUrlResource::initOutPuts() { load(m_mapAllUrl, m_strUrlPrefix, kOutPuts); }
// Many settings come as a pair, one path with {id} for a single cabinet and one without:
// "Device_S_CabinetPower" gives cabinets/{id}/power and "Device_M_CabinetPower" gives
// cabinets/power. "Device_RvCardFirmware" is the exception to a single placeholder, as both {id}
// and {type} must be filled in.
void AllUrlResource::initCabinets() { load(m_mapAllUrl, m_strUrlPrefix, kCabinets); }
// All but two of these URLs need an input id. "Device_AllInputs" and "Device_AllBackup" have none;
// the latter gives inputs/backup, whereas "Device_Backup" gives inputs/{id}/backup, so the two are
// not interchangeable.
void AllUrlResource::initInputs() { load(m_mapAllUrl, m_strUrlPrefix, kInputs); }
// The table mixes names that begin with Screen, Sender, Receive and Device_, so the start of a
// name does not tell which family it is in. Path text is stored with its case unchanged:
// "ScreenVideoDelay" ends in increaseVideoDelay with capitals, which code that compares or
// lower-cases URLs has to respect.
void AllUrlResource::initScreens() { load(m_mapAllUrl, m_strUrlPrefix, kScreens); }
// Names beginning with Cabinet_ carry {id}, and those beginning with Cab_M_ give the same path
// without it: "Cabinet_ChipRegister" is cabinets/{id}/chipregister and "Cab_M_ChipRegister" is
// cabinets/chipregister. "Cabinet_MaxLoadedPixel" has no Cab_M_ partner, so code that derives one
// name from the other must allow for that.
void AllUrlResource::initFactoryop() { load(m_mapAllUrl, m_strUrlPrefix, kFactoryop); }
// Both entries are fixed paths without an id, so nothing has to be filled in before they are
// requested.
void AllUrlResource::initCapability() { load(m_mapAllUrl, m_strUrlPrefix, kCapability); }
// The paths form two parallel branches, edgebrightadjust and correction. The switch entries use
// the root of a branch, as "HwScreen_CorrectSwitch" does with /device/hwscreen/correction, and the
// other entries add one segment to it. None takes an id, so a screen or region can't be given
// through the path.
void AllUrlResource::initHwScreen() { load(m_mapAllUrl, m_strUrlPrefix, kHwScreen); }
// "MonitorHistory" alone needs an id here, and its placeholder is the last segment rather than a
// middle one: /api/v1/device/monitor/cabinet/history/{id}. Code that fills in ids must not count
// on a slash after the placeholder.
void AllUrlResource::initMonitor() { load(m_mapAllUrl, m_strUrlPrefix, kMonitor); }
// These paths lie under /device/cabinets, like those from initCabinets(), but they are kept in a
// table of their own and their keys start with SelfTest_. A change to the cabinets path root
// therefore has to be made in both tables, and in neither case through the prefix.
void AllUrlResource::initSelfTestop() { load(m_mapAllUrl, m_strUrlPrefix, kSelfTestop); }
// This is the one family outside /device: its URLs begin with /api/v1/algorithm. That is why the
// shared prefix stops at the version, and why /device is written out in the rows of the other
// tables; moving it into the prefix would break these three entries.
void AllUrlResource::initAlgorithm() { load(m_mapAllUrl, m_strUrlPrefix, kAlgorithm); }
