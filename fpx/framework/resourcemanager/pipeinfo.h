#pragma once
// The REST resources of the device's video pipelines, one operation per resource, with a cache of each device's
// pipeline list and a search of it for one pipeline. A resource operation prepares the request package of its
// resource and releases it unsent; it writes no result or output argument and reports false. The device
// identifier is not read. Nothing fills the cache yet: what is in it comes from whoever reads the pipelines.
// The cache is locked for every access; the singleton's first getInstance must not race another.

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

class PipeInfo : public QObject {
    Q_OBJECT

public:
    static PipeInfo* getInstance();
    explicit PipeInfo(QObject* parent = nullptr);
    ~PipeInfo() override;

    // True when `force` is false and the device is cached; otherwise prepares "Device_Pipes" and reports false.
    bool getDevicePipes(const QString& device, bool force);
    // As above; on true `pipes` gets the device's cached list.
    bool getDevicePipes(const QString& device, QList<QVariant>& pipes, bool force);
    // The first cached pipeline of the device whose "id" equals `pipe` (compared as QVariant, so 3 equals "3"),
    // replacing the whole of `map`; false, `map` untouched, when there is none.
    bool getDeviceOnePipe(const QString& device, const QString& pipe, QMap<QString, QVariant>& map);
    bool putDevicePipes(const QString& device, const QList<QVariant>& pipes, QMap<QString, QVariant>& result);
    // The catalogue has no "Device_GroupScreenInfo": the package's URL is empty.
    bool getDeviceGroupScreenInfo(const QString& device, QList<QVariant>& info);

    // One pipeline's resource: the placeholder "id" is the pipeline.
    bool putDeviceOnePipe(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                          QMap<QString, QVariant>& result);
    bool putDeviceOnePipeInputId(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                 QMap<QString, QVariant>& result);
    bool putDeviceOnePipeMirrorMode(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                    QMap<QString, QVariant>& result);
    bool putDeviceOnePipeImageHandleType(const QString& device, const QString& pipe,
                                         const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipethreeD(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                QMap<QString, QVariant>& result);
    bool putDeviceOnePipethreeDSwitch(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                      QMap<QString, QVariant>& result);
    bool putDeviceOnePipethreeDType(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                    QMap<QString, QVariant>& result);
    bool putDeviceOnePipethreeDEyepriority(const QString& device, const QString& pipe,
                                           const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipethreeDSourcenadj(const QString& device, const QString& pipe,
                                          const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipethreeDStartposition(const QString& device, const QString& pipe,
                                             const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipethreeDDepthField(const QString& device, const QString& pipe,
                                          const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    // The device-wide "/device/hw/threed/signaldelaytime": no placeholder.
    bool putDeviceOnePipethreeDSingaldelaytime(const QString& device, const QMap<QString, QVariant>& body,
                                               QMap<QString, QVariant>& result);
    // The catalogue has no "Device_PipeThreeDSourcemode": the package's URL is empty.
    bool putDeviceOnePipethreeDSourcemode(const QString& device, const QString& pipe,
                                          const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeHdrparamHlgtype(const QString& device, const QString& pipe,
                                         const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeHdrparamHdrmode(const QString& device, const QString& pipe,
                                         const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeHdrparamMaxoflight(const QString& device, const QString& pipe,
                                            const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeHdrparamIlluminance(const QString& device, const QString& pipe,
                                             const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeHdrparamLowgray(const QString& device, const QString& pipe,
                                         const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeBrightness(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                    QMap<QString, QVariant>& result);
    bool putDeviceOnePipeColorTemperature(const QString& device, const QString& pipe,
                                          const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeGamma(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                               QMap<QString, QVariant>& result);
    bool putDeviceOnePipe18bitPlus(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                   QMap<QString, QVariant>& result);
    bool putDeviceOnePipeSeamAdjustment(const QString& device, const QString& pipe,
                                        const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeColorAdjust(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                     QMap<QString, QVariant>& result);
    bool putDeviceOnePipeLowLatency(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                    QMap<QString, QVariant>& result);
    bool putDeviceOnePipeHDRSwitch(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                   QMap<QString, QVariant>& result);
    bool putDeviceOnePipePrestoreImage(const QString& device, const QString& pipe,
                                       const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipePrestoreImagePos(const QString& device, const QString& pipe,
                                          const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipePrestoreImageRegion(const QString& device, const QString& pipe,
                                             const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeStartImageSwitch(const QString& device, const QString& pipe,
                                          const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeStartImageTime(const QString& device, const QString& pipe,
                                        const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeCableDisconnect(const QString& device, const QString& pipe,
                                         const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeDVINoSignal(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                     QMap<QString, QVariant>& result);
    bool putDeviceOnePipeZoomSwitch(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                    QMap<QString, QVariant>& result);
    bool putDeviceOnePipeGlobalScreenSwitch(const QString& device, const QString& pipe,
                                            const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeInterceptionPosition(const QString& device, const QString& pipe,
                                              const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeInterceptionSize(const QString& device, const QString& pipe,
                                          const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeZoomMode(const QString& device, const QString& pipe, const QMap<QString, QVariant>& body,
                                  QMap<QString, QVariant>& result);
    bool putDeviceOnePipeDisplayAreaPosition(const QString& device, const QString& pipe,
                                             const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool putDeviceOnePipeDisplayAreaSize(const QString& device, const QString& pipe,
                                         const QMap<QString, QVariant>& body, QMap<QString, QVariant>& result);
    bool getDeviceOnePipeGroupScreenIds(const QString& device, const QString& pipe, QList<QVariant>& output);
    bool getDeviceOnePipeGroupScreenRelativePoint(const QString& device, const QString& pipe,
                                                  QList<QVariant>& output);
    bool getDeviceOnePipeHandleParameters(const QString& device, const QString& pipe,
                                          QMap<QString, QVariant>& output);

signals:
    void signal_sendDataChanged();

private:
    friend class PipeInfoCache; // the tests' hand on the cache

    QMutex m_mutex;
    QMap<QString, QList<QVariant>> m_mapDevicePipes;
    static PipeInfo* m_pInstance;
};
