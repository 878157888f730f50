/*
 * Fetches the parameter processor from the object pool and keeps the pointer.
 */
#include "protomemory20m.h"

#include "paraprocess.h"

#include <QDebug>

namespace ZORV {

ProtoMemory20M::ProtoMemory20M(ENUM_ObjectIndex index) : ProtocolInterface(index) {}

bool ProtoMemory20M::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

bool ProtoMemory20M::initialize()
{
    // The cast also gives null for an object of another type, so one test covers both.
    m_paraProcess = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
    if (m_paraProcess == nullptr) {
        qDebug() << "paraProcess get Fail!";
        return false;
    }
    return true;
}

} // namespace ZORV
