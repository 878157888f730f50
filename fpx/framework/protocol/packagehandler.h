#pragma once
// The reply decoder: the queue and thread between the third-protocol object and the report parsers. The third
// protocol hands it every answer and report it decodes; the queue keeps the newest report of each register (and
// length), and the thread takes one package at a time, makes a message of it and has the parser of its register run
// in the GUI thread, waiting for that before it takes the next. Answers of receiving-card registers are cut into
// the registers the panel shows first. The thread sleeps while the queue is empty.
//
// Beside the running road it carries facilities nothing calls yet: the block-difference decoders with GetDiffData,
// which forward only the changed bytes of a register block, and the scene-file decoders, which replay the blocks of
// a scene file as local reports.

#include "proto3rdmessage.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class PackageBase;
class PackageRequestProto3rd;

namespace ZORV {

// One queue entry; it owns its package.
struct ThirdProtoInfo {
    PackageBase* package = nullptr;
    bool isLocal = false; // true only for what the scene-file decoders make themselves
};

class PackageHandler : public QThread {
    Q_OBJECT

public:
    // How long the thread waits for the GUI thread to have parsed one message before it goes on (the message is
    // still parsed, in its turn).
    static constexpr int kHandOverLimitMs = 10000;

    PackageHandler();
    ~PackageHandler() override;

    // Queues `package` (the queue takes it over), dropping an older package of the same register and length; 0.
    unsigned AddMessage(PackageBase* package, bool isLocal);
    // Ends the loop at its next look (and any wait for the GUI thread).
    void setExit(bool exit);

    void HandleMessage(const ThirdProtoInfo* info);
    unsigned HandleSenderMessage(PackageRequestProto3rd* package, bool isLocal);
    unsigned HandleScannerMessage(PackageRequestProto3rd* package, bool isLocal);
    void CallSenderCallback(unsigned address, unsigned length, QByteArray& data, enum_ProtoType kind, bool isLocal,
                            unsigned char ackCode, const QString& tag);
    void Pack3rdSendMsgParseCheck(unsigned address, unsigned length, QByteArray& data, enum_ProtoType kind,
                                  bool isLocal, unsigned char ackCode, const QString& tag);
    void CallScannerCallback(unsigned address, unsigned length, QByteArray& data, enum_ProtoType kind, bool isLocal,
                             unsigned char ackCode, const QString& tag);
    void Pack3rdScannerMsgParseCheck(unsigned address, unsigned length, QByteArray& data, enum_ProtoType kind,
                                     bool isLocal, unsigned char ackCode, const QString& tag);

    // The changed range [first, last] between two arrays, widened to at least `width` bytes.
    static void GetDiffData(const QByteArray& oldData, const QByteArray& newData, unsigned width, unsigned& first,
                            unsigned& last);

    // Block-difference decoders: a report that covers whole blocks of the register block forwards only what
    // changed in each; one inside a block is forwarded as it is and patched into the cache.
    void SyncInputOperParam(PackageRequestProto3rd* package, bool isLocal);
    void SyncLayerShowStatus(PackageRequestProto3rd* package, bool isLocal);
    void SyncOSDParam(PackageRequestProto3rd* package, bool isLocal);
    void SyncLogoParam(PackageRequestProto3rd* package, bool isLocal);
    void SyncOutputQuality(PackageRequestProto3rd* package, bool isLocal);
    void SyncInputParam(PackageRequestProto3rd* package, bool isLocal);
    void SyncWindowQuality(PackageRequestProto3rd* package, bool isLocal);
    void SyncWindowParam(PackageRequestProto3rd* package, bool isLocal);
    void SyncLayerExtendParam(PackageRequestProto3rd* package, bool isLocal);
    void SyncLayerClone(PackageRequestProto3rd* package, bool isLocal);
    void SyncLayerCrop(PackageRequestProto3rd* package, bool isLocal);

    // Scene-file decoders: each block of m_funcDescList replayed as a local report of its register block; false
    // at a block of a kind it does not know.
    bool AnalyticalDataPvw(const QByteArray& data);
    bool AnalyticalWindowData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    bool AnalyticalCropData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    bool AnalyticalColorData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    bool AnalyticalOsdData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    bool AnalyticalLogoData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    bool AnalyticalBkgData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    bool AnalyticalAuxData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    bool AnalyticalWindowExtData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    bool AnalyticalWindowCloneData(const QByteArray& data, FUNC_DESC_INFO_T& desc);
    // Queues the bytes as a local report of the register (high, low), named `name`; never coalesced. It takes
    // m_MessageMutex itself.
    bool AnalyticalScenFileCommon(const QByteArray& data, unsigned short high, unsigned short low,
                                  const QString& name);

    static QList<ThirdProtoInfo> m_listMessage;
    // Guards the queue only (a plain mutex the thread sanitizer sees through).
    static std::mutex m_MessageMutex;
    static QList<FUNC_DESC_INFO_T> m_funcDescList;
    // Receiving-card registers whose answers are cut into these rows, by address.
    static QMap<unsigned, MessageCheck> g_scannerMsgCheck;

protected:
    void run() override;

private:
    // One register block as a block-difference decoder keeps it.
    struct BlockCache {
        uint32_t first;       // address of block 0
        uint32_t blockLength; // bytes of one block
        unsigned minWidth;    // the smallest range forwarded
        std::vector<QByteArray> blocks;
    };

    void InitData();
    void InitMsgCheckMap();
    // Has `message` parsed in the GUI thread and waits for it (bounded, given up when the thread exits).
    void parseInGuiThread(const stMessageHandle& message);
    // Runs `work` in the GUI thread, in the order posted; false when there is no GUI thread.
    bool postToGuiThread(std::function<void()> work);
    // Deletes a package in the GUI thread, where it lives.
    void releaseInGuiThread(PackageBase* package);
    void syncBlocks(PackageRequestProto3rd* package, bool isLocal, BlockCache& cache);
    void forward(PackageRequestProto3rd* package, bool isLocal, uint32_t address, const QByteArray& data);
    bool replay(const QByteArray& data, const FUNC_DESC_INFO_T& desc, uint32_t address, const char* name);

    std::atomic<bool> m_exit {false};
    BlockCache m_layerShowStatus;
    BlockCache m_osd;
    BlockCache m_logo;
    BlockCache m_outputQuality;
    BlockCache m_inputParam;
    BlockCache m_windowQuality;
    BlockCache m_windowParam;
    BlockCache m_layerExtend;
    BlockCache m_layerCrop;
    QString m_tag; // stays empty

    static std::condition_variable m_MessageQueued;
};

} // namespace ZORV
