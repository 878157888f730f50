#pragma once
// The flash-area protocol object (object 3006).

#include "protocolinterface.h"

namespace ZORV {

class ProtoMemory20M : public ProtocolInterface {
    Q_OBJECT

public:
    explicit ProtoMemory20M(ENUM_ObjectIndex index);

    virtual bool initialize();
};

} // namespace ZORV
