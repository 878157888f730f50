#pragma once
// The process-wide registry of the panel's components by object index. Components find each other here and
// call each other directly; the registry carries no messages and owns nothing it is given. Touched only by the
// GUI thread; only its creation is guarded.

#include "menuconfig.h"

#include <QMap>
#include <QMutex>

#include <atomic>

namespace ZORV {

class ZorvObject;

class ObjectPool {
public:
    static ObjectPool* getInstance();

    // Registers `object` under `index`, replacing what was registered there (which is not deleted and keeps its
    // recorded index); false for a null object or an index above 3013.
    bool InsertData(ENUM_ObjectIndex index, ZorvObject* object);
    // Lookups change nothing: an absent key is not entered.
    ZorvObject* GetObject(ENUM_ObjectIndex index) const;
    ENUM_ObjectIndex GetObjectIndex(ZorvObject* object) const;
    bool IsExist(ENUM_ObjectIndex index) const;
    int Size() const;
    // Forgets the index; the object is neither deleted nor forgotten as the holder of its index.
    bool RemoveByIndex(ENUM_ObjectIndex index);
    // Deletes the object registered under `index`, and forgets it wherever it was registered.
    bool DeleteObject(ENUM_ObjectIndex index);
    void ClearAllObject();

    // Empties the registry without deleting anything (tests start each case from an empty registry).
    void ResetForTest();

private:
    ObjectPool() = default;
    void forget(ZorvObject* object);

    QMap<ENUM_ObjectIndex, ZorvObject*> m_mapObject;
    QMap<ZorvObject*, ENUM_ObjectIndex> m_mapIndex;

    static std::atomic<ObjectPool*> m_pInstance;
    static QMutex m_mutex;
};

} // namespace ZORV
