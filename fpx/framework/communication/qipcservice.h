#pragma once
// The daemon link (object 3007): the panel's only transport to the daemon. Frames go out one per tick of the send
// ticker (a try and up to five retries, then the frame is dropped); received third-protocol payloads are kept in
// the receive list and handed, on the receive ticker, to the third-protocol object (object 3000). Both tickers run
// at 10 ms while their list holds work and pause while it is empty.

#include "communicationclientinterface.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

class MsgThread;
class QipcSocket;

namespace ZORV {

class ProtocolInterface;

class QiPCService : public CommunicationClientInterface {
    Q_OBJECT

public:
    static constexpr int kTickMs = 10;
    static constexpr int kRetries = 5;

    explicit QiPCService(ENUM_ObjectIndex index);
    ~QiPCService() override;

    // Opens the IPC endpoint once and connects its notices to the home window (object 0).
    virtual void QipcInit();
    // (Re)starts both tickers and finds the third-protocol object; true.
    virtual bool Initalize();
    // Stops both tickers and empties both lists; once.
    void Terminate();

    bool SendMsg(void* msg) override;
    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    QipcSocket* socket() const { return m_socket; }
    // Tests: the frames waiting to be sent and the payloads waiting to be handed on.
    int SendListSizeForTest();
    int ReceiveListSizeForTest();
    MsgThread* SendTickerForTest() const { return m_sendThread; }
    MsgThread* ReceiveTickerForTest() const { return m_recvThread; }

public slots:
    void slot_receiveMessage(QByteArray infos);
    void slot_notifyThreadFun(bool isDeleteThread);
    void slot_sendThreadFun(bool isDeleteThread);

private:
    QipcSocket* m_socket = nullptr;
    MsgThread* m_recvThread = nullptr;
    MsgThread* m_sendThread = nullptr;
    bool m_recvStopped = false;
    bool m_sendStopped = false;
    bool m_sending = false;
    QMutex m_recvMutex;
    QList<QByteArray> m_recvList;
    QMutex m_sendMutex;
    QList<QByteArray> m_sendList;
    ProtocolInterface* m_protocol = nullptr;
};

} // namespace ZORV
