/*
 * Passes a null parent to the base and answers every handshake with false.
 */
#include "zorvgeneralobject.h"

namespace ZORV {

ZorvGeneralObject::ZorvGeneralObject(ENUM_ObjectIndex index) : ZorvObject(index, nullptr) {}

bool ZorvGeneralObject::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return false; }

} // namespace ZORV
