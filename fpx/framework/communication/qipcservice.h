#pragma once
// The daemon link (object 3007) over the platform IPC.

#include "communicationclientinterface.h"

namespace ZORV {

class QiPCService : public CommunicationClientInterface {
    Q_OBJECT

public:
    explicit QiPCService(ENUM_ObjectIndex index);

    // Opens the IPC endpoint.
    virtual void QipcInit();
    // Starts the send and receive ticks.
    virtual bool Initalize();
};

} // namespace ZORV
