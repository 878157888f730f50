/*
 * Receives OSD pictures in packets, keeps each as two files (a complete one with its head, and one
 * of bare pixels) and copies the pixels into the picture's own DDR slot on the FPGA. SelectPicture
 * must come first, then SavePicture gets one packet holding exactly the head, then the pixel
 * packets until the expected byte count is reached. OsdFlag carries that state between calls:
 * entry 0 is the index of the head record, 1 the picture number, 2 the bytes counted so far and 3
 * the bytes expected. At power-up a thread loads the stored pictures one by one. A mutex keeps
 * picture loads and OSD parameter writes from mixing on the FPGA.
 */
#include "data_osdbkglogo.h"

#include "data_common.h"
#include "driverutil.h"
#include "modellock.h"
#include "registermap.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kSizeFieldMax = 0xFFFF;   // the FPGA takes width and height as 16-bit values
constexpr size_t kHeadOnlyMarkAt = 6;        // in Reserved2: byte 39 of the head
constexpr unsigned kLoadPauseMs = 50;        // after each picture the power-up loads

// Copies the head out, since a byte buffer need not be aligned for the struct.
PictureBasicPara_T headOf(const uint8_t* bytes)
{
    PictureBasicPara_T head;
    std::memcpy(&head, bytes, sizeof head);
    return head;
}

void reportPresent(uint32_t No, uint8_t state)
{
    Tprocess_ctl::SendParaToFpx(zorv::reg::picturePresentReport(No), &state, 1);
}

} // namespace

// Returns null for an acceptable head, otherwise the reason for the log. Both received and stored
// heads pass through it, so a picture on disk meets the same limits as a new one. A head with no
// size and FileLen 0 passes, and the callers deal with that case themselves.
const char* PictureHeadFault(const PictureBasicPara_T& head)
{
    const uint64_t width = head.RealImageWidth;
    const uint64_t height = head.RealImageHeight;
    // The range tests come first and keep the product within 64 bits. It must not be computed in
    // 32 bits: 65535 x 65535 x 3 is 12884508675, which would wrap and could match a small FileLen.
    if (width > kSizeFieldMax || height > kSizeFieldMax || width * height * 3 != head.FileLen)
        return "size disagrees with the file length";
    // SavePicture adds the head size to FileLen in 32 bits; a sum that wrapped would allocate too
    // small a buffer.
    if (uint64_t {head.FileLen} + kPictureHeadSize > UINT32_MAX)
        return "length wraps the receive count";
    if (PaddedPictureBytes(width, height) > kPictureDdrSlot)
        return "padded picture exceeds its slot";
    return nullptr;
}

VNTC_SINGLETON(Data_OSDBKGLOGO)

Data_OSDBKGLOGO::~Data_OSDBKGLOGO() { m_ThreadID.StopAndJoin(); }

// Joins the loading thread of an existing instance and does not create one.
void Data_OSDBKGLOGO::StopSendPicThreadForTest()
{
    if (m_pInstance != nullptr)
        m_pInstance->m_ThreadID.StopAndJoin();
}

// Gives the slot start: picture 2 lies two slot sizes above the base. A return of 0 means there is
// no slot, and WritePicToFPGA tests for it. The type is logged but does not affect the address.
uint32_t Data_OSDBKGLOGO::GetPicDDRaddress(uint8_t type, uint8_t No)
{
    VNTC_LOG(kTraceInfo, "GetPicDDRaddress type = " << type << " No = " << No);
    if (No >= kPictureCount)
        return 0;
    return kPictureDdrBase + No * kPictureDdrSlot;
}

// Opens a transfer: a count of 0 makes SavePicture take the next packet as a head. The expected
// length is not known yet and is set from that head.
void Data_OSDBKGLOGO::SelectPicture(uint8_t No)
{
    if (No >= kPictureCount) {
        RefuseTransfer();
        return;
    }
    OsdFlag[0] = 0;
    OsdFlag[1] = No;
    OsdFlag[2] = 0;
}

// Closes the transfer by setting all flags to a value that SavePicture refuses as a picture
// number, so packets are turned away until SelectPicture is called again.
void Data_OSDBKGLOGO::RefuseTransfer()
{
    for (uint32_t& flag : OsdFlag)
        flag = kTransferClosed;
    OsdSendFinished = 0;
    tempBuffer.reset();
    m_tempLength = 0;
}

// Takes one packet and works out its meaning from the count so far. False means that the packet
// was refused or that the finished picture could not be stored; true for a pixel packet says
// nothing yet about storage.
bool Data_OSDBKGLOGO::SavePicture(const uint8_t* ReceiveDataBuf, uint16_t OpValidLength)
{
    if (ReceiveDataBuf == nullptr)
        return false;
    if (OsdFlag[0] >= kPictureCount || OsdFlag[1] >= kPictureCount) {
        VNTC_LOG(kTraceError, "picture packet refused: no picture selected");
        return false;
    }
    if (OsdFlag[2] == 0) {
        const uint32_t slot = OsdFlag[0];
        const uint32_t No = OsdFlag[1];
        // What follows a refused head is no head either, and would be taken for one: pixel bytes that look like a
        // deleting head would delete the picture. The client selects the picture anew.
        if (OpValidLength != kPictureHeadSize) {
            VNTC_LOG(kTraceError, "picture head refused: length " << OpValidLength << " No " << No);
            RefuseTransfer();
            return false;
        }
        const PictureBasicPara_T head = headOf(ReceiveDataBuf);
        // A head with no length and no valid flag is the order to delete. The count stays 0, so
        // the next packet is again read as a head.
        if (head.FileLen == 0 && head.FileValidFlag == 0) {
            PicrutePara[slot] = head;
            deletePicture(No);
            return true;
        }
        if (const char* fault = PictureHeadFault(head)) {
            VNTC_LOG(kTraceError, "picture head refused: " << fault << ", FileLen = " << head.FileLen
                                                           << " width = " << head.RealImageWidth
                                                           << " height = " << head.RealImageHeight);
            RefuseTransfer();
            return false;
        }
        PicrutePara[slot] = head;
        // A head marked as head-only is complete by itself, so the transfer ends with this packet.
        // Otherwise a 100 x 4 picture has FileLen 1200 and is complete at 1200 bytes plus the
        // head.
        OsdFlag[3] = head.Reserved2[kHeadOnlyMarkAt] == kPictureHeadOnly ? kPictureHeadSize
                                                                         : head.FileLen + kPictureHeadSize;
        m_tempLength = head.FileLen + kPictureHeadSize;
        // The buffer has the full picture size and is zeroed, so a head-only transfer stores a
        // picture whose pixel bytes are all 0.
        tempBuffer.reset(new uint8_t[m_tempLength]());
        VNTC_LOG(kTraceInfo, "tempBuffer len = " << m_tempLength);
        std::memcpy(tempBuffer.get(), ReceiveDataBuf, kPictureHeadSize);
        reportPresent(No, 1);
    } else if (tempBuffer && uint64_t {OsdFlag[2]} + OpValidLength <= OsdFlag[3]) {
        // The count is also the write position. The test before it keeps the copy inside the
        // buffer, as the expected length is never above the allocated one.
        std::memcpy(tempBuffer.get() + OsdFlag[2], ReceiveDataBuf, OpValidLength);
    }
    // Dropped packets count too: a transfer that lost its way never completes.
    OsdFlag[2] += OpValidLength;
    VNTC_LOG(kTraceInfo, "OsdFlag[2] = " << OsdFlag[2]);
    VNTC_LOG(kTraceInfo, "OsdFlag[3] = " << OsdFlag[3]);
    // completeTransfer runs just when the count meets the expected length exactly; a packet that
    // jumps past it ends nothing.
    const bool stored = OsdFlag[2] != OsdFlag[3] || completeTransfer();
    VNTC_LOG(kTraceInfo, "pic have write = " << OsdFlag[2]);
    return stored;
}

// Tells whether a usable picture is stored, judging by the head and the file size without reading
// the pixels. The caller's head may have been overwritten even when the result is false.
bool Data_OSDBKGLOGO::StoredHead(uint32_t No, PictureBasicPara_T& head)
{
    uint8_t bytes[kPictureHeadSize];
    if (No >= kPictureCount
        || DriverUtil::getInstance()->ReadPicture(0, No, 0, kPictureHeadSize, bytes)
               != static_cast<int>(kPictureHeadSize))
        return false;
    head = headOf(bytes);
    struct stat st {};
    const std::string whole = DriverUtil::PicturePath(0, No);
    const char* fault = head.FileValidFlag != kPictureValidFlag || head.FileLen == 0 ? "not a valid picture"
                                                                                    : PictureHeadFault(head);
    // The size check catches a file that was cut short although its head is intact.
    if (fault == nullptr
        && (::stat(whole.c_str(), &st) != 0 || uint64_t(st.st_size) != uint64_t {head.FileLen} + kPictureHeadSize))
        fault = "file length disagrees with its head";
    if (fault != nullptr) {
        VNTC_LOG(kTraceError, "stored picture " << No << " is no picture: " << fault);
        return false;
    }
    return true;
}

// Removes the files, writes OSD parameters that are zero except for the update mark, and tells the
// panel that the picture is gone.
void Data_OSDBKGLOGO::deletePicture(uint32_t No)
{
    DriverUtil::getInstance()->DeletePicture(No);
    OSD_FPAG_PARA hidden {};
    hidden.OsdDispUpdate = 1;
    WriteOsdPara(hidden);
    reportPresent(No, 0);
}

// Stores the buffered picture, loads it into the FPGA and ends the transfer. The buffer is
// released on success and failure alike, after which SavePicture copies no further packets.
bool Data_OSDBKGLOGO::completeTransfer()
{
    OsdSendFinished = 1;
    const uint32_t slot = OsdFlag[0];
    const uint32_t No = OsdFlag[1];
    const PictureBasicPara_T& head = PicrutePara[slot];
    VNTC_LOG(kTraceInfo, "type = " << slot);
    VNTC_LOG(kTraceInfo, "No = " << No);
    VNTC_LOG(kTraceInfo, "OSDFileLength = " << head.FileLen);
    bool stored = true;
    if (tempBuffer && head.FileLen != 0) {
        // The head was checked: the buffer holds exactly width x height x 3 pixel bytes behind it. The pixel file
        // goes first: the complete file, which says the picture is there, only once both are.
        const auto width = static_cast<uint16_t>(head.RealImageWidth);
        const auto height = static_cast<uint16_t>(head.RealImageHeight);
        DriverUtil* driver = DriverUtil::getInstance();
        // The complete file is not attempted when the pixel file fails. The pixel file gets the
        // data behind the head, the complete file the buffer from its start.
        stored = driver->WritePicture(1, No, width, height, tempBuffer.get() + kPictureHeadSize) == 0
                 && driver->WritePicture(0, No, width, height, tempBuffer.get()) == 0;
        if (stored) {
            WritePicToFPGA(static_cast<uint8_t>(slot), static_cast<uint8_t>(No), width, height);
        } else {
            // The panel heard of the picture with its head: it hears what is stored now.
            VNTC_LOG(kTraceError, "picture " << No << " not stored, the transfer is refused");
            PictureBasicPara_T kept;
            reportPresent(No, StoredHead(No, kept) ? 1 : 0);
        }
    }
    // If the OSD is set to this very picture, its settings are applied again so that the new
    // content takes effect.
    if (stored && OSDUnionCtrlPara.PictureCtrlPara.FileID == No)
        Data_Global::getInstance()->_OSDChangeHandler();
    tempBuffer.reset();
    m_tempLength = 0;
    return stored;
}

// Loads one picture from its pixel file into its DDR slot, padding each row to the length given by
// PaddedRowBytes. Errors are logged but not returned.
void Data_OSDBKGLOGO::WritePicToFPGA(uint8_t type, uint8_t No, uint16_t width, uint16_t height)
{
    const uint32_t ddr = GetPicDDRaddress(type, No);
    const uint64_t rowBytes = uint64_t {width} * 3;
    const uint64_t paddedRow = PaddedRowBytes(width);
    const uint64_t total = PaddedPictureBytes(width, height);
    if (ddr == 0 || total > kPictureDdrSlot) {
        VNTC_LOG(kTraceError, "no DDR slot for picture " << No << " of " << width << " x " << height);
        return;
    }
    DriverUtil* driver = DriverUtil::getInstance();
    // Held for the whole load, so that neither another picture nor the block from WriteOsdPara
    // falls between the head and the data pieces.
    std::lock_guard<std::mutex> load(m_pictureLock);

    // Address, width and height go out with the low byte first: a width of 1920 is 0x0780 and is
    // sent as 0x80, 0x07.
    const uint8_t transferHead[16] = {static_cast<uint8_t>(ddr),        static_cast<uint8_t>(ddr >> 8),
                                      static_cast<uint8_t>(ddr >> 16),  static_cast<uint8_t>(ddr >> 24),
                                      static_cast<uint8_t>(width),      static_cast<uint8_t>(width >> 8),
                                      static_cast<uint8_t>(height),     static_cast<uint8_t>(height >> 8),
                                      0, 0, 0, 0, 0, 0, 0, 1};
    driver->FPGA_WriteBlock(kFpgaVideo, kFpgaPictureHead, sizeof transferHead, transferHead);

    FILE* f = std::fopen(DriverUtil::PicturePath(1, No).c_str(), "rb");
    if (f == nullptr) {
        VNTC_LOG(kTraceError, "open osd picture fail");
        return;
    }
    // Pixels of another picture (files left by a cut between their two stores) are not loaded under this head.
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || static_cast<uint64_t>(st.st_size) != rowBytes * height) {
        VNTC_LOG(kTraceError, "osd pixel file of picture " << No << " is not " << width << " x " << height);
        std::fclose(f);
        return;
    }
    VNTC_LOG(kTraceInfo, "add : " << paddedRow - rowBytes << " tmpsize: " << total);
    std::vector<uint8_t> padded(static_cast<size_t>(total), 0);
    for (uint32_t r = 0; r < height; ++r) {
        // Each row is read to the start of its padded row; the bytes behind it keep the zeros of
        // the vector. All rows are read before the first data piece is sent.
        if (std::fread(padded.data() + r * paddedRow, 1, static_cast<size_t>(rowBytes), f) != rowBytes) {
            VNTC_LOG(kTraceError, "fread fail");
            std::fclose(f);
            return;
        }
    }
    for (uint64_t at = 0; at < total; at += kPicturePiece) {
        // The last piece carries just what is left, so nothing behind the buffer is read.
        const uint64_t piece = total - at < kPicturePiece ? total - at : kPicturePiece;
        driver->FPGA_WriteBlock(kFpgaVideo, kFpgaPictureData, static_cast<uint32_t>(piece), padded.data() + at);
    }
    std::fclose(f);
}

void Data_OSDBKGLOGO::WriteOsdPara(const OSD_FPAG_PARA& para)
{
    uint8_t bytes[sizeof(OSD_FPAG_PARA)];
    std::memcpy(bytes, &para, sizeof bytes);
    std::lock_guard<std::mutex> load(m_pictureLock);
    DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaVideo, kFpgaOsdPara, sizeof bytes, bytes);
}

// Body of the power-up thread. The model lock is taken anew for each picture, and numbers without
// a usable stored picture are skipped without a pause.
void Data_OSDBKGLOGO::SendOSDPicToFPGA()
{
    {
        ModelGuard model;
        VNTC_LOG(kTraceInfo, "SendOSDPicToFPGA ");
    }
    for (uint8_t n = 0; n < kPictureCount; ++n) {
        // A stop takes effect between two pictures and leaves OSDLoadOverFlag unset.
        if (m_ThreadID.StopRequested())
            return;
        ModelGuard model;
        PictureBasicPara_T head;
        if (!StoredHead(n, head))
            continue;
        WritePicToFPGA(0, n, static_cast<uint16_t>(head.RealImageWidth), static_cast<uint16_t>(head.RealImageHeight));
        // The pause gives the model lock up: register accesses go on between the loads.
        Sys_Delay(kLoadPauseMs);
    }
    ModelGuard model;
    Data_Global::getInstance()->_OSDChangeHandler();
    // From here on the working-scene load applies the OSD settings itself; before this it leaves
    // them to the call above, made when the pictures are in place.
    OSDLoadOverFlag = true;
}

void* Data_OSDBKGLOGO::ThreadProc(void* param)
{
    static_cast<Data_OSDBKGLOGO*>(param)->SendOSDPicToFPGA();
    return nullptr;
}

// The thread uses this object, which is why the destructor stops and joins it.
int Data_OSDBKGLOGO::CreatSendPicThread()
{
    return m_ThreadID.Start([this] { ThreadProc(this); });
}

int Data_OSDBKGLOGO::WritedatatoPicture(int No, int offset, int length, const uint8_t* data)
{
    // A length of 0 may come without data; a negative argument is refused before the casts to
    // unsigned types.
    if (No < 0 || offset < 0 || length < 0 || (length > 0 && data == nullptr))
        return -1;
    const std::string path = DriverUtil::PicturePath(0, static_cast<uint32_t>(No));
    FILE* f = std::fopen(path.c_str(), "w+b");
    if (f == nullptr) {
        VNTC_LOG(kTraceError, "open picfile fail: " << path);
        return -1;
    }
    int result = 0;
    if (std::fseek(f, offset, SEEK_SET) != 0) {
        VNTC_LOG(kTraceError, "seek picfile fail: " << path);
        result = -1;
    } else if (length > 0 && std::fwrite(data, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length)) {
        result = -1;
    }
    std::fclose(f);
    return result;
}

} // namespace ZORV_VNTC
