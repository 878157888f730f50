#pragma once
// The display effect of the receiving cards (cabinets): the request of a cabinet's display gain data
// ("Device_DisplayGainData", "/device/cabinets/{id}/gaininfo"), prepared and released unsent. The singleton's first
// getInstance must not race another.

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class RvCardDisplayEffect : public QObject {
    Q_OBJECT

public:
    static RvCardDisplayEffect* getInstance();
    explicit RvCardDisplayEffect(QObject* parent = nullptr);
    ~RvCardDisplayEffect() override;

    // The placeholder "id" is the cabinet, also when empty. False; `result` untouched.
    bool getDisplayGainData(const QString& device, const QString& id, QMap<QString, QVariant>& result);

private:
    static RvCardDisplayEffect* m_pInstance;
};
