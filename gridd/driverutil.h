#pragma once
// The one object through which the daemon reaches the FPGA, the flash parameter area, the receiving cards, the
// clock chip, the system clock, the OSD picture files and the system-configuration store.

#include "flashlayout.h"
#include "flashrecords.h"
#include "TimerWrapper.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace ZORV_VNTC {

// FPGA device selectors.
constexpr uint8_t kFpgaVideo = 254;  // the video FPGA (library index 0)
constexpr uint8_t kFpgaSecond = 253; // touched only at power-up (library index 1)

class DriverUtil {
public:
    static DriverUtil* getInstance();

    // 1 when the flash library started, else 0. An image that was missing or of the wrong size is an Error line.
    int initialize();
    void unInitialize() {}

    int FPGA_WriteBlock(uint8_t dev, uint32_t addr, uint32_t len, const uint8_t* data);
    int FPGA_ReadBlock(uint8_t dev, uint32_t addr, uint32_t len, uint8_t* data);
    int FPGA_WriteOneWord(uint8_t dev, uint32_t addr, uint8_t value);
    uint8_t FPGA_ReadOneWord(uint8_t dev, uint32_t addr);

    int SendCardPara(uint32_t RegStartAddr, uint8_t PortAddr, uint16_t BoardAddr, uint16_t Num, const uint8_t* ParaPtr,
                     uint8_t DevType);

    int ReadBytesFromFlash(uint8_t FlashNum, uint32_t addr, uint32_t length, uint8_t* data);
    // A write that still fails after its tries is an Error line naming `what` ("window record"), or the bytes.
    int WriteDataToFlash(uint8_t FlashNum, uint32_t addr, uint32_t length, const uint8_t* data,
                         const char* what = nullptr);

    // A packed record of the parameter area as its bytes, `what` naming it in the Error line of a failed store; the
    // results of the byte forms. A record that cannot be read comes back as zero bytes, which the loaders repair.
    template <class Record>
    int WriteRecordToFlash(uint32_t addr, const Record& record, const char* what)
    {
        static_assert(zorv::isFlashRecord<Record>, "records move as bytes");
        uint8_t bytes[sizeof(Record)];
        std::memcpy(bytes, &record, sizeof bytes);
        return WriteDataToFlash(zorv::kFlashParamAreaNumber, addr, sizeof bytes, bytes, what);
    }
    template <class Record>
    int ReadRecordFromFlash(uint32_t addr, Record& record)
    {
        static_assert(zorv::isFlashRecord<Record>, "records move as bytes");
        uint8_t bytes[sizeof(Record)];
        std::memset(bytes, 0, sizeof bytes);
        const int result = ReadBytesFromFlash(zorv::kFlashParamAreaNumber, addr, sizeof bytes, bytes);
        std::memcpy(&record, bytes, sizeof bytes);
        return result;
    }

    // Field of the local time: 0 year - 2000, 1 month 1..12, 2 day, 3 hour, 4 minute, 5 second, 6 weekday.
    uint8_t ReadTime(uint8_t index);
    void WriteTime(uint8_t hours, uint8_t minutes, uint8_t seconds);
    void WriteDate(uint8_t year, uint8_t month, uint8_t date);
    void WriteWeekday(uint8_t day);

    // Stores the file of picture `No` (kind 0: the head and the pixels, else the pixels alone) through a temporary
    // file beside it, renamed into place once every byte is written and synced: a cut or a full disk leaves the old
    // file or the new one whole. 0, or -1 with an Error line and the old file as it was.
    int WritePicture(uint32_t type, uint32_t No, uint16_t width, uint16_t height, const uint8_t* data);
    int ReadPicture(uint32_t type, uint32_t No, uint32_t offset, uint32_t length, uint8_t* data);
    // Removes both files of picture `No`; a file that is not there is no failure. 0, or -1 (traced).
    int DeletePicture(uint32_t No);
    // The file of picture `No` under the device root: the complete file for kind 0, else the pixels alone.
    static std::string PicturePath(uint32_t type, uint32_t No);

    // Programs a clock-chip output to `fre` Hz; 0 on success, 255 on failure.
    uint8_t SetClock(uint8_t output, uint32_t fre);

    void SetGriddVersion(const char* version);
    int GetSysVersion();
    int GetStoredtime();
    int GetDhcpMode();

    // The 16-bit checksum of a receiving-card packet: its 12-byte head plus the data bytes.
    static uint16_t CardChecksum(uint32_t RegStartAddr, uint8_t PortAddr, uint16_t BoardAddr, uint16_t Num,
                                 const uint8_t* ParaPtr, uint8_t DevType);

private:
    DriverUtil() = default;
    int fpgaTransfer(bool write, uint8_t dev, uint32_t addr, uint32_t len, uint8_t* data);
    void setClockFields(int fieldSet, uint8_t a, uint8_t b, uint8_t c);

    CMutexThreadRecursive m_mutex_read;
};

} // namespace ZORV_VNTC
