#pragma once
// The item store (object 4): every menu item's current record, in memory and in the item file. Its operations
// are virtual so that tests put a store of their own in its place.

#include "zorvobject.h"

namespace ZORV {

class MenuAnalysis : public ZorvObject {
    Q_OBJECT

public:
    MenuAnalysis(ENUM_ObjectIndex index, QWidget* parent);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    // Loads (or recovers, or creates) the item file and starts its rewrite timer.
    virtual bool initlize();
    // Copies the item's record into `record`; false, `record` untouched, when the store holds none.
    virtual bool GetMenuItem(ENUM_MenuIndex index, ST_ItemInfo& record);
    // Stores a changed record; the next rewrite writes it to the file.
    virtual void updataMenuItem(ENUM_MenuIndex index, ST_ItemInfo& record);
    virtual bool IsEixstItemFromXMLFile(ENUM_MenuIndex index);
    // Adds the record when the store lacks the item; false for an index of 3433 or more.
    virtual bool AddMenuItem(ENUM_MenuIndex index, ST_ItemInfo record);
    // Starts the rewrite timer again with `ms`: the file is written that long after the last call.
    virtual void RestartUpdateXmlTimer(int ms);
};

} // namespace ZORV
