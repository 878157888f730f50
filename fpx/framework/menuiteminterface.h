#pragma once
// An abstract refinement of the UI object that no class implements yet.

#include "zorvuiobject.h"

namespace ZORV {

class MenuItemInterface : public ZorvUiObject {
public:
    explicit MenuItemInterface(ENUM_ObjectIndex index) : ZorvUiObject(index) {}
    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override = 0;
    // Fills the row from its item's record.
    virtual void InitItem(const ST_ItemInfo& item) = 0;
};

} // namespace ZORV
