/*
 * Keeps reply bodies in a map by decoded key text; get and put both convert the key through
 * keyText, so they agree on the entry.
 */
#include "cache.h"

QString Cache::keyText(const QByteArray& key)
{
    const int zero = key.indexOf('\0');
    return QString::fromUtf8(key.constData(), zero < 0 ? key.size() : zero);
}

QByteArray Cache::get(const QByteArray& key) const
{
    const auto found = m_entries.find(keyText(key));
    return found == m_entries.end() ? QByteArray() : found->second;
}

void Cache::put(const QByteArray& key, const QByteArray& value) { m_entries[keyText(key)] = value; }

void Cache::clear() { m_entries.clear(); }
