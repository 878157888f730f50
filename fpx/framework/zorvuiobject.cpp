/*
 * Links UI objects to the item store and to the protocols, both found through the object registry.
 * A changed value goes from CallProtocol through the routing table to a registered protocol
 * object, and a read takes the same path in CallProtocolSynGet. CreateMenuXml first secures the
 * store, then the record in it. The key and update operations have empty bodies, so a page can
 * call them on a row that does not support them.
 */
#include "zorvuiobject.h"

#include "menuanalysis.h"
#include "protocol/protocolinterface.h"

#include <QDebug>

#include <new>

namespace ZORV {

namespace {

// The protocol object of the item, or null (logged) when the routing names none that is registered.
ProtocolInterface* protocolOf(ENUM_MenuIndex index)
{
    ProtocolInterface* protocol = ZorvUiObject::ProtocolOf(index);
    if (protocol == nullptr)
        qDebug() << "ZorvUiObject get PROTOCOINTERFER fail!";
    return protocol;
}

} // namespace

ProtocolInterface* ZorvUiObject::ProtocolOf(ENUM_MenuIndex index)
{
    // value(), not operator[]: a lookup must not enter the item into the routing table.
    const ENUM_ProtocolType type = g_protocolType.value(index, ENUM_PROTOCOL_3RD);
    // Stays null for a protocol type other than the two below; the cast then yields null, the same
    // result as for an unregistered object.
    ZorvObject* object = nullptr;
    if (type == ENUM_PROTOCOL_3RD)
        object = ZorvObject::GetObjectFromPool(ENUM_PROTOCOINTERFER_3RD);
    else if (type == ENUM_PROTOCOL_REST)
        object = ZorvObject::GetObjectFromPool(ENUM_PROTOCOINTERFER_4RD);
    // The registry knows only ZorvObject, so the cast checks the real class: an object of another
    // kind under 3000 or 3005 gives null.
    return dynamic_cast<ProtocolInterface*>(object);
}

// The row's item starts at -1, not at 3433, so a test for a row without an item must compare with
// -1.
ZorvUiObject::ZorvUiObject(ENUM_ObjectIndex index, QWidget* parent)
    : ZorvObject(index, parent), m_menuIndex(static_cast<ENUM_MenuIndex>(-1))
{
}

bool ZorvUiObject::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return false; }
// A row kind that does not override this counts as enabled.
bool ZorvUiObject::CurrentItemEnabled() { return true; }
// Overriding one EnterEntry overload hides the others for calls made through the derived type;
// calls through ZorvUiObject still reach them all. The same holds for EscEntry, UpEntry and
// DownEntry.
void ZorvUiObject::EnterEntry(ENUM_MenuIndex, QWidget*, unsigned char, unsigned char) {}
void ZorvUiObject::EnterEntry(ENUM_MenuIndex, unsigned char, unsigned char) {}
void ZorvUiObject::EnterEntry(ENUM_MenuIndex) {}
void ZorvUiObject::EnterEntry(ENUM_MenuIndex, QString) {}
void ZorvUiObject::UpdateTagName(ENUM_MenuIndex, QString) {}
void ZorvUiObject::UpdateALLUI(ENUM_MenuIndex) {}
void ZorvUiObject::setTwoArrow(bool) {}
void ZorvUiObject::updateSplite(QString) {}
void ZorvUiObject::updatePixValue(QString) {}
void ZorvUiObject::updateSource(ENUM_SOURCELABLEINDEX, QString) {}
void ZorvUiObject::EnterDialog(ENUM_MenuIndex) {}
void ZorvUiObject::EscEntry(ENUM_MenuIndex) {}
void ZorvUiObject::EscEntry(ENUM_MenuIndex, unsigned char) {}
void ZorvUiObject::UpEntry(ENUM_MenuIndex) {}
// `step` comes back unchanged unless a row kind overrides this.
void ZorvUiObject::UpEntry(ENUM_MenuIndex, unsigned char&) {}
void ZorvUiObject::UpEntry(ENUM_MenuIndex, unsigned char&, bool) {}
void ZorvUiObject::DownEntry(ENUM_MenuIndex) {}
void ZorvUiObject::DownEntry(ENUM_MenuIndex, unsigned char&) {}
void ZorvUiObject::DownEntry(ENUM_MenuIndex, unsigned char&, bool) {}
void ZorvUiObject::NumberEntry(ENUM_MenuIndex, unsigned char) {}
void ZorvUiObject::ChangeStyleEntry(ENUM_MenuIndex, unsigned char) {}
void ZorvUiObject::SetParaEntry(ENUM_MenuIndex, QString, ENUM_MODE_SET_XML) {}
void ZorvUiObject::SetRightTextEnable(bool) {}
void ZorvUiObject::GetButtonChooseEntry(ENUM_MenuIndex) {}

bool ZorvUiObject::CreateMenuAnalysisObject(ENUM_ObjectIndex index)
{
    if (index > ENUM_OBJECT_MAX)
        return false;
    // The nothrow form returns null when memory runs out, which the next test turns into false.
    auto* store = new (std::nothrow) MenuAnalysis(index, nullptr);
    if (store == nullptr)
        return false;
    return CreateObjectToPool(index, store);
}

bool ZorvUiObject::CreateMenuXml(ENUM_MenuIndex index)
{
    // The second call runs only when object 4 is not registered, so an existing store is never
    // replaced.
    if (!IsExistFromPool(ENUM_MENUANALYSIS) && !CreateMenuAnalysisObject(ENUM_MENUANALYSIS))
        return false;
    auto* store = dynamic_cast<MenuAnalysis*>(GetObjectFromPool(ENUM_MENUANALYSIS));
    if (store == nullptr)
        return false;
    // A record already in the store is kept, so its current value is not overwritten by the
    // built-in one.
    if (store->IsEixstItemFromXMLFile(index))
        return true;
    // The table is left as it is: an item it lacks gets the default record without being entered.
    return store->AddMenuItem(index, g_MenuXmlConfig.value(index));
}

bool ZorvUiObject::CallProtocol(QString value, ENUM_MenuIndex index)
{
    qDebug().noquote().nospace() << "CallProtocol,index:" << static_cast<int>(index) << ",strValue:" << value;
    ProtocolInterface* protocol = protocolOf(index);
    if (protocol == nullptr)
        return false;
    // True means only that a protocol object was found and called; the call's own outcome is not
    // looked at.
    protocol->slot_ValueChanged(value, index);
    return true;
}

bool ZorvUiObject::CallProtocolSynGet(QString& value, ENUM_MenuIndex index)
{
    qDebug().noquote().nospace() << "CallProtocol syn get,index:" << static_cast<int>(index);
    ProtocolInterface* protocol = protocolOf(index);
    if (protocol == nullptr)
        return false;
    // The protocol gets the address of `value` to write to; when no protocol is found, `value`
    // stays as the caller passed it.
    protocol->GetValueByIndexSYN(index, &value);
    return true;
}

} // namespace ZORV
