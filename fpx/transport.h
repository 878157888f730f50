#pragma once
// The registry's front object, and helpers for raw frame bytes.

#include "zorvobject.h"

#include <QByteArray>

namespace ZORV {

// Gives access to the registry; start-up registers every long-lived component through one of these.
class transport : public ZorvObject {
public:
    explicit transport(ENUM_ObjectIndex index);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    bool InsertObject(ENUM_ObjectIndex index, ZorvObject* object);
    ZorvObject* GetObjectFromPoolFromTran(ENUM_ObjectIndex index);
};

// A label from 0 to 254.
int GenerateLabel();

// `length` bytes of `source` as upper-case hexadecimal pairs into `text` (each pair followed by a blank unless
// `withoutBlanks`), NUL-terminated; 3 x `length`, or 0 with an empty text when `text` cannot hold 3 x `length` + 1
// characters in `textSize` (and 0 with nothing written when `text` is null).
int Bytes2String(char* source, int length, char* text, int textSize, bool withoutBlanks);

// Copies `length` bytes of `source` from `sourcePos` into `target` from `targetPos`, growing `target` as needed
// (bytes between its old end and `targetPos` become 0); false, `target` untouched, when `source` holds fewer
// bytes or a position is negative.
bool arrayCopy(QByteArray source, int sourcePos, QByteArray* target, int targetPos, int length);

} // namespace ZORV
