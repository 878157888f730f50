/*
 * Builds a package from a catalogue key, lets the caller add parameters or a placeholder, then
 * shows it to the watcher if one is set. The prepare helpers follow that order, so the watcher
 * sees the completed package.
 */
#include "resourcepackage.h"

#include "allurlresource.h"

namespace ResourceManager {

namespace {

PackageWatcher& watcher()
{
    // Built on first use, so it exists even when a static initialiser elsewhere sets the watcher;
    // callers get a reference and can replace it.
    static PackageWatcher w;
    return w;
}

} // namespace

Communicator_New::Zorv4th_New::HttpPackage preparePackage(const char* key)
{
    Communicator_New::Zorv4th_New::HttpPackage package(nullptr);
    // A copy of the catalogue, read with value(): a key it lacks is not entered.
    const QMap<QString, QString> catalogue = AllUrlResource::getInstance()->getMapAllUrl();
    package.setUrl(catalogue.value(QString::fromLatin1(key)));
    return package;
}

void releasePackage(const Communicator_New::Zorv4th_New::HttpPackage& package)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (watcher())
        watcher()(package);
}

void setPackageWatcher(PackageWatcher w) { watcher() = std::move(w); }

} // namespace ResourceManager

namespace ResourceManager {

bool prepareOnly(const char* key)
{
    releasePackage(preparePackage(key));
    return false;
}

bool prepareWithParameters(const char* key, const QMap<QString, QString>& parameters)
{
    Communicator_New::Zorv4th_New::HttpPackage package = preparePackage(key);
    package.setParameters(parameters);
    releasePackage(package);
    return false;
}

bool prepareWithPlaceholder(const char* key, const char* placeholder, const QString& value)
{
    Communicator_New::Zorv4th_New::HttpPackage package = preparePackage(key);
    package.addPlaceHolders(QString::fromLatin1(placeholder), value);
    releasePackage(package);
    return false;
}

} // namespace ResourceManager
