/*
 * Takes decoded device packages from a queue on a worker thread and passes their contents to the
 * GUI thread, where Proto3rdReceiveParse brings them to the display. AddMessage fills the queue,
 * run empties it in order, and the device type picks the sender path, which passes a report on
 * whole, or the scanner path, which cuts known registers out of it. Both end in parseInGuiThread,
 * which waits for the parse within a time limit. The Sync methods compare reports with cached
 * blocks before forwarding, and AnalyticalDataPvw queues the blocks of a scene file as local
 * packages.
 */
#include "packagehandler.h"

#include "guithread.h"
#include "panelregisters.h"
#include "proto3rdpackage.h"
#include "proto3rdreceiveparse.h"
#include "registermap.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace ZORV {

// Static, so all handlers share one queue, and m_MessageMutex has to be held for each access. A
// queued package belongs to the queue until run takes it or a newer report replaces it.
QList<ThirdProtoInfo> PackageHandler::m_listMessage;
std::mutex PackageHandler::m_MessageMutex;
// Signalled for a new entry and for the exit flag; run waits for either.
std::condition_variable PackageHandler::m_MessageQueued;
// Gives type, offset and length of each scene-file block, in the order AnalyticalDataPvw replays
// them.
QList<FUNC_DESC_INFO_T> PackageHandler::m_funcDescList;
// A QMap iterates in ascending address order, and Pack3rdScannerMsgParseCheck relies on that to
// stop early.
QMap<unsigned, MessageCheck> PackageHandler::g_scannerMsgCheck;

namespace {

// Picture-file registers whose low nibble is below 7 carry a stream: every package of them is kept.
constexpr uint16_t kPictureFileSpace = 0x1340;
// Low address 0x0016 has nibble 6 and is kept as part of a stream; 0x0017 has nibble 7 and can be
// replaced by a newer report.
constexpr uint16_t kStreamNibbleEnd = 7;
// Input resolutions arrive per input in one register space: none replaces another.
constexpr uint16_t kInputResolutionSpace = 0x1301;

constexpr uint8_t kDeviceController = 0;
constexpr uint8_t kDeviceReceivingCard = 1;

// The parts of a local scene-file package, as the panel addresses its own registers.
constexpr uint8_t kLocalSource = 254;
constexpr uint8_t kLocalPort = 255;
constexpr uint16_t kLocalBoard = 0xFFFF;
constexpr int kLocalTimeOut = 10;

// One message handed to the GUI thread, and whether it has been parsed.
struct HandOver {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
};

// Null for a null package as well as for one of another class, so callers test the result.
PackageRequestProto3rd* thirdProto(PackageBase* package) { return qobject_cast<PackageRequestProto3rd*>(package); }

// The data of a package, never more than its length field says.
QByteArray packageData(const PackageRequestProto3rd* package)
{
    // The result can be shorter than the length field when fewer bytes arrived, so code that cuts
    // pieces out of it has to go by its size.
    return package->data().left(package->getReplyDataLength());
}

} // namespace

// Does not start the thread; the caches and the check map are complete before run can read them.
PackageHandler::PackageHandler() : QThread(nullptr)
{
    InitData();
    InitMsgCheckMap();
    // A decoder waiting for the GUI thread lets go when the program stops.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { setExit(true); }, Qt::DirectConnection);
}

PackageHandler::~PackageHandler()
{
    // The exit flag has to come before wait, or run would sleep on an empty queue for ever. Once
    // the thread has ended, the entries it left behind are deleted here.
    setExit(true);
    wait();
    std::lock_guard<std::mutex> lock(m_MessageMutex);
    for (ThirdProtoInfo& e : m_listMessage)
        delete e.package;
    m_listMessage.clear();
}

void PackageHandler::setExit(bool exit)
{
    // Changed under the queue mutex, so the flag cannot slip in between run's test of its
    // condition and its sleep, where the wake-up would be lost.
    std::lock_guard<std::mutex> lock(m_MessageMutex);
    m_exit = exit;
    m_MessageQueued.notify_all();
}

void PackageHandler::InitData()
{
    // Each cache starts with one-byte blocks and grows to its block with the first report that covers it.
    const auto cache = [](uint32_t first, uint32_t blockLength, unsigned width, size_t blocks) {
        // The fields are the first register address, the block length in bytes, the smallest width
        // a change is widened to, and the cached blocks, which lie back to back: block k starts at
        // first + k x blockLength.
        return BlockCache {first, blockLength, width, std::vector<QByteArray>(blocks, QByteArray(1, '\0'))};
    };
    m_layerShowStatus = cache(panelreg::kLayerShowStatus, 4, 1, 1);
    m_osd = cache(zorv::reg::kOsdReport, 64, 4, 1);
    m_logo = cache(0x13416000, 64, 4, 1);
    // Starts at its full 20 bytes, unlike the others, so partial reports are patched into it from
    // the beginning.
    m_outputQuality = {0x13050201, 20, 2, {QByteArray(20, '\0')}};
    // Eight blocks of 20 bytes, so block 2 begins 40 bytes after the first address.
    m_inputParam = cache(zorv::reg::imageQualityReport(0), 20, 1, 8);
    m_windowQuality = cache(0x13050400, 20, 2, 3);
    m_windowParam = cache(zorv::reg::layerReport(0), 48, 4, 3); // behind the 16-byte head of the space
    m_layerExtend = cache(0x13022000, 128, 4, 3);
}

void PackageHandler::InitMsgCheckMap()
{
    // With flag set, an answer that is neither a read nor local is used only if it carries the tag
    // m_tag.
    struct Row {
        uint32_t address;
        uint32_t length;
        bool flag;
    };
    static const Row kScannerRows[] = {
        {ScannerSolidifyAddr, 1, false},       {MappingAddr, 1, false},
        {ScannerGammaAddr, 1, true},           {ScannerLightnessAddr, 1, true},
        {ScannerRedLightnessAddr, 1, true},    {ScannerGreenLightnessAddr, 1, true},
        {ScannerBlueLightnessAddr, 1, true},   {ScannerCabinetWidth, 4, true},
        {ScannerGrayDepthAddr, 1, false},      {ScannerGrayRealizeTypeAddr, 1, false},
        {ScannerGrayQueryAddr, 1, false},
    };
    // The map is static; insert replaces an equal key, so constructing another handler leaves the
    // same rows in it.
    for (const Row& r : kScannerRows)
        g_scannerMsgCheck.insert(r.address, MessageCheck {r.address, r.length, r.flag});
}

// Takes over the package and queues it at the end. An older entry for the same register and length
// is removed first, so a slow GUI thread gets the latest state rather than a backlog: of two
// 20-byte reports of one address the later stays, while a 4-byte report of that address is kept
// beside it. Packages of another class are queued without this check and dropped later by
// HandleMessage.
unsigned PackageHandler::AddMessage(PackageBase* package, bool isLocal)
{
    std::lock_guard<std::mutex> lock(m_MessageMutex);
    const PackageRequestProto3rd* added = thirdProto(package);
    if (added != nullptr && !(added->getHighAddr() == kPictureFileSpace
                              && (added->getLowAddr() & 0xF) < kStreamNibbleEnd)) {
        // Backwards, so that removing an entry does not shift those still to be visited.
        for (int i = m_listMessage.size() - 1; i >= 0; --i) {
            const PackageRequestProto3rd* older = thirdProto(m_listMessage[i].package);
            if (older != nullptr && older->getHighAddr() == added->getHighAddr()
                && older->getLowAddr() == added->getLowAddr()
                && older->getReplyDataLength() == added->getReplyDataLength()
                && added->getHighAddr() != kInputResolutionSpace) {
                // deleteLater leaves the deletion to the thread the package lives in, whichever
                // thread called AddMessage.
                m_listMessage[i].package->deleteLater();
                m_listMessage.removeAt(i);
            }
        }
    }
    m_listMessage.append(ThirdProtoInfo {package, isLocal});
    m_MessageQueued.notify_all();
    return 0;
}

void PackageHandler::run()
{
    for (;;) {
        ThirdProtoInfo entry;
        {
            std::unique_lock<std::mutex> lock(m_MessageMutex);
            // Exit wins over entries still waiting; the destructor frees those.
            m_MessageQueued.wait(lock, [this] { return !m_listMessage.isEmpty() || m_exit; });
            if (m_exit)
                return;
            // Taken out under the lock but handled after it is released, so AddMessage and the
            // scene replay can queue more while this entry waits for the GUI thread.
            entry = m_listMessage.takeFirst();
        }
        // A refused answer carries its ack in the frame's ack byte, which the decoded package keeps as its result.
        if (entry.package != nullptr && !entry.package->isPackageSuccess()) {
            qDebug() << "AckCode is invalid!:" << entry.package->getAckCode() << "result:"
                     << entry.package->getCommResult() << "; package dropped";
            // A refused package skips parsing but still has to be released, since it has already
            // left the queue.
            releaseInGuiThread(entry.package);
            continue;
        }
        HandleMessage(&entry);
        // Can go even if the parse is still pending after the time limit, because the posted
        // message holds its own QByteArray.
        releaseInGuiThread(entry.package);
    }
}

// Answers false when the work could not be posted; it will then not run, and the caller has to
// deal with what it was meant to do.
bool PackageHandler::postToGuiThread(std::function<void()> work)
{
    // The hand-over orders everything this thread did before the post before the work, in a way the thread
    // sanitizer follows.
    return GuiThread::post(QCoreApplication::instance(), std::move(work));
}

// If the post is refused, the package is deleted at once on the calling thread instead of being
// leaked.
void PackageHandler::releaseInGuiThread(PackageBase* package)
{
    // A package lives in the GUI thread: it is deleted there.
    if (package != nullptr && !postToGuiThread([package] { delete package; }))
        delete package;
}

void PackageHandler::HandleMessage(const ThirdProtoInfo* info)
{
    if (info == nullptr || info->package == nullptr)
        return;
    PackageRequestProto3rd* package = thirdProto(info->package);
    if (package == nullptr) {
        qDebug() << "not a third-protocol package: dropped";
        return;
    }
    if (package->getDeviceType() == kDeviceController)
        HandleSenderMessage(package, info->isLocal);
    else if (package->getDeviceType() == kDeviceReceivingCard)
        HandleScannerMessage(package, info->isLocal);
    else
        qDebug() << "device type" << package->getDeviceType() << "not handled: dropped";
}

unsigned PackageHandler::HandleSenderMessage(PackageRequestProto3rd* package, bool isLocal)
{
    const uint32_t address = package->registerAddress();
    QByteArray data = packageData(package);
    const auto ack = static_cast<unsigned char>(package->getAckCode());
    // The sender path checks the ack byte itself, beyond the success test in run, and answers 0
    // whether the report was dropped or passed on.
    if (ack != 0) {
        qDebug() << "AckCode is invalid!:" << ack;
        return 0;
    }
    CallSenderCallback(address, package->getReplyDataLength(), data, package->getCode(), isLocal, ack,
                       package->getTag());
    return 0;
}

unsigned PackageHandler::HandleScannerMessage(PackageRequestProto3rd* package, bool isLocal)
{
    QByteArray data = packageData(package);
    CallScannerCallback(package->registerAddress(), package->getReplyDataLength(), data, package->getCode(), isLocal,
                        static_cast<unsigned char>(package->getAckCode()), package->getTag());
    return 0;
}

void PackageHandler::CallSenderCallback(unsigned address, unsigned length, QByteArray& data, enum_ProtoType kind,
                                        bool isLocal, unsigned char ackCode, const QString& tag)
{
    Pack3rdSendMsgParseCheck(address, length, data, kind, isLocal, ackCode, tag);
}

// Passes the report on as one message with its address, kind and ack; the tag plays no part on
// this path.
void PackageHandler::Pack3rdSendMsgParseCheck(unsigned address, unsigned length, QByteArray& data,
                                              enum_ProtoType kind, bool isLocal, unsigned char ackCode,
                                              const QString&)
{
    stMessageHandle message;
    message.data = data;
    message.length = length;
    message.address = address;
    message.ackCode = ackCode;
    message.isLocal = isLocal;
    message.protoType = kind;
    parseInGuiThread(message);
}

void PackageHandler::CallScannerCallback(unsigned address, unsigned length, QByteArray& data, enum_ProtoType kind,
                                         bool isLocal, unsigned char ackCode, const QString& tag)
{
    Pack3rdScannerMsgParseCheck(address, length, data, kind, isLocal, ackCode, tag);
}

// Cuts the known registers out of one answer and parses each as a message of its own, so an answer
// spanning several rows of g_scannerMsgCheck gives several messages, and one that spans none gives
// nothing.
void PackageHandler::Pack3rdScannerMsgParseCheck(unsigned address, unsigned length, QByteArray& data,
                                                 enum_ProtoType kind, bool isLocal, unsigned char,
                                                 const QString& tag)
{
    // The answer covers [first, end]; a row is cut out of it only when the answer holds the row whole.
    const int64_t first = address;
    // Counts the bytes really there: a length of 8 with 4 bytes at 0x100 ends at 0x103, so a row
    // is not cut from data that did not arrive.
    const int64_t present = std::min<int64_t>(length, data.size());
    const int64_t end = first + present - 1;
    for (auto it = g_scannerMsgCheck.cbegin(); it != g_scannerMsgCheck.cend(); ++it) {
        const int64_t key = it.key();
        const MessageCheck& row = it.value();
        // A 4-byte row at 0x104 fits an answer from 0x100 to 0x107 but not one that ends at 0x106.
        const bool fits = first <= key && key + row.length - 1 <= end;
        const bool used = kind == ENUM_PROTO_READ || isLocal || !row.flag || tag == m_tag;
        if (fits && used) {
            stMessageHandle message;
            // The offset in the data is the distance from the answer's start: for a row at 0x104
            // in an answer from 0x100, bytes 4 to 7.
            message.data = data.mid(static_cast<int>(key - first), static_cast<int>(row.length));
            message.length = row.length;
            message.address = row.address;
            parseInGuiThread(message);
        }
        // Keys ascend, so once the answer ends before this row, no later row can fit.
        if (end < key) {
            qDebug() << "Handle control  return";
            return;
        }
    }
}

// Runs the parse in the GUI thread and holds the caller until it is done, so that the worker
// normally sends the next message after this one has been shown. The wait ends early at program
// exit or after kHandOverLimitMs.
void PackageHandler::parseInGuiThread(const stMessageHandle& message)
{
    QCoreApplication* app = QCoreApplication::instance();
    const auto parse = [](const stMessageHandle& m) {
        Proto3rdReceiveParse::getInstance();
        Proto3rdReceiveParse::Parse3rdToDisplay(&m);
    };
    if (app == nullptr) {
        qDebug() << "no GUI thread: report dropped";
        return;
    }
    // In the GUI thread itself the parse runs directly; waiting there for posted work would block
    // the thread that has to run it.
    if (QThread::currentThread() == app->thread()) {
        parse(message);
        return;
    }
    // Shared between the waiter and the posted work, because after a timeout the work may run when
    // this function has already returned.
    auto handOver = std::make_shared<HandOver>();
    const bool posted = postToGuiThread([message, handOver, parse] {
        parse(message);
        // Set under the mutex, so the waiter cannot miss the notification between its test and its
        // sleep.
        std::lock_guard<std::mutex> lock(handOver->mutex);
        handOver->done = true;
        handOver->cv.notify_all();
    });
    if (!posted) {
        qDebug() << "report not handed to the GUI thread: dropped";
        return;
    }
    // In slices, so that the end of the program is noticed; the queue lock is not held meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandOverLimitMs);
    std::unique_lock<std::mutex> lock(handOver->mutex);
    // setExit signals the queue's condition variable, not this one, so the 50 ms slices are what
    // makes the exit flag noticed here.
    while (!handOver->done && !m_exit && std::chrono::steady_clock::now() < deadline)
        handOver->cv.wait_for(lock, std::chrono::milliseconds(50));
    // Giving up does not cancel the posted work; the report can still be parsed later.
    if (!handOver->done && !m_exit)
        qDebug().noquote() << QString::asprintf("report of %#x not parsed within %d ms; going on", message.address,
                                                kHandOverLimitMs);
}

// Gives the first and last differing byte, both inclusive, widened by width - 1 on either side so
// that a value of that width holding a changed byte is covered whole. With width 4 and a single
// change at byte 10 of 64 the range is 7 to 13.
void PackageHandler::GetDiffData(const QByteArray& oldData, const QByteArray& newData, unsigned width,
                                 unsigned& first, unsigned& last)
{
    // A width of 0 counts as 1, which keeps w - 1 from wrapping.
    const unsigned w = std::max(width, 1u);
    if (oldData.size() != newData.size()) {
        first = 0;
        last = static_cast<unsigned>(std::min(oldData.size(), newData.size()));
        return;
    }
    const auto n = static_cast<unsigned>(newData.size());
    if (n == 0) {
        first = last = 0;
        return;
    }
    unsigned i = 0;
    while (i < n && oldData[static_cast<int>(i)] == newData[static_cast<int>(i)])
        ++i;
    // Equal blocks still give a range, the last byte, so syncBlocks forwards one byte for an
    // unchanged block: byte 19 of 20.
    if (i == n) {
        first = last = n - 1;
        return;
    }
    first = i < w ? 0 : i - w + 1;
    unsigned j = n - 1;
    // Walks back from the end to the last difference; it cannot pass the one found at i.
    while (j > first && oldData[static_cast<int>(j)] == newData[static_cast<int>(j)])
        --j;
    // Clipped to the block, as the lower end is to 0: with width 4 a change at byte 62 of 64 ends
    // at 63, not 65.
    last = std::min(j + w - 1, n - 1);
}

// Sends bytes on as a sender report with ack 0 and the tag m_tag. The length is that of the bytes
// given, not of the package they came from, since syncBlocks passes pieces.
void PackageHandler::forward(PackageRequestProto3rd* package, bool isLocal, uint32_t address, const QByteArray& data)
{
    QByteArray bytes = data;
    CallSenderCallback(address, static_cast<unsigned>(bytes.size()), bytes, package->getCode(), isLocal, 0, m_tag);
}

// Compares a report with the cache. Each block it covers whole is forwarded as its changed range
// and then replaces the cached one; a report that covers no block whole is forwarded as it is and
// patched into the cache.
void PackageHandler::syncBlocks(PackageRequestProto3rd* package, bool isLocal, BlockCache& cache)
{
    const QByteArray data = packageData(package);
    const int64_t start = package->registerAddress();
    const int64_t end = start + data.size();
    bool covered = false;
    for (size_t k = 0; k < cache.blocks.size(); ++k) {
        const int64_t blockStart = cache.first + static_cast<int64_t>(k) * cache.blockLength;
        const int64_t blockEnd = blockStart + cache.blockLength;
        // With 20-byte blocks, a report of 20 bytes at offset 20 covers block 1; the same length
        // at offset 10 covers none.
        if (start > blockStart || end < blockEnd)
            continue;
        covered = true;
        const QByteArray block = data.mid(static_cast<int>(blockStart - start), static_cast<int>(cache.blockLength));
        unsigned first = 0;
        unsigned last = 0;
        GetDiffData(cache.blocks[k], block, cache.minWidth, first, last);
        const QByteArray changed = block.mid(static_cast<int>(first), static_cast<int>(last - first + 1));
        // The address moves with the range: a change starting at byte 7 of the block is reported
        // at blockStart + 7.
        forward(package, isLocal, static_cast<uint32_t>(blockStart + first), changed);
        // Replaced after the comparison, or there would be no difference left to find.
        cache.blocks[k] = block;
    }
    if (covered)
        return;
    forward(package, isLocal, package->registerAddress(), data);
    // Patched into each whole cached block it falls in.
    for (size_t k = 0; k < cache.blocks.size(); ++k) {
        const int64_t blockStart = cache.first + static_cast<int64_t>(k) * cache.blockLength;
        QByteArray& block = cache.blocks[k];
        // A block still at its one-byte start has no known content to patch; it waits for a report
        // that covers it.
        if (block.size() != static_cast<int>(cache.blockLength))
            continue;
        // Limited to the overlap: 4 bytes from offset 18 with 20-byte blocks change bytes 18 and
        // 19 of block 0 and bytes 0 and 1 of block 1.
        for (int64_t a = std::max(start, blockStart); a < std::min(end, blockStart + cache.blockLength); ++a)
            block[static_cast<int>(a - blockStart)] = data[static_cast<int>(a - start)];
    }
}

void PackageHandler::SyncInputOperParam(PackageRequestProto3rd* package, bool isLocal)
{
    forward(package, isLocal, package->registerAddress(), packageData(package));
}

// These differ in the cache alone; its layout from InitData decides the block borders and how far
// a change is widened.
void PackageHandler::SyncLayerShowStatus(PackageRequestProto3rd* p, bool l) { syncBlocks(p, l, m_layerShowStatus); }
void PackageHandler::SyncOSDParam(PackageRequestProto3rd* p, bool l) { syncBlocks(p, l, m_osd); }
void PackageHandler::SyncLogoParam(PackageRequestProto3rd* p, bool l) { syncBlocks(p, l, m_logo); }
void PackageHandler::SyncOutputQuality(PackageRequestProto3rd* p, bool l) { syncBlocks(p, l, m_outputQuality); }
void PackageHandler::SyncInputParam(PackageRequestProto3rd* p, bool l) { syncBlocks(p, l, m_inputParam); }
void PackageHandler::SyncWindowQuality(PackageRequestProto3rd* p, bool l) { syncBlocks(p, l, m_windowQuality); }
void PackageHandler::SyncWindowParam(PackageRequestProto3rd* p, bool l) { syncBlocks(p, l, m_windowParam); }
void PackageHandler::SyncLayerExtendParam(PackageRequestProto3rd* p, bool l) { syncBlocks(p, l, m_layerExtend); }

// Forwarded without a cache, and only when the data divides into entries: 64 bytes pass, 40 are
// dropped.
void PackageHandler::SyncLayerClone(PackageRequestProto3rd* package, bool isLocal)
{
    const QByteArray data = packageData(package);
    // Clone entries are 32 bytes each.
    if (data.size() % 32 != 0) {
        qDebug() << " no this handle!";
        return;
    }
    forward(package, isLocal, package->registerAddress(), data);
}

void PackageHandler::SyncLayerCrop(PackageRequestProto3rd* package, bool isLocal)
{
    forward(package, isLocal, package->registerAddress(), packageData(package));
}

// Replays the scene file block by block in the order of m_funcDescList. The first block that fails
// or has an unknown type ends the replay with false; blocks queued before it stay queued and are
// still shown.
bool PackageHandler::AnalyticalDataPvw(const QByteArray& data)
{
    for (FUNC_DESC_INFO_T& desc : m_funcDescList) {
        bool ok = true;
        switch (desc.type) {
        // Types 0 and 5 are accepted but have nothing to replay, so they do not stop the loop.
        case 0:
        case 5:
            break;
        case 1:
            ok = AnalyticalWindowData(data, desc);
            break;
        case 2:
            ok = AnalyticalCropData(data, desc);
            break;
        case 3:
            ok = AnalyticalColorData(data, desc);
            break;
        case 4:
            ok = AnalyticalOsdData(data, desc);
            break;
        case 6:
            ok = AnalyticalLogoData(data, desc);
            break;
        case 7:
            ok = AnalyticalBkgData(data, desc);
            break;
        case 13:
            ok = AnalyticalAuxData(data, desc);
            break;
        case 14:
            ok = AnalyticalWindowExtData(data, desc);
            break;
        case 15:
            ok = AnalyticalWindowCloneData(data, desc);
            break;
        default:
            return false;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool PackageHandler::replay(const QByteArray& data, const FUNC_DESC_INFO_T& desc, uint32_t address, const char* name)
{
    // A block that runs past the file is not replayed.
    const auto size = static_cast<uint32_t>(data.size());
    // The offset is tested first so that size - offset cannot wrap, and the length is compared
    // without a sum that could overflow: with 100 bytes, a block of 20 at offset 90 is refused
    // because 10 are left.
    if (desc.offset > size || desc.length > size - desc.offset) {
        qDebug() << "scene block" << name << "beyond the file: not replayed";
        return false;
    }
    // The address is split into its 16-bit halves: 0x13024000 becomes 0x1302 and 0x4000.
    return AnalyticalScenFileCommon(data.mid(static_cast<int>(desc.offset), static_cast<int>(desc.length)),
                                    static_cast<unsigned short>(address >> 16),
                                    static_cast<unsigned short>(address & 0xFFFF), QString::fromLatin1(name));
}

// Each block type has a fixed register address. Colour, OSD, logo and window extension use the
// start addresses of the matching caches in InitData, so a change to one of them concerns both
// places.
bool PackageHandler::AnalyticalWindowData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, zorv::reg::spaceBase(zorv::reg::kSpaceWindows), "analyticalWindowData");
}
bool PackageHandler::AnalyticalCropData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, 0x13024000, "analyticalCropData");
}
bool PackageHandler::AnalyticalColorData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, 0x13050400, "analyticalColorData");
}
bool PackageHandler::AnalyticalOsdData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, zorv::reg::kOsdReport, "analyticalOsdData");
}
bool PackageHandler::AnalyticalLogoData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, 0x13416000, "analyticalLogoData");
}
bool PackageHandler::AnalyticalBkgData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, 0x13419000, "analyticalBkgData");
}
bool PackageHandler::AnalyticalAuxData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, 0x13600000, "analyticalAuxData");
}
bool PackageHandler::AnalyticalWindowExtData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, 0x13022000, "analyticalWindowExtData");
}
bool PackageHandler::AnalyticalWindowCloneData(const QByteArray& d, FUNC_DESC_INFO_T& desc)
{
    return replay(d, desc, 0x13021000, "analyticalWindowCloneData");
}

// Wraps a scene block in a package that looks like a controller's answer to a read and queues it
// as local, so it takes the same way to the display as a device report. It answers true in each
// case, so a failed replay comes from the bounds check or an unknown type.
bool PackageHandler::AnalyticalScenFileCommon(const QByteArray& data, unsigned short high, unsigned short low,
                                              const QString& name)
{
    auto* package = new PackageRequestProto3rd(QStringLiteral("@local"), kLocalSource, 0, kDeviceController,
                                               kLocalPort, kLocalBoard, high, low, 0, kLocalTimeOut, name, 0, false,
                                               data, data.size(), ENUM_PROTO_READ, 0);
    std::lock_guard<std::mutex> lock(m_MessageMutex);
    // Appended directly, not through AddMessage, so it replaces no waiting report of the same
    // register. The queue owns the package from here, and run releases it.
    m_listMessage.append(ThirdProtoInfo {package, true});
    m_MessageQueued.notify_all();
    return true;
}

} // namespace ZORV
