#pragma once
// The OSD, background and logo pictures: the picture store, its upload into the FPGA and the picture-send thread
// that loads the stored pictures once at power-up.
//
// A picture arrives packet by packet through the picture registers: a 256-byte head, then its pixel bytes. Once
// whole it is written as two files ("%d_osd_all.bmp" head and pixels, "%d_osd.bmp" the pixels alone) and loaded into
// its 4 MiB slot of the FPGA's picture memory: a 16-byte transfer head, then the rows padded to 64 bytes for the
// FPGA's DDR access, in pieces, all to one data port. Two loads must never interleave their heads and pieces, so
// every load, and every write of the OSD layer's parameters beside them, holds the picture lock (taken after the
// model lock; only the trace is taken under it).

#include "data_basic.h"
#include "flashrecords.h"
#include "griddthread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#pragma pack(push, 1)

// The head that opens every complete picture file and every transfer.
struct PictureBasicPara_T {
    uint32_t FileLen; // pixel bytes after the head: width x height x 3
    uint16_t FileChecksum;
    uint8_t FileValidFlag; // 0xA8 a valid picture; 0 with FileLen 0: delete the picture
    uint8_t ImageColorFormat;
    uint8_t ImageType; // 0 a picture, other: keyed text
    uint16_t Blue;     // text key thresholds, low byte used
    uint16_t Green;
    uint16_t Red;
    uint8_t TextDirection;
    uint16_t TextWidth;
    uint16_t TextHeight;
    uint8_t Reserved;
    uint32_t RealImageWidth; // pixels
    uint32_t RealImageHeight;
    uint32_t CompensatedImageWidth;
    uint8_t Reserved2[31]; // [6], byte 39 of the head: 0xBB, the head is the whole transfer
    uint8_t Descriptioninfomation[192];
};
using PicturePara_T = PictureBasicPara_T;
static_assert(zorv::isFlashRecord<PictureBasicPara_T>, "the picture head is copied as bytes");
static_assert(sizeof(PictureBasicPara_T) == 256, "PictureBasicPara_T size");
static_assert(offsetof(PictureBasicPara_T, FileValidFlag) == 6 && offsetof(PictureBasicPara_T, ImageType) == 8
                  && offsetof(PictureBasicPara_T, Blue) == 9 && offsetof(PictureBasicPara_T, Green) == 11
                  && offsetof(PictureBasicPara_T, Red) == 13 && offsetof(PictureBasicPara_T, TextDirection) == 15
                  && offsetof(PictureBasicPara_T, TextWidth) == 16 && offsetof(PictureBasicPara_T, Reserved) == 20
                  && offsetof(PictureBasicPara_T, RealImageWidth) == 21
                  && offsetof(PictureBasicPara_T, RealImageHeight) == 25
                  && offsetof(PictureBasicPara_T, CompensatedImageWidth) == 29
                  && offsetof(PictureBasicPara_T, Reserved2) == 33
                  && offsetof(PictureBasicPara_T, Descriptioninfomation) == 64,
              "PictureBasicPara_T layout");

// The OSD layer's parameters at FPGA register 0x40010.
struct OSD_FPAG_PARA {
    uint8_t OSDDisplayEn;
    uint32_t OsdRdDdrBase; // DDR address of the picture
    uint16_t OsdHWidth;
    uint16_t OsdVHeight;
    uint16_t CutStartX; // first visible picture column and row
    uint16_t CutStartY;
    uint16_t CutWidth;
    uint16_t CutHeight;
    uint16_t PicStartX; // screen column and row where the visible part starts
    uint16_t PicStartY;
    uint8_t OsdPriority;
    uint8_t OsdAttribute; // 0 picture, 3 keyed text
    uint8_t OsdTextThreshB;
    uint8_t OsdTextThreshG;
    uint8_t OsdTextThreshR;
    uint8_t reserved[5];
    uint8_t OsdDispUpdate; // 1: the FPGA takes the new parameters
};
static_assert(zorv::isFlashRecord<OSD_FPAG_PARA>, "the OSD parameters are copied as bytes");
static_assert(sizeof(OSD_FPAG_PARA) == 32, "OSD_FPAG_PARA size");
static_assert(offsetof(OSD_FPAG_PARA, OsdRdDdrBase) == 1 && offsetof(OSD_FPAG_PARA, OsdHWidth) == 5
                  && offsetof(OSD_FPAG_PARA, CutStartX) == 9 && offsetof(OSD_FPAG_PARA, CutHeight) == 15
                  && offsetof(OSD_FPAG_PARA, PicStartX) == 17 && offsetof(OSD_FPAG_PARA, OsdPriority) == 21
                  && offsetof(OSD_FPAG_PARA, OsdAttribute) == 22 && offsetof(OSD_FPAG_PARA, OsdTextThreshB) == 23
                  && offsetof(OSD_FPAG_PARA, OsdTextThreshR) == 25 && offsetof(OSD_FPAG_PARA, OsdDispUpdate) == 31,
              "OSD_FPAG_PARA layout");

// The picture control record; FileID and FileType are the picture selection of the OSD registers.
struct PictureCtrlPara_T {
    uint8_t FileID;
    uint8_t FileType;
    uint8_t Reserved[510];
    uint8_t ImageCapture;
    uint8_t SourceSelect;
    uint8_t SubCardNo;
    uint8_t SlotNo;
    uint8_t Reserved2[2];
    uint8_t SaveCapturedImage;
    uint8_t SaveImageID;
    uint8_t SaveImageType;
};
static_assert(sizeof(PictureCtrlPara_T) == 521, "PictureCtrlPara_T size");

struct TextCtrlPara_T {
    uint8_t OnOrOff;
    uint8_t ImagePriority;
    uint8_t TextSource;
    uint8_t TextID;
    uint8_t ScrollType;
    uint8_t ScrollSpeed;
    uint8_t Alpha;
    uint8_t Reserved[9];
    uint32_t DisplayStartX;
    uint32_t DisplayStartY;
    uint8_t Reserved2[18];
};
static_assert(sizeof(TextCtrlPara_T) == 42, "TextCtrlPara_T size");

struct OSDUnionCtrlPara_T {
    PictureCtrlPara_T PictureCtrlPara;
    OSDLOGOBKGCtrlBasicPara_T OSDCtrlPara;
    TextCtrlPara_T TextCtrlPara;
    OSDLOGOBKGCtrlBasicPara_T LOGOCtrlPara;
    OSDLOGOBKGCtrlBasicPara_T BKGCtrlPara;
};
static_assert(sizeof(OSDUnionCtrlPara_T) == 755, "OSDUnionCtrlPara_T size");

#pragma pack(pop)

namespace ZORV_VNTC {

constexpr uint32_t kPictureCount = 8;      // pictures 0 to 7
constexpr uint32_t kPictureHeadSize = 256;
constexpr uint8_t kPictureValidFlag = 0xA8;
constexpr uint8_t kPictureHeadOnly = 0xBB;  // byte 39 of a head that is the whole transfer
constexpr uint32_t kTransferClosed = 0xFFFFFFFF; // every word of OsdFlag while no transfer is open
constexpr uint32_t kPictureDdrBase = 0x4000000;
constexpr uint32_t kPictureDdrSlot = 0x400000; // 4 MiB per picture

// Registers of the video FPGA's picture and OSD area.
constexpr uint32_t kFpgaPictureHead = 0x40000; // 16 bytes: DDR address, width, height, byte 15 = 1
constexpr uint32_t kFpgaOsdPara = 0x40010;     // the 32-byte OSD_FPAG_PARA
constexpr uint32_t kFpgaPictureData = 0x41000; // the data port: every piece goes to this one address
constexpr uint32_t kPicturePiece = 0x3000;     // largest piece of one FPGA write, 12,288 bytes
constexpr uint32_t kPictureRowAlign = 64;      // rows padded for the FPGA's DDR access

// Bytes of one row of `width` pixels padded for the DDR, and of a whole padded picture.
constexpr uint64_t PaddedRowBytes(uint64_t width)
{
    const uint64_t row = width * 3;
    return row % kPictureRowAlign == 0 ? row : row + kPictureRowAlign - row % kPictureRowAlign;
}
constexpr uint64_t PaddedPictureBytes(uint64_t width, uint64_t height) { return height * PaddedRowBytes(width); }

// Why a picture head cannot be taken, or null when it can: its width and height must be the FPGA's 16-bit sizes and
// give its file length, the length and head must fit the receive buffer's 32-bit count, and the padded rows must
// fit the picture's 4 MiB slot.
const char* PictureHeadFault(const PictureBasicPara_T& head);

class Data_OSDBKGLOGO : public Data_Basic {
public:
    static Data_OSDBKGLOGO* getInstance();
    static void deleteInstance();

    // Takes one packet of the transfer that OsdFlag describes; the first packet (count 0) is the 256-byte head.
    // False when the packet is refused: a packet of a transfer that names no picture 0 to 7, or a head that is
    // short or malformed, which also ends the transfer (RefuseTransfer). A refused packet stores and counts nothing.
    bool SavePicture(const uint8_t* ReceiveDataBuf, uint16_t OpValidLength);
    // The picture selection: opens the transfer of picture `No` at its start; a number above 7 names no picture
    // and refuses the transfer.
    void SelectPicture(uint8_t No);
    // Ends the open transfer without storing anything: every packet is refused until the next selection.
    void RefuseTransfer();
    // The head of stored picture `No`, when its complete file holds a picture that a transfer would take whole: a
    // valid head (PictureHeadFault) and exactly the pixels it names. A file that does not is no picture, for the
    // inventory, the picture-send thread and the OSD alike.
    static bool StoredHead(uint32_t No, PictureBasicPara_T& head);
    // Loads picture `No` from its pixel file into its DDR slot; a number without a slot, a picture too large for it,
    // or a pixel file of another length than its head names, loads nothing.
    void WritePicToFPGA(uint8_t type, uint8_t No, uint16_t width, uint16_t height);
    // DDR slot of picture `No`, 0 for a number above 7 (`type` is only traced).
    static uint32_t GetPicDDRaddress(uint8_t type, uint8_t No);
    // Loads every stored picture, then applies the OSD: the body of the picture-send thread.
    void SendOSDPicToFPGA();
    // Starts the picture-send thread once; 0 or 0x80005001.
    int CreatSendPicThread();
    static void* ThreadProc(void* param);
    // Opens the complete file of picture `No`, created or emptied, and writes `length` bytes at `offset`; 0 or -1.
    static int WritedatatoPicture(int No, int offset, int length, const uint8_t* data);
    // Writes the OSD layer's parameters, never in the middle of a picture load.
    void WriteOsdPara(const OSD_FPAG_PARA& para);

    // Tests: stops the picture-send thread and waits for it, when the store exists.
    static void StopSendPicThreadForTest();

    // [0] head slot, [1] picture number, [2] bytes received (or read back), [3] bytes expected.
    uint32_t OsdFlag[4] = {0, 0, 0, 65535};
    PictureBasicPara_T PicrutePara[kPictureCount] = {};
    uint8_t OsdSendFinished = 0;
    // The receive buffer of the open transfer (head and pixels), null when none is open.
    std::unique_ptr<uint8_t[]> tempBuffer;
    uint8_t* readBuffer = nullptr;
    uint16_t firstlength = 0;
    uint8_t CaptureNo[1] = {0xFF};
    OSDUnionCtrlPara_T OSDUnionCtrlPara = {};
    // True once the picture-send thread has loaded the stored pictures; the OSD is re-applied only then.
    std::atomic<bool> OSDLoadOverFlag {false};

private:
    Data_OSDBKGLOGO() = default;
    ~Data_OSDBKGLOGO();
    // Stores and loads the picture the transfer completed; false when a file could not be stored.
    bool completeTransfer();
    void deletePicture(uint32_t No);

    static Data_OSDBKGLOGO* m_pInstance;
    static std::mutex m_lock;
    GriddThread m_ThreadID {"Data_OSDBKGLOGO::CreatSendPicThread()"};
    std::mutex m_pictureLock; // one picture load, or one OSD parameter write, at a time
    size_t m_tempLength = 0;
};

} // namespace ZORV_VNTC
