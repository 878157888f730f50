/*
 * Refuses to bind a given address unless a tunnel overrides this.
 */
#include "tunnel.h"

namespace Communicator_New {

bool Tunnel::bind(const QHostAddress&, quint16) { return false; }

} // namespace Communicator_New
