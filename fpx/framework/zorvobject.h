#pragma once
// Base of every long-lived component of the panel: a widget that carries the index under which it is registered
// and found again (ObjectPool). The registry members use no state of the object they are called on.

#include "menuconfig.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

namespace ZORV {

class ZorvObject : public QWidget {
    Q_OBJECT

public:
    ZorvObject(ENUM_ObjectIndex index, QWidget* parent);
    ~ZorvObject() override;

    virtual bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) = 0;

    ENUM_ObjectIndex objectIndex() const { return m_objectIndex; }

    // Registers `object` under `index`; false for a null object or an index above 3013.
    static bool CreateObjectToPool(ENUM_ObjectIndex index, ZorvObject* object);
    // The object registered under `index`, or null; a lookup registers nothing.
    static ZorvObject* GetObjectFromPool(ENUM_ObjectIndex index);
    // The index recorded for `object`, or 3014.
    static ENUM_ObjectIndex GetObjectIndexFromPool(ZorvObject* object);
    static bool IsExistFromPool(ENUM_ObjectIndex index);
    // Removes and deletes the object registered under `index`; false (with a log line) when there is none.
    static bool DeleteObjectFromPool(ENUM_ObjectIndex index);
    // This object's own index, when it is a valid one.
    bool GetObectIndex(ENUM_ObjectIndex& index) const;

private:
    const ENUM_ObjectIndex m_objectIndex;
    QList<ENUM_ObjectIndex> m_listObject; // kept with the object; nothing adds to it
};

} // namespace ZORV
