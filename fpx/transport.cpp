/*
 * Passes registry calls on to the object pool of the base class, and turns raw bytes into text or
 * copies them between arrays without keeping any state of its own.
 */
#include "transport.h"

#include <cstdint>
#include <cstdlib>

namespace ZORV {

transport::transport(ENUM_ObjectIndex index) : ZorvObject(index, nullptr) {}

bool transport::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

bool transport::InsertObject(ENUM_ObjectIndex index, ZorvObject* object) { return CreateObjectToPool(index, object); }

ZorvObject* transport::GetObjectFromPoolFromTran(ENUM_ObjectIndex index) { return GetObjectFromPool(index); }

int GenerateLabel() { return std::rand() % 255; }

int Bytes2String(char* source, int length, char* text, int textSize, bool withoutBlanks)
{
    static const char kDigits[] = "0123456789ABCDEF";
    if (text == nullptr)
        return 0;
    text[0] = '\0';
    if (source == nullptr || length <= 0)
        return 0;
    // 64-bit arithmetic keeps a large length from overflowing. The bound asks for one character to
    // spare: 2 bytes need 6 characters and a NUL, yet a textSize of 7 is refused and 8 accepted.
    if (3LL * length + 1 >= static_cast<long long>(textSize))
        return 0;
    char* out = text;
    for (int i = 0; i < length; ++i) {
        // Without the cast, a byte such as 0xF0 could be a negative char and index before kDigits.
        const auto byte = static_cast<unsigned char>(source[i]);
        *out++ = kDigits[byte >> 4];
        *out++ = kDigits[byte & 0x0F];
        if (!withoutBlanks)
            *out++ = ' ';
    }
    *out = '\0';
    // The count ignores withoutBlanks: 2 bytes return 6 even when the text holds 4 characters.
    return 3 * length;
}

bool arrayCopy(QByteArray source, int sourcePos, QByteArray* target, int targetPos, int length)
{
    // Positions come from frames: a negative one would read or write outside the arrays.
    if (sourcePos < 0 || targetPos < 0 || target == nullptr)
        return false;
    if (static_cast<int64_t>(source.size()) < static_cast<int64_t>(sourcePos) + length)
        return false;
    if (length <= 0)
        return true;
    const int64_t end = static_cast<int64_t>(targetPos) + length;
    if (end > target->size()) {
        const int oldSize = target->size();
        target->resize(static_cast<int>(end));
        // resize leaves new bytes undefined. A 2-byte target with targetPos 5 and length 3 grows
        // to 8, and bytes 2 to 4 are zeroed here.
        for (int i = oldSize; i < targetPos; ++i)
            (*target)[i] = '\0';
    }
    char* out = target->data(); // detaches from any shared copy
    for (int i = 0; i < length; ++i)
        out[targetPos + i] = source.at(sourcePos + i);
    return true;
}

} // namespace ZORV
