#pragma once
// What the picture tests share: a powered-up daemon in a fresh root, picture heads and pixels built byte by byte
// as a client builds them, the exchange of one request with its answer and the reports it made, and the stored
// files and FPGA writes read back.

#include "changekeys.h"
#include "data_common.h"
#include "data_osdbkglogo.h"
#include "griddharness.h"
#include "registermap.h"
#include "temproot.h"
#include "tshl_ctl.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zorv::test {

constexpr uint32_t kPictureFile = 0x13400000;
constexpr uint32_t kPictureSelect = 0x13410000;

inline void putLe(Bytes& b, size_t at, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

struct HeadFields {
    uint32_t fileLen;
    uint32_t width;
    uint32_t height;
    uint8_t validFlag = 0xA8;
    uint8_t byte39 = 0;
    uint8_t imageType = 0;
    uint16_t blue = 0, green = 0, red = 0;
};

// A picture head: FileLen at 0, FileValidFlag at 6, ImageType at 8, Blue, Green, Red at 9, 11, 13, the width and
// height at 21 and 25, the head-only mark at 39.
inline Bytes pictureHead(const HeadFields& f)
{
    Bytes h(256, 0);
    putLe(h, 0, f.fileLen, 4);
    h[6] = f.validFlag;
    h[8] = f.imageType;
    putLe(h, 9, f.blue, 2);
    putLe(h, 11, f.green, 2);
    putLe(h, 13, f.red, 2);
    putLe(h, 21, f.width, 4);
    putLe(h, 25, f.height, 4);
    h[39] = f.byte39;
    return h;
}
inline Bytes pictureHead(uint32_t width, uint32_t height)
{
    return pictureHead(HeadFields {width * height * 3, width, height});
}

// Pixel bytes that differ from picture to picture and from byte to byte.
inline Bytes pixels(uint32_t width, uint32_t height, uint8_t seed)
{
    Bytes p(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return p;
}

// The rows of `pixel` (`width` pixels each) each followed by zeros up to `paddedRow` bytes.
inline Bytes paddedRows(const Bytes& pixel, uint32_t width, uint32_t paddedRow)
{
    const size_t row = static_cast<size_t>(width) * 3;
    Bytes out;
    for (size_t at = 0; at < pixel.size(); at += row) {
        out.insert(out.end(), pixel.begin() + static_cast<long>(at), pixel.begin() + static_cast<long>(at + row));
        out.resize(out.size() + paddedRow - row, 0);
    }
    return out;
}

inline Bytes cat(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

class PictureFixture : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(ZORV_VNTC::kPowerUpReady);
    }

    // Sends one request and returns its answer; what the daemon told the panel meanwhile goes to m_panel.
    Answer exchange(const Bytes& frame, uint32_t sender = kPcTask)
    {
        const uint32_t reg = frame[12] | frame[13] << 8 | frame[14] << 16 | static_cast<uint32_t>(frame[15]) << 24;
        clearSent();
        deliver(ipcMessage(sender, frame));
        Answer answer {0xFF, {}};
        for (const SentFrame& f : decodeFrames(sent())) {
            if (f.uiid == sender && f.reg == reg)
                answer = {f.ack, f.data};
            else if (f.uiid == kFpxTask)
                m_panel.push_back(f);
        }
        clearSent();
        return answer;
    }
    uint8_t write(uint32_t reg, const Bytes& data, uint32_t sender = kPcTask)
    {
        return exchange(requestFrame(1, 1, reg, data), sender).ack;
    }
    Answer read(uint32_t reg, uint16_t length) { return exchange(readFrame(1, reg, length)); }

    uint8_t select(uint8_t picture, uint8_t type = 0) { return write(kPictureSelect, {picture, type}); }

    // The panel reports of picture n's state, in order.
    std::vector<Bytes> pictureStates(uint32_t n) const
    {
        std::vector<Bytes> out;
        for (const SentFrame& f : m_panel)
            if (f.reg == zorv::reg::picturePresentReport(n))
                out.push_back(f.data);
        return out;
    }

    std::string whole(uint32_t n) const { return m_root.at("/usr/zorv/etc/osd/" + std::to_string(n) + "_osd_all.bmp"); }
    std::string pixelFile(uint32_t n) const { return m_root.at("/usr/zorv/etc/osd/" + std::to_string(n) + "_osd.bmp"); }
    Bytes fileOf(const std::string& path) const
    {
        const std::string s = readFile(path);
        return Bytes(s.begin(), s.end());
    }
    Bytes stream() const { return fileOf(m_root.at("/var/fpga/stream.bin")); }
    Bytes videoRegisters(long addr, size_t length) const
    {
        return fileBytes(m_root.at("/var/fpga/dev0.bin"), addr, length);
    }

    // The head the transfers keep (its slot 0), as bytes.
    static Bytes keptHead()
    {
        Bytes b(sizeof(PictureBasicPara_T));
        std::memcpy(b.data(), &ZORV_VNTC::Data_OSDBKGLOGO::getInstance()->PicrutePara[0], b.size());
        return b;
    }

    // Stores picture n as the daemon stores it: both files, written here.
    void storePicture(uint32_t n, const Bytes& head, const Bytes& pixel)
    {
        const std::string pixelText(pixel.begin(), pixel.end());
        ASSERT_TRUE(writeFile(whole(n), std::string(head.begin(), head.end()) + pixelText));
        ASSERT_TRUE(writeFile(pixelFile(n), pixelText));
    }

    // Video-FPGA writes to the picture and OSD area (0x40000 to 0x41000).
    std::vector<FpgaWrite> pictureWrites()
    {
        std::vector<FpgaWrite> out;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0 && w.addr >= 0x40000 && w.addr <= 0x41000)
                out.push_back(w);
        return out;
    }

    std::vector<SentFrame> m_panel;
};

} // namespace zorv::test
