#pragma once
// What every resource wrapper does with a request: a package of its own with the catalogue's URL of the
// resource (and the resource's placeholder or parameters), released unsent when the operation returns. A watcher,
// when one is set (tests), sees each package as it is released.

#include "httppackage.h"

#include <QMap>
#include <QString>

#include <functional>

namespace ResourceManager {

using PackageWatcher = std::function<void(const Communicator_New::Zorv4th_New::HttpPackage&)>;

// A new package whose URL is the catalogue's for `key`: "/api/v1" and the path template, or empty text when the
// catalogue lacks the key (which it never enters).
Communicator_New::Zorv4th_New::HttpPackage preparePackage(const char* key);
// The end of a prepared package: it reaches no tunnel, ticket or queue.
void releasePackage(const Communicator_New::Zorv4th_New::HttpPackage& package);
// Sees every package released from now on; an empty watcher sees none. GUI thread (the caller's), no lock.
void setPackageWatcher(PackageWatcher watcher);

// A wrapper operation's request, prepared and released: the URL alone, with the query parameters, or with one
// placeholder. Each reports false, the result of every wrapper operation that prepares a request.
bool prepareOnly(const char* key);
bool prepareWithParameters(const char* key, const QMap<QString, QString>& parameters);
bool prepareWithPlaceholder(const char* key, const char* placeholder, const QString& value);

} // namespace ResourceManager
