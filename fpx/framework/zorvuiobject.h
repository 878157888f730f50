#pragma once
// Everything that receives panel keys: home windows, menu pages, rows and pop-ups. A menu page drives its rows
// through the key and update operations below (each does nothing unless a row kind overrides it); every UI object
// may put an item's record into the item store and hand a changed value to the protocol that serves the item.

#include "zorvobject.h"

namespace ZORV {

class ProtocolInterface;

// A source label of the mosaic row.
enum ENUM_SOURCELABLEINDEX : int32_t {
    ENUM_SOURCELABLE_FIRST = 0,
    ENUM_SOURCELABLE_SECOND = 1,
};

class ZorvUiObject : public ZorvObject {
    Q_OBJECT

public:
    explicit ZorvUiObject(ENUM_ObjectIndex index, QWidget* parent = nullptr);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    virtual bool CurrentItemEnabled();
    virtual void EnterEntry(ENUM_MenuIndex index, QWidget* widget, unsigned char a, unsigned char b);
    virtual void EnterEntry(ENUM_MenuIndex index, unsigned char a, unsigned char b);
    virtual void EnterEntry(ENUM_MenuIndex index);
    virtual void EnterEntry(ENUM_MenuIndex index, QString value);
    virtual void UpdateTagName(ENUM_MenuIndex index, QString text);
    virtual void UpdateALLUI(ENUM_MenuIndex index);
    virtual void setTwoArrow(bool on);
    virtual void updateSplite(QString value);
    virtual void updatePixValue(QString text);
    virtual void updateSource(ENUM_SOURCELABLEINDEX label, QString text);
    virtual void EnterDialog(ENUM_MenuIndex index);
    virtual void EscEntry(ENUM_MenuIndex index);
    virtual void EscEntry(ENUM_MenuIndex index, unsigned char a);
    virtual void UpEntry(ENUM_MenuIndex index);
    virtual void UpEntry(ENUM_MenuIndex index, unsigned char& step);
    virtual void UpEntry(ENUM_MenuIndex index, unsigned char& step, bool flag);
    virtual void DownEntry(ENUM_MenuIndex index);
    virtual void DownEntry(ENUM_MenuIndex index, unsigned char& step);
    virtual void DownEntry(ENUM_MenuIndex index, unsigned char& step, bool flag);
    virtual void NumberEntry(ENUM_MenuIndex index, unsigned char digit);
    virtual void ChangeStyleEntry(ENUM_MenuIndex index, unsigned char style);
    virtual void SetParaEntry(ENUM_MenuIndex index, QString value, ENUM_MODE_SET_XML mode);
    virtual void SetRightTextEnable(bool on);
    virtual void GetButtonChooseEntry(ENUM_MenuIndex index);

    // Creates an empty, uninitialised item store and registers it under `index`; false above 3013 or when it
    // cannot be had.
    static bool CreateMenuAnalysisObject(ENUM_ObjectIndex index);
    // Makes sure the item store (object 4, created when missing) holds a record of `index`, taken from the item
    // table (or the default record when the table has none); false when the store is missing or refuses it.
    static bool CreateMenuXml(ENUM_MenuIndex index);
    // Hands a changed value to the protocol object that serves the item (routing table; absent items go to the
    // third protocol, object 3000). False, with a log line and nothing sent, when that object is missing.
    static bool CallProtocol(QString value, ENUM_MenuIndex index);
    // Asks that protocol object for the item's value; false when there is none to ask.
    static bool CallProtocolSynGet(QString& value, ENUM_MenuIndex index);
    // The protocol object that serves the item, or null; looked up without a log line.
    static ProtocolInterface* ProtocolOf(ENUM_MenuIndex index);

    ENUM_MenuIndex m_menuIndex; // the row's own item; -1 for none
};

} // namespace ZORV
