/*
 * Hands out one lazily created object that turns a cabinet id into a request package.
 */
#include "rvcarddisplayeffect.h"

#include "resourcepackage.h"

RvCardDisplayEffect* RvCardDisplayEffect::m_pInstance = nullptr;

RvCardDisplayEffect* RvCardDisplayEffect::getInstance()
{
    // No parent owns the object and m_pInstance is not reset on destruction, so callers must not
    // delete it.
    if (m_pInstance == nullptr)
        m_pInstance = new RvCardDisplayEffect(nullptr);
    return m_pInstance;
}

RvCardDisplayEffect::RvCardDisplayEffect(QObject* parent) : QObject(parent) {}

RvCardDisplayEffect::~RvCardDisplayEffect() = default;

bool RvCardDisplayEffect::getDisplayGainData(const QString&, const QString& id, QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("Device_DisplayGainData", "id", id);
}
