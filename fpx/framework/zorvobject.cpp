/*
 * Puts the static registry calls in front of the one ObjectPool. Each fetches the pool first,
 * answers false, null or 3014 when there is none, and otherwise returns what the pool reports.
 * Objects must be registered before a lookup can find them.
 */
#include "zorvobject.h"

#include "objectpool.h"

#include <QDebug>

namespace ZORV {

ZorvObject::ZorvObject(ENUM_ObjectIndex index, QWidget* parent) : QWidget(parent), m_objectIndex(index) {}

ZorvObject::~ZorvObject() = default;

bool ZorvObject::CreateObjectToPool(ENUM_ObjectIndex index, ZorvObject* object)
{
    // The bound is inclusive: 3013 is accepted, 3014 is refused before the pool is touched.
    if (object == nullptr || index > ENUM_OBJECT_MAX)
        return false;
    ObjectPool* pool = ObjectPool::getInstance();
    return pool != nullptr && pool->InsertData(index, object);
}

ZorvObject* ZorvObject::GetObjectFromPool(ENUM_ObjectIndex index)
{
    if (index > ENUM_OBJECT_MAX)
        return nullptr;
    ObjectPool* pool = ObjectPool::getInstance();
    return pool == nullptr ? nullptr : pool->GetObject(index);
}

ENUM_ObjectIndex ZorvObject::GetObjectIndexFromPool(ZorvObject* object)
{
    ObjectPool* pool = ObjectPool::getInstance();
    return pool == nullptr ? ENUM_OBJECT_NONE : pool->GetObjectIndex(object);
}

bool ZorvObject::IsExistFromPool(ENUM_ObjectIndex index)
{
    if (index > ENUM_OBJECT_MAX)
        return false;
    ObjectPool* pool = ObjectPool::getInstance();
    return pool != nullptr && pool->IsExist(index);
}

bool ZorvObject::DeleteObjectFromPool(ENUM_ObjectIndex index)
{
    ObjectPool* pool = ObjectPool::getInstance();
    // No range test here; an index with nothing registered ends in this branch.
    if (pool == nullptr || !pool->IsExist(index)) {
        qDebug() << "Pool no this obj";
        return false;
    }
    return pool->DeleteObject(index);
}

// On false `index` keeps its old value, so the result must be tested first.
bool ZorvObject::GetObectIndex(ENUM_ObjectIndex& index) const
{
    if (m_objectIndex >= ENUM_OBJECT_NONE)
        return false;
    index = m_objectIndex;
    return true;
}

} // namespace ZORV
