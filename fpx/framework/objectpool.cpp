/*
 * Keeps two maps, from index to object and from object to index, which registration fills
 * together. The removals differ: RemoveByIndex drops only the forward entry, DeleteObject clears
 * the object from both maps before freeing it, and ClearAllObject frees the objects found in both.
 */
#include "objectpool.h"

#include "zorvobject.h"

#include <QMutexLocker>

#include <new>

namespace ZORV {

std::atomic<ObjectPool*> ObjectPool::m_pInstance {nullptr};
QMutex ObjectPool::m_mutex;

ObjectPool* ObjectPool::getInstance()
{
    ObjectPool* pool = m_pInstance.load(std::memory_order_acquire);
    if (pool != nullptr)
        return pool;
    QMutexLocker lock(&m_mutex);
    // Another thread may have created the pool while this one waited for the lock, so look again.
    // The mutex already orders this read, hence relaxed.
    pool = m_pInstance.load(std::memory_order_relaxed);
    if (pool == nullptr) {
        pool = new (std::nothrow) ObjectPool;
        m_pInstance.store(pool, std::memory_order_release);
    }
    return pool;
}

bool ObjectPool::InsertData(ENUM_ObjectIndex index, ZorvObject* object)
{
    if (index > ENUM_OBJECT_MAX || object == nullptr)
        return false;
    m_mapObject.insert(index, object);
    // An object registered under 5 and then 23 is found under both, but its recorded index is 23.
    m_mapIndex.insert(object, index);
    return true;
}

ZorvObject* ObjectPool::GetObject(ENUM_ObjectIndex index) const { return m_mapObject.value(index, nullptr); }

ENUM_ObjectIndex ObjectPool::GetObjectIndex(ZorvObject* object) const
{
    return m_mapIndex.value(object, ENUM_OBJECT_NONE);
}

bool ObjectPool::IsExist(ENUM_ObjectIndex index) const
{
    return index <= ENUM_OBJECT_MAX && m_mapObject.contains(index);
}

int ObjectPool::Size() const { return m_mapObject.size(); }

bool ObjectPool::RemoveByIndex(ENUM_ObjectIndex index)
{
    m_mapObject.remove(index);
    return true;
}

bool ObjectPool::DeleteObject(ENUM_ObjectIndex index)
{
    if (index > ENUM_OBJECT_MAX || m_mapObject.isEmpty() || !m_mapObject.contains(index))
        return false;
    ZorvObject* object = m_mapObject.take(index);
    if (object != nullptr) {
        // A deleted object must not be found again, under another index or by an object born at its address.
        forget(object);
        delete object;
    }
    return true;
}

void ObjectPool::ClearAllObject()
{
    const QList<ZorvObject*> objects = m_mapObject.values();
    m_mapObject.clear();
    for (ZorvObject* object : objects) {
        // An object registered under two indexes is listed twice. Its reverse entry goes with the
        // first deletion, so the second turn skips the dangling pointer.
        if (object != nullptr && m_mapIndex.contains(object)) {
            m_mapIndex.remove(object);
            delete object;
        }
    }
}

void ObjectPool::ResetForTest()
{
    m_mapObject.clear();
    m_mapIndex.clear();
}

void ObjectPool::forget(ZorvObject* object)
{
    m_mapIndex.remove(object);
    for (auto it = m_mapObject.begin(); it != m_mapObject.end();) {
        if (it.value() == object)
            it = m_mapObject.erase(it);
        else
            ++it;
    }
}

} // namespace ZORV
