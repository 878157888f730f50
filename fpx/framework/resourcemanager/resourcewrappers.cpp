/*
 * Four independent singletons that map named operations to resource keys and pass them to the
 * ResourceManager helpers. The Algorithm operations forward their parameter map into the package;
 * the others send the key alone, so values given to them do not reach the package. Control runs
 * straight through: the helper prepares and releases the package, and its false becomes the
 * operation's result. The classes share no state with one another, and no operation depends on an
 * earlier one.
 */
#include "resourcewrappers.h"

#include "resourcepackage.h"

using ResourceManager::prepareOnly;
using ResourceManager::prepareWithParameters;

// These pointers are constant-initialised, so they are already null before any dynamic initialiser
// runs and getInstance can be called from one.
Algorithm* Algorithm::m_pInstance = nullptr;
Capability* Capability::m_pInstance = nullptr;
DebugInfo* DebugInfo::m_pInstance = nullptr;
HwScreenInfo* HwScreenInfo::m_pInstance = nullptr;

Algorithm* Algorithm::getInstance()
{
    // The object has no parent, so no QObject parent deletes it. The constructor is public and
    // does not set the pointer, so an Algorithm made directly is separate from the shared one.
    if (m_pInstance == nullptr)
        m_pInstance = new Algorithm(nullptr);
    return m_pInstance;
}

Algorithm::Algorithm(QObject* parent) : QObject(parent) {}

bool Algorithm::getRGBLight(const QString&, const QMap<QString, QString>& parameters, QMap<QString, QVariant>&)
{
    return prepareWithParameters("Algorithm_RGBLight", parameters);
}

bool Algorithm::getWhiteLightCoord(const QString&, const QMap<QString, QString>& parameters, QMap<QString, QVariant>&)
{
    return prepareWithParameters("Algorithm_WhiteLightCoord", parameters);
}

// The key has a small "c", unlike the method's name. Catalogue keys are compared exactly, case
// included, and a key that is not found yields an empty URL rather than an error.
bool Algorithm::getColorTemperature(const QString&, const QMap<QString, QString>& parameters,
                                    QMap<QString, QVariant>&)
{
    return prepareWithParameters("Algorithm_colorTemperature", parameters);
}

Capability* Capability::getInstance()
{
    if (m_pInstance == nullptr)
        m_pInstance = new Capability(nullptr);
    return m_pInstance;
}

Capability::Capability(QObject* parent) : QObject(parent) {}

bool Capability::getAllChipType(const QString&, QList<QVariant>&) { return prepareOnly("Capability_AllChipType"); }

bool Capability::getRowDecodeType(const QString&, QList<QVariant>&) { return prepareOnly("Capability_RowDecodeType"); }

DebugInfo* DebugInfo::getInstance()
{
    if (m_pInstance == nullptr)
        m_pInstance = new DebugInfo(nullptr);
    return m_pInstance;
}

DebugInfo::DebugInfo(QObject* parent) : QObject(parent) {}

// `values` is a map of variants, whereas the parameter helper takes string pairs; here the map is
// left unread and the package carries just the URL.
bool DebugInfo::getParameters(const QString&, const QMap<QString, QVariant>&, QList<QVariant>&)
{
    return prepareOnly("SelfTest_CabReadPara");
}

bool DebugInfo::sendParameters(const QString&, const QMap<QString, QVariant>&, QList<QVariant>&)
{
    return prepareOnly("SelfTest_CabSendPara");
}

bool DebugInfo::clearKeyParameters(const QString&, QMap<QString, QVariant>&)
{
    return prepareOnly("SelfTest_CabClearKeyPara");
}

HwScreenInfo* HwScreenInfo::getInstance()
{
    if (m_pInstance == nullptr)
        m_pInstance = new HwScreenInfo(nullptr);
    return m_pInstance;
}

HwScreenInfo::HwScreenInfo(QObject* parent) : QObject(parent) {}

HwScreenInfo::~HwScreenInfo() = default;

// The list is not read, so an empty one and a full one give the same package.
bool HwScreenInfo::setEdgeDrawLine(const QString&, const QList<QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_DrawLine");
}

bool HwScreenInfo::setEdgeDrawSectionLine(const QString&, const QList<QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_DrawSectionLine");
}

bool HwScreenInfo::setEdgeDrawRect(const QString&, const QList<QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_DrawRect");
}

bool HwScreenInfo::setEdgeDrawMouse(const QString&, const QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_DrawMouse");
}

// The key's spelling differs from the method's name. Treat it as an identifier: changing it here
// alone would make the lookup use a different catalogue entry, or none.
bool HwScreenInfo::setEdgeChangeBK(const QString&, const QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_EdgetChangeBK");
}

bool HwScreenInfo::setCorrectChangeBK(const QString&, const QList<QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_CorrectChangeBK");
}

bool HwScreenInfo::setEdgeSwitch(const QString&, const QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_EdgetSwitch");
}

bool HwScreenInfo::setCorrectSwitch(const QString&, const QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_CorrectSwitch");
}

// Edge and correction drawings are cleared through separate keys, so this call does not stand in
// for setCorrectClearImage.
bool HwScreenInfo::setEdgeClearImage(const QString&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_EdgeClear");
}

bool HwScreenInfo::setCorrectClearImage(const QString&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_CorrectClear");
}

bool HwScreenInfo::setCorrectDrawRegion(const QString&, const QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_DrawCorrectRegion");
}

bool HwScreenInfo::setCorrectDrawId(const QString&, const QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_DrawCorrectID");
}

// As with the other screen operations, the false returned here is the helper's constant and says
// nothing about the values passed in.
bool HwScreenInfo::setDisplayVedioSource(const QString&, const QMap<QString, QVariant>&, QMap<QString, QVariant>&)
{
    return prepareOnly("HwScreen_ShowVedioSource");
}
