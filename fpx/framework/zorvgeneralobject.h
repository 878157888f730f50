#pragma once
// A component without a screen of its own: protocol objects, transports, the menu tree builder.

#include "zorvobject.h"

namespace ZORV {

class ZorvGeneralObject : public ZorvObject {
    Q_OBJECT

public:
    explicit ZorvGeneralObject(ENUM_ObjectIndex index);
    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
};

} // namespace ZORV
