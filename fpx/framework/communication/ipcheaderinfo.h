#pragma once
// The 28-byte envelope the daemon link writes in front of every frame it sends (common/ipcheader.h).

#include <QByteArray>

class IpcHeaderInfo {
public:
    IpcHeaderInfo(QByteArray* payload, unsigned payloadLength, unsigned uiid, unsigned labelCount, unsigned result,
                  unsigned detail, unsigned short smallLabel, unsigned short largeLabel);
    explicit IpcHeaderInfo(QByteArray* payload);

    // The envelope and `payloadLength` payload bytes into `out`; false without a payload or for a payload shorter
    // than a frame.
    bool AssembleMessage(QByteArray& out);
    // The bytes after the envelope, put in front of `out`; false for fewer than an envelope and a frame.
    static bool UnpackMessage(const char* data, int len, QByteArray& out);

private:
    unsigned m_uiid = 0;
    unsigned m_labelCount = 0;
    unsigned m_size = 0;
    unsigned m_result = 0;
    unsigned m_detail = 0;
    unsigned short m_smallLabel = 0;
    unsigned short m_largeLabel = 0;
    unsigned m_payloadLength = 0;
    QByteArray* m_payload = nullptr; // not owned
};
