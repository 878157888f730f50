#pragma once
// The menu-change sender (object 3002, made on first use, not registered): a menu value the user changed becomes
// register writes for the daemon. One static table names the handler of each item that reaches the device; a
// handler builds the register data, takes the write package from the register catalogue and hands its frame to the
// daemon link. While the knob turns, image-quality, window-position and crop writes are coalesced: the first step
// goes out at once, later steps on the same item are held and replace each other, and the third-protocol object's
// send timer sends the newest.

#include "zorvobject.h"

#include <QMutex>

namespace ZORV {

class CommunicationClientInterface;
class ParaProcess;
class Proto3rd;

} // namespace ZORV

class PackageRequestWriteData;
class PackageRequestReadData3rd;

namespace ZORV {

// One row of the handler table: the item and the handler that turns its new value into frames.
struct Function_cmd {
    uint32_t index; // an ENUM_MenuIndex; 0xFFFFFFFF ends the table
    int (*handler)(const QString& value);
};

class Proto3rdSend : public ZorvObject {
    Q_OBJECT

public:
    static constexpr uint32_t kTableEnd = 0xFFFFFFFF;
    // Handler results.
    static constexpr int kDone = 0;
    static constexpr int kNoHandler = 1;
    static constexpr int kRefused = 2;
    static constexpr int kSendFailed = 3;

    static Proto3rdSend* getInstance();
    static void deleteInstance();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    // Runs the handler of `index` with `value`: its result, or 1 when the item has none.
    int HandleMenuValueChanged(ENUM_MenuIndex index, const QString& value);

    // Serialises the package and queues its frame on the daemon link: 0, or 3 when the link refuses it.
    static int SendMsgFromCommunication(PackageRequestWriteData* package);
    static int SendRequstMsgFromCommunication(PackageRequestReadData3rd* package);

    static Proto3rdSend* m_pInstance;
    static QMutex m_lock;
    static CommunicationClientInterface* m_pCommunication;
    static Proto3rd* m_pInter;
    static ParaProcess* m_pParaProcess;
    static ENUM_MenuIndex mSendIndexCur;
    static ENUM_MenuIndex mSendIndexLast;
    static bool mSendFlg;                       // a held-back package waits for the send timer
    static PackageRequestWriteData* mSendDate; // the held-back package, owned

private:
    Proto3rdSend();
};

} // namespace ZORV
