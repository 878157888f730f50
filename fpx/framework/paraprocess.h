#pragma once
// The parameter processor (object 3011): the door every value change passes through. Its operations are virtual
// so that tests put a processor of their own in its place.

#include "factoryitems.h"
#include "zorvobject.h"

class dialog_msgBox;

namespace ZORV {

class ParaProcess : public ZorvObject {
    Q_OBJECT

public:
    explicit ParaProcess(ENUM_ObjectIndex index);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    virtual bool Initialize();
    virtual void InitReadParaFrom20M();
    virtual void InitializeMainWindow();
    virtual void InitdefaultValue();
    virtual bool GetInfoFromIndex(ENUM_MenuIndex index, ST_ItemInfo& record);
    virtual QString GetParaFromIndex(ENUM_MenuIndex index);
    virtual void SetParaToXml(QString value, ENUM_MenuIndex index, ENUM_MODE_SET_XML mode);
    virtual QString CalParaLimit(QString value, ENUM_MenuIndex index);
    // A new, not yet shown message box for `key`, or null when the dialog table shows none.
    virtual dialog_msgBox* CreateDialog(ENUM_MenuIndex key, const QString& text);

signals:
    void signal_sync_state(qint8 state, QString text);
    void signal_sync_state(qint32 state);
    void signal_window_state(qint32 window, qint32 state);
    void signal_factory_reset();
    void signal_soft_calibrate(quint8 state);
    void signal_createdialog();
    void signal_popup_window(quint32 dialog);
    void signal_return_main(bool taken);
    void signal_Update_LedState();
    void signal_Layer_state(qint32 layer, qint32 state);
    void signal_SetRes_state(qint32 layer, QString text);
    void signal_Source_Stable();
    // A port-test cell decided by a device report (production test).
    void signal_update_menuitem(en_inout_test_index index, en_item_state state);
};

} // namespace ZORV
