/*
 * Builds the relay's socket path for connectAndRegister().
 */
#include "qipcwire.h"

#include "devicepath.h"

namespace zorv::ipc {

// Connecting fails unless this fits sun_path, terminator included.
std::string relaySocketPath() { return zorv::devicePath("/run/qipc.sock"); }

} // namespace zorv::ipc
