/*
 * Supplies the defaults a protocol inherits where it overrides nothing, and the conversion between
 * a bool and its stored text.
 */
#include "protocolinterface.h"

namespace ZORV {

ProtocolInterface::ProtocolInterface(ENUM_ObjectIndex index) : ZorvGeneralObject(index) {}

bool ProtocolInterface::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

int ProtocolInterface::GetValueByIndexSYN(ENUM_MenuIndex, QString*) { return 1; }

void ProtocolInterface::slot_ValueChanged(QString, ENUM_MenuIndex) {}

void ProtocolInterface::slot_ReceivePackHandle(QByteArray) {}

QString CommondData::setBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The comparison is case-sensitive: "true", "1" and an empty text all read as false.
bool CommondData::getBool(const QString& text) { return text == QLatin1String("True"); }

} // namespace ZORV
