/*
 * Turns calls about the device's outputs into request packages by handing a resource key to the
 * ResourceManager helpers. Operations on one output also pass its identifier under the placeholder
 * name "outputid"; the two that address the outputs together pass the key alone. The helper's
 * false goes straight back to the caller, while the monitoring operations return false themselves
 * without calling a helper.
 */
#include "output.h"

#include "resourcepackage.h"

using ResourceManager::prepareOnly;
using ResourceManager::prepareWithPlaceholder;

bool Output::setAllOutputsInfo(const QString&, const QList<QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("Device_AllOutputsInfo");
}

// With output "2" the package gets the URL of "Device_OutputInfo" and the pair outputid = "2";
// neither map is read.
bool Output::setOutputInfo(const QString&, const QString& output, QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareWithPlaceholder("Device_OutputInfo", "outputid", output);
}

bool Output::setAllOutputsPipeMapping(const QString&, QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("Device_AllOutputsPipeMapping");
}

bool Output::setOutputPipeMapping(const QString&, const QString& output, QMap<QString, QVariant>&,
                                  QMap<QString, QVariant>&)
{
    return prepareWithPlaceholder("Device_OutputPipeMapping", "outputid", output);
}

bool Output::setOutputEnable(const QString&, const QString& output, QMap<QString, QVariant>&,
                             QMap<QString, QVariant>&)
{
    return prepareWithPlaceholder("Device_OutputEnable", "outputid", output);
}

bool Output::setOutputResolution(const QString&, const QString& output, QMap<QString, QVariant>&,
                                 QMap<QString, QVariant>&)
{
    return prepareWithPlaceholder("Device_OutputResolution", "outputid", output);
}

bool Output::setOutputOffset(const QString&, const QString& output, QMap<QString, QVariant>&,
                             QMap<QString, QVariant>&)
{
    return prepareWithPlaceholder("Device_OutputOffset", "outputid", output);
}

// No package is prepared here, so a package watcher sees nothing from this call.
bool Monitor::getMonitorData(const QString&, QMap<QString, QVariant>&) { return false; }

bool Monitor::getMonitorHistory(const QString&, const QString&, long long, long long, QList<QVariant>&)
{
    return false;
}

bool Monitor::getMonitorLogs(const QString&, long long, long long, QMap<QString, QVariant>&) { return false; }
