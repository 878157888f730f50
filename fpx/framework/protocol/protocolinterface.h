#pragma once
// Base of the protocol objects (third protocol 3000, REST 3005, flash area 3006), found in the registry and called
// through this base: a changed menu value goes in through slot_ValueChanged, a value is asked for with
// GetValueByIndexSYN, and the daemon link hands every received payload to object 3000's slot_ReceivePackHandle.

#include "zorvgeneralobject.h"

#include <QByteArray>
#include <QHash>

namespace ZORV {

class ProtocolInterface : public ZorvGeneralObject {
    Q_OBJECT

public:
    explicit ProtocolInterface(ENUM_ObjectIndex index);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    // Fills `value` with the item's value as the protocol knows it: 1 done, 0 not. The base knows none: it writes
    // nothing and answers 1.
    virtual int GetValueByIndexSYN(ENUM_MenuIndex index, QString* value);

    // How many changes of the item this protocol has refused so far: values the device cannot take, for which
    // nothing was sent. The processor compares the count around a change to take a refused value back.
    int refusals(ENUM_MenuIndex index) const { return m_refusals.value(index); }

public slots:
    // A changed menu value to be sent; the base sends nothing.
    virtual void slot_ValueChanged(QString strValue, ZORV::ENUM_MenuIndex enMenuIndex);
    // One received payload from the transport; the base drops it.
    virtual void slot_ReceivePackHandle(QByteArray datagram);

protected:
    void noteRefusal(ENUM_MenuIndex index) { ++m_refusals[index]; }

private:
    QHash<int, int> m_refusals;
};

// Small helpers beside the protocols.
class CommondData {
public:
    // "True" or "False".
    static QString setBool(bool value);
    // True only for the exact text "True".
    static bool getBool(const QString& text);
};

} // namespace ZORV

namespace ZORV {

// Mapping classes that carry nothing yet.
class CommonMapping : public QObject {
    Q_OBJECT
};

class AddressMapping : public QObject {
    Q_OBJECT
};

class AddressMapping20M {
public:
    AddressMapping20M() {}
};

} // namespace ZORV
