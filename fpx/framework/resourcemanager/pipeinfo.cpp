/*
 * Answers pipeline queries from a per-device cache and turns the other operations into request
 * packages through the ResourceManager helpers. The two list getters and the search for one
 * pipeline share the cache and its mutex: the cache test in the first getDevicePipes decides
 * whether the other two go on to read the list. On a miss that test ends in a prepared package and
 * false, and its callers stop there. The remaining operations touch neither cache nor mutex, so
 * they hold no state between calls.
 */
#include "pipeinfo.h"

#include "resourcepackage.h"

#include <QMutexLocker>

using ResourceManager::prepareOnly;
using ResourceManager::prepareWithPlaceholder;

PipeInfo* PipeInfo::m_pInstance = nullptr;

PipeInfo* PipeInfo::getInstance()
{
    // Created without a parent, so no QObject parent deletes it. The cache is a member, not
    // static: a PipeInfo constructed directly has its own cache and does not become the shared
    // instance.
    if (m_pInstance == nullptr)
        m_pInstance = new PipeInfo(nullptr);
    return m_pInstance;
}

PipeInfo::PipeInfo(QObject* parent) : QObject(parent) {}

PipeInfo::~PipeInfo() = default;

bool PipeInfo::getDevicePipes(const QString& device, bool force)
{
    // The braces end the lock before the request is prepared. With `force` true the cache is not
    // consulted at all, and the result is then false even for a cached device.
    if (!force) {
        QMutexLocker lock(&m_mutex);
        // The key's presence decides, not the list's content: a device cached with an empty list
        // still gives true.
        if (m_mapDevicePipes.contains(device))
            return true;
    }
    // Never while the cache is locked.
    return prepareOnly("Device_Pipes");
}

bool PipeInfo::getDevicePipes(const QString& device, QList<QVariant>& pipes, bool force)
{
    // Must run before the lock below is taken: the other overload locks the same mutex, which is
    // not recursive, so calling it with the lock held would deadlock. On false, which includes
    // every call with `force` true, `pipes` keeps what the caller had in it.
    if (!getDevicePipes(device, force))
        return false;
    QMutexLocker lock(&m_mutex);
    // operator[]: a device let go of meanwhile comes back with an empty list.
    pipes = m_mapDevicePipes[device];
    return true;
}

bool PipeInfo::getDeviceOnePipe(const QString& device, const QString& pipe, QMap<QString, QVariant>& map)
{
    if (!getDevicePipes(device, false))
        return false;
    // The list is copied out under the lock and searched after its release, so the variant
    // conversions and comparisons don't hold up other users of the cache. The copy is cheap
    // because QList shares its data until one side changes it.
    QList<QVariant> pipes;
    {
        QMutexLocker lock(&m_mutex);
        // Unlike operator[], value() adds no entry. If the device left the cache after the check
        // above, the list is empty, the loop does not run and the result is false.
        pipes = m_mapDevicePipes.value(device);
    }
    const QVariant wanted(pipe);
    for (const QVariant& entry : pipes) {
        // An entry that does not convert to a map becomes an empty one, which has no "id". With
        // entries whose ids are 2 and 3 and `pipe` "3", the first is passed over and the second is
        // copied to `map`.
        const QMap<QString, QVariant> candidate = entry.toMap();
        if (wanted == candidate.value(QStringLiteral("id"))) {
            // The search ends at the first match, so a later entry with the same id is not
            // reached.
            map = candidate;
            return true;
        }
    }
    return false;
}

// Uses the same key as the list getter but leaves the cache alone: a later getDevicePipes without
// `force` still answers from the list cached before this call.
bool PipeInfo::putDevicePipes(const QString&, const QList<QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("Device_Pipes");
}

bool PipeInfo::getDeviceGroupScreenInfo(const QString&, QList<QVariant>&)
{
    return prepareOnly("Device_GroupScreenInfo");
}

bool PipeInfo::putDeviceOnePipethreeDSingaldelaytime(const QString&, const QMap<QString, QVariant>&,
                                                     QMap<QString, QVariant>&)
{
    return prepareOnly("Device_PipeThreeDSingaldelaytime");
}

// One pipeline's resource: its package carries the pipeline as the placeholder "id".
#define PIPE_BODY_RESOURCE(operation, key)                                                                        \
    bool PipeInfo::operation(const QString&, const QString& pipe, const QMap<QString, QVariant>&,                 \
                             QMap<QString, QVariant>&)                                                            \
    {                                                                                                             \
        return prepareWithPlaceholder(key, "id", pipe);                                                           \
    }

// Each line defines one member whose name must match a declaration in the class. For instance,
// putDeviceOnePipe with pipe "3" prepares "Device_PipeInfo" with id = "3"; device, body and result
// are unnamed parameters and stay unread.
PIPE_BODY_RESOURCE(putDeviceOnePipe, "Device_PipeInfo")
PIPE_BODY_RESOURCE(putDeviceOnePipeInputId, "Device_PipeInputId")
PIPE_BODY_RESOURCE(putDeviceOnePipeMirrorMode, "Device_PipeMirrorMode")
PIPE_BODY_RESOURCE(putDeviceOnePipeImageHandleType, "Device_PipeImageHandleType")
PIPE_BODY_RESOURCE(putDeviceOnePipethreeD, "Device_PipeThreeD")
PIPE_BODY_RESOURCE(putDeviceOnePipethreeDSwitch, "Device_PipeThreeDSwitch")
PIPE_BODY_RESOURCE(putDeviceOnePipethreeDType, "Device_PipeThreeDType")
PIPE_BODY_RESOURCE(putDeviceOnePipethreeDEyepriority, "Device_PipeThreeDEyepriority")
PIPE_BODY_RESOURCE(putDeviceOnePipethreeDSourcenadj, "Device_PipeThreeDSourcenadj")
PIPE_BODY_RESOURCE(putDeviceOnePipethreeDStartposition, "Device_PipeThreeDStartposition")
PIPE_BODY_RESOURCE(putDeviceOnePipethreeDDepthField, "Device_PipeThreeDDepthField")
PIPE_BODY_RESOURCE(putDeviceOnePipethreeDSourcemode, "Device_PipeThreeDSourcemode")
PIPE_BODY_RESOURCE(putDeviceOnePipeHdrparamHlgtype, "Device_PipeHDRHLGType")
PIPE_BODY_RESOURCE(putDeviceOnePipeHdrparamHdrmode, "Device_PipeHDRType")
PIPE_BODY_RESOURCE(putDeviceOnePipeHdrparamMaxoflight, "Device_PipeHDRMaxoflight")
PIPE_BODY_RESOURCE(putDeviceOnePipeHdrparamIlluminance, "Device_PipeHDRIlluminance")
PIPE_BODY_RESOURCE(putDeviceOnePipeHdrparamLowgray, "Device_PipeHDRLowgray")
PIPE_BODY_RESOURCE(putDeviceOnePipeBrightness, "Device_PipeBrightness")
PIPE_BODY_RESOURCE(putDeviceOnePipeColorTemperature, "Device_PipeColorTemperature")
PIPE_BODY_RESOURCE(putDeviceOnePipeGamma, "Device_PipeGamma")
PIPE_BODY_RESOURCE(putDeviceOnePipe18bitPlus, "Device_Pipe18Bit")
PIPE_BODY_RESOURCE(putDeviceOnePipeSeamAdjustment, "Device_PipeSeamAdjustment")
PIPE_BODY_RESOURCE(putDeviceOnePipeColorAdjust, "Device_PipeColorAdjust")
PIPE_BODY_RESOURCE(putDeviceOnePipeLowLatency, "Device_PipeLowLatency")
PIPE_BODY_RESOURCE(putDeviceOnePipeHDRSwitch, "Device_PipeHDRSwitch")
PIPE_BODY_RESOURCE(putDeviceOnePipePrestoreImage, "Device_PipePrestoreImage")
PIPE_BODY_RESOURCE(putDeviceOnePipePrestoreImagePos, "Device_PipePrestoreImagePos")
PIPE_BODY_RESOURCE(putDeviceOnePipePrestoreImageRegion, "Device_PipePrestoreImageRegion")
PIPE_BODY_RESOURCE(putDeviceOnePipeStartImageSwitch, "Device_PipeStartImageSwitch")
PIPE_BODY_RESOURCE(putDeviceOnePipeStartImageTime, "Device_PipeStartImageTime")
PIPE_BODY_RESOURCE(putDeviceOnePipeCableDisconnect, "Device_PipeCableDisconnect")
PIPE_BODY_RESOURCE(putDeviceOnePipeDVINoSignal, "Device_PipeDVINoSignal")
PIPE_BODY_RESOURCE(putDeviceOnePipeZoomSwitch, "Device_PipeHandleZoomSwitch")
PIPE_BODY_RESOURCE(putDeviceOnePipeGlobalScreenSwitch, "Device_PipeGlobalScreenSwitch")
PIPE_BODY_RESOURCE(putDeviceOnePipeInterceptionPosition, "Device_PipeInterceptionPosition")
PIPE_BODY_RESOURCE(putDeviceOnePipeInterceptionSize, "Device_PipeInterceptionSize")
PIPE_BODY_RESOURCE(putDeviceOnePipeZoomMode, "Device_PipeZoomMode")
PIPE_BODY_RESOURCE(putDeviceOnePipeDisplayAreaPosition, "Device_PipeDisplayAreaPosition")
PIPE_BODY_RESOURCE(putDeviceOnePipeDisplayAreaSize, "Device_PipeDisplayAreaSize")

#undef PIPE_BODY_RESOURCE

bool PipeInfo::getDeviceOnePipeGroupScreenIds(const QString&, const QString& pipe, QList<QVariant>&)
{
    // Written out because the macro's signature has a body and a result map, whereas this
    // operation takes a single output list.
    return prepareWithPlaceholder("Device_PipeGroupScreenIds", "id", pipe);
}

bool PipeInfo::getDeviceOnePipeGroupScreenRelativePoint(const QString&, const QString& pipe, QList<QVariant>&)
{
    return prepareWithPlaceholder("Device_PipeGroupScreenRelativePoint", "id", pipe);
}

bool PipeInfo::getDeviceOnePipeHandleParameters(const QString&, const QString& pipe, QMap<QString, QVariant>&)
{
    return prepareWithPlaceholder("Device_PipeHandleParameters", "id", pipe);
}
