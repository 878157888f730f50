#pragma once
// How the options of a request package are read, and how a reply body becomes text: shared by the worker and the
// tunnel's own download.

#include "parameters.h"

#include <QByteArray>
#include <QString>

namespace Communicator_New {

// Seconds a request waits for its answer by default.
constexpr int kDefaultTimeoutSeconds = 3;

// The "timeout" option (an int of seconds); the default when it is absent, not an int, or 0 or less, so that
// every request ends.
int requestTimeoutSeconds(const Parameters_& options);

// The "saveTo" option (a UTF-8 path); empty when it is absent or not a std::string.
QString requestSaveTo(const Parameters_& options);

// The reply's bytes up to, not including, the first zero byte.
QByteArray bodyText(const QByteArray& body);

} // namespace Communicator_New
