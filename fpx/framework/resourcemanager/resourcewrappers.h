#pragma once
// Named operations on four families of the device's REST resources: algorithms, capabilities, the cabinet self
// test and drawing on the hardware screen. Each operation prepares the request package of its resource and
// releases it unsent: no request leaves the panel, no result argument is written, and every operation reports
// false. The device identifier is not read. Singletons made on first use; the first call of each getInstance must
// not race another.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class Algorithm : public QObject {
    Q_OBJECT

public:
    static Algorithm* getInstance();
    explicit Algorithm(QObject* parent = nullptr);

    // "Algorithm_RGBLight", "Algorithm_WhiteLightCoord", "Algorithm_colorTemperature": the parameters become the
    // package's query parameters.
    bool getRGBLight(const QString& device, const QMap<QString, QString>& parameters, QMap<QString, QVariant>& result);
    bool getWhiteLightCoord(const QString& device, const QMap<QString, QString>& parameters,
                            QMap<QString, QVariant>& result);
    bool getColorTemperature(const QString& device, const QMap<QString, QString>& parameters,
                             QMap<QString, QVariant>& result);

signals:
    void needGetAlgorithmInfo();

private:
    static Algorithm* m_pInstance;
};

class Capability : public QObject {
    Q_OBJECT

public:
    static Capability* getInstance();
    explicit Capability(QObject* parent = nullptr);

    bool getAllChipType(const QString& device, QList<QVariant>& result);     // "Capability_AllChipType"
    bool getRowDecodeType(const QString& device, QList<QVariant>& result);   // "Capability_RowDecodeType"

private:
    static Capability* m_pInstance;
};

class DebugInfo : public QObject {
    Q_OBJECT

public:
    static DebugInfo* getInstance();
    explicit DebugInfo(QObject* parent = nullptr);

    bool getParameters(const QString& device, const QMap<QString, QVariant>& values, QList<QVariant>& result);
    bool sendParameters(const QString& device, const QMap<QString, QVariant>& values, QList<QVariant>& result);
    bool clearKeyParameters(const QString& device, QMap<QString, QVariant>& result);

private:
    static DebugInfo* m_pInstance;
};

class HwScreenInfo : public QObject {
    Q_OBJECT

public:
    static HwScreenInfo* getInstance();
    explicit HwScreenInfo(QObject* parent = nullptr);
    ~HwScreenInfo() override;

    bool setEdgeDrawLine(const QString& device, const QList<QVariant>& values, QMap<QString, QVariant>& result);
    bool setEdgeDrawSectionLine(const QString& device, const QList<QVariant>& values, QMap<QString, QVariant>& result);
    bool setEdgeDrawRect(const QString& device, const QList<QVariant>& values, QMap<QString, QVariant>& result);
    bool setEdgeDrawMouse(const QString& device, const QMap<QString, QVariant>& values,
                          QMap<QString, QVariant>& result);
    bool setEdgeChangeBK(const QString& device, const QMap<QString, QVariant>& values,
                         QMap<QString, QVariant>& result);
    bool setCorrectChangeBK(const QString& device, const QList<QVariant>& values, QMap<QString, QVariant>& result);
    bool setEdgeSwitch(const QString& device, const QMap<QString, QVariant>& values, QMap<QString, QVariant>& result);
    bool setCorrectSwitch(const QString& device, const QMap<QString, QVariant>& values,
                          QMap<QString, QVariant>& result);
    bool setEdgeClearImage(const QString& device, QMap<QString, QVariant>& result);
    bool setCorrectClearImage(const QString& device, QMap<QString, QVariant>& result);
    bool setCorrectDrawRegion(const QString& device, const QMap<QString, QVariant>& values,
                              QMap<QString, QVariant>& result);
    bool setCorrectDrawId(const QString& device, const QMap<QString, QVariant>& values,
                          QMap<QString, QVariant>& result);
    bool setDisplayVedioSource(const QString& device, const QMap<QString, QVariant>& values,
                               QMap<QString, QVariant>& result);

    // Empty, and never filled.
    const QMap<QString, QList<QVariant>>& hwScreenInfo() const { return m_mapHwScreenInfo; }

private:
    QMap<QString, QList<QVariant>> m_mapHwScreenInfo;
    static HwScreenInfo* m_pInstance;
};
