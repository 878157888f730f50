#pragma once
// Base of the protocol objects (third protocol 3000, flash area 3006, REST 3005): a changed menu value goes in
// through slot_ValueChanged, a value is read synchronously through GetValueByIndexSYN.

#include "zorvgeneralobject.h"

namespace ZORV {

class ProtocolInterface : public ZorvGeneralObject {
    Q_OBJECT

public:
    explicit ProtocolInterface(ENUM_ObjectIndex index);

    // Fills `value` with the item's value as the protocol knows it; the base knows none and answers true.
    virtual bool GetValueByIndexSYN(ENUM_MenuIndex index, QString* value);

public slots:
    // A changed menu value to be sent; the base sends nothing.
    virtual void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index);
};

} // namespace ZORV
