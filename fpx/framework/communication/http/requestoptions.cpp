/*
 * Reads loosely typed options, checking the held type before each cast so that a wrong type falls
 * back instead of throwing std::bad_cast, and cuts a reply body at its first zero byte.
 */
#include "requestoptions.h"

#include <algorithm>

namespace Communicator_New {

int requestTimeoutSeconds(const Parameters_& options)
{
    const auto found = options.find("timeout");
    if (found == options.end() || found->second.type() != typeid(int))
        return kDefaultTimeoutSeconds;
    // For example 0 and -5 give 3, 10 stays 10, and 100000 becomes 86400.
    const int seconds = found->second.cast<int>();
    // Held below a day so that the milliseconds fit the timer's int.
    return seconds <= 0 ? kDefaultTimeoutSeconds : std::min(seconds, 86400);
}

QString requestSaveTo(const Parameters_& options)
{
    const auto found = options.find("saveTo");
    if (found == options.end() || found->second.type() != typeid(std::string))
        return QString();
    return QString::fromStdString(found->second.cast<std::string>());
}

QByteArray bodyText(const QByteArray& body)
{
    const int zero = body.indexOf('\0');
    return zero < 0 ? body : body.left(zero);
}

} // namespace Communicator_New
