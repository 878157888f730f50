#pragma once
// The third protocol (object 3000): panel changes to the daemon as register writes, its reports back.

#include "factoryitems.h"
#include "protocolinterface.h"

namespace ZORV {

class Proto3rd : public ProtocolInterface {
    Q_OBJECT

public:
    explicit Proto3rd(ENUM_ObjectIndex index);

    virtual bool initialize();
    // From now on the send timer runs every 100 ms (the sender calls it when it first holds a write back).
    virtual void ResetTimer();

public slots:
    void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index) override;
    virtual void slot_ComLinkState();
    // The send timer: sends the write the sender holds back, if any.
    virtual void slot_SendData();

signals:
    void signal_return_main(bool released);
    void signal_soft_calibrate(quint8 state);
    // The USB or Ethernet link of the PC connection came up (production test).
    void signal_update_menuitem(en_inout_test_index index, en_item_state state);
};

} // namespace ZORV
