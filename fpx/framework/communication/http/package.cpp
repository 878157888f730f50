/*
 * Keeps attributes in a two-level map, group then key. The writers create a group through
 * operator[], while the readers use const lookups, so asking for an absent group adds nothing and
 * leaves equality as it was.
 */
#include "package.h"

namespace Communicator_New {

Package::~Package() = default;

bool Package::operator==(const Package& other) const { return m_attributes == other.m_attributes; }

QVariant Package::value(const QString& group, const QString& key) const
{
    const auto found = m_attributes.constFind(group);
    if (found == m_attributes.constEnd())
        return QVariant();
    return found->value(key);
}

void Package::addAttrib(const QString& group, const QString& key, const QVariant& value)
{
    m_attributes[group].insert(key, value);
}

void Package::addAttrib(const QString& group, const QMap<QString, QVariant>& values)
{
    QMap<QString, QVariant>& stored = m_attributes[group];
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        stored.insert(entry.key(), entry.value());
}

QMap<QString, QString> Package::group(const QString& name) const
{
    QMap<QString, QString> texts;
    const QMap<QString, QVariant> values = m_attributes.value(name);
    // A value QVariant cannot turn into text comes out as an empty string, so its key still
    // appears in the result.
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        texts.insert(entry.key(), entry.value().toString());
    return texts;
}

} // namespace Communicator_New
