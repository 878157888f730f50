#pragma once
// The REST URL catalogue: every resource of the device HTTP API service by name, mapped to "/api/v1" followed by
// the resource's path template (placeholders {id}, {outputid} and {type} left in braces: the request layer fills
// them). Built once on first use, never changed. No lock: the first call must not race another.

#include <QMap>
#include <QObject>
#include <QString>

class AllUrlResource : public QObject {
    Q_OBJECT

public:
    static AllUrlResource* getInstance();

    // A copy of the whole name -> URL map (shared until one side changes it). A name it lacks reads as empty text.
    QMap<QString, QString> getMapAllUrl() const;

private:
    explicit AllUrlResource(QObject* parent = nullptr);
    ~AllUrlResource() override;

    void initHwInfo();
    void initPipes();
    void initCorrectionop();
    void initOutPuts();
    void initCabinets();
    void initInputs();
    void initScreens();
    void initFactoryop();
    void initCapability();
    void initHwScreen();
    void initMonitor();
    void initSelfTestop();
    void initAlgorithm();

    QString m_strUrlPrefix;
    QMap<QString, QString> m_mapAllUrl;
    static AllUrlResource* m_pInstance;
};
