#pragma once
// The REST resources of the device's video outputs (Output: one static operation per resource, each preparing the
// request package of its resource and releasing it unsent) and of its monitoring (Monitor: declared, doing
// nothing). Every operation reports false and writes no body, result or output argument; the device identifier is
// not read. No state, no lock.

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class Output {
public:
    // "/device/outputs": no placeholder.
    static bool setAllOutputsInfo(const QString& device, const QList<QVariant>& outputs,
                                  QMap<QString, QVariant>& result);
    // "/device/outputs/{outputid}": the placeholder "outputid" is the output.
    static bool setOutputInfo(const QString& device, const QString& output, QMap<QString, QVariant>& body,
                              QMap<QString, QVariant>& result);
    // "/device/outputs/pipelinemapping": no placeholder.
    static bool setAllOutputsPipeMapping(const QString& device, QMap<QString, QVariant>& body,
                                         QMap<QString, QVariant>& result);
    static bool setOutputPipeMapping(const QString& device, const QString& output, QMap<QString, QVariant>& body,
                                     QMap<QString, QVariant>& result);
    static bool setOutputEnable(const QString& device, const QString& output, QMap<QString, QVariant>& body,
                                QMap<QString, QVariant>& result);
    static bool setOutputResolution(const QString& device, const QString& output, QMap<QString, QVariant>& body,
                                    QMap<QString, QVariant>& result);
    static bool setOutputOffset(const QString& device, const QString& output, QMap<QString, QVariant>& body,
                                QMap<QString, QVariant>& result);
};

class Monitor {
public:
    static bool getMonitorData(const QString& device, QMap<QString, QVariant>& data);
    static bool getMonitorHistory(const QString& device, const QString& second, long long first, long long last,
                                  QList<QVariant>& history);
    static bool getMonitorLogs(const QString& device, long long first, long long last, QMap<QString, QVariant>& logs);
};
