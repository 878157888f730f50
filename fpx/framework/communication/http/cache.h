#pragma once
// Reply bodies by request URL, in memory. A key given as bytes is the text of its bytes up to the first zero byte,
// read as UTF-8, so two keys that differ only after a zero byte share one entry. No lock: one thread uses it.

#include <QByteArray>
#include <QString>

#include <map>

class Cache {
public:
    // The bytes stored under `key`; empty when there are none.
    QByteArray get(const QByteArray& key) const;
    void put(const QByteArray& key, const QByteArray& value);
    void clear();

    std::size_t size() const { return m_entries.size(); }

private:
    static QString keyText(const QByteArray& key);

    std::map<QString, QByteArray> m_entries;
};
