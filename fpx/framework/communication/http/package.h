#pragma once
// A request package: attributes grouped by a group name and keyed inside each group, every value a QVariant.
// Copies share the attribute data until one of them writes (Qt's implicit sharing).

#include <QMap>
#include <QString>
#include <QVariant>

namespace Communicator_New {

class Package {
public:
    Package() = default;
    Package(const Package&) = default;
    Package& operator=(const Package&) = default;
    virtual ~Package();
    // Equal attribute maps; nothing else of a package takes part.
    virtual bool operator==(const Package& other) const;

    // The value stored under `key` of `group`; an invalid QVariant when either is missing.
    QVariant value(const QString& group, const QString& key) const;
    // Stores `value` under `key` of `group`, replacing what is there; creates the group.
    void addAttrib(const QString& group, const QString& key, const QVariant& value);
    // Merges `values` into `group` (keys it does not name keep their values); creates the group, also for an
    // empty map.
    void addAttrib(const QString& group, const QMap<QString, QVariant>& values);

    // Whether any group is stored (a request package without one is no request).
    bool hasAttributes() const { return !m_attributes.isEmpty(); }

protected:
    // The whole group as texts; an empty map when the group is absent.
    QMap<QString, QString> group(const QString& name) const;

private:
    QMap<QString, QMap<QString, QVariant>> m_attributes;
};

} // namespace Communicator_New
