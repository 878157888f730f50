/*
 * Holds the flash record structs and the scene layout tables to byte images written as literals. A
 * golden case fills a struct by field name, bytesOf copies out its memory, imageOf builds the
 * expected bytes from patches, and differences turns a mismatch into text, so an empty string
 * means a match. recordFrom goes the other way, from bytes to a struct. The layout tests compare a
 * scene header built from the constants in the same manner, then check the function table row by
 * row and the region tables for overlaps.
 */
#include "flashlayout.h"
#include "flashrecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the object as it lies in memory, so the result shows the host's byte order and any
// padding between fields. T must be trivially copyable for this to be valid.
template <typename T>
Bytes bytesOf(const T& record)
{
    Bytes out(sizeof(T));
    std::memcpy(out.data(), &record, sizeof(T));
    return out;
}

// Expected bytes at one offset of a record; every byte no patch names is zero.
struct Patch {
    size_t at;
    Bytes bytes;
};

// Patches are applied in order, so a later one wins where two overlap. One that runs past the end
// fails the test and is skipped, which keeps the copy inside the buffer.
Bytes imageOf(size_t size, const std::vector<Patch>& patches)
{
    Bytes out(size, 0);
    for (const Patch& p : patches) {
        if (p.at + p.bytes.size() > size)
            ADD_FAILURE() << "patch at " << p.at << " runs past the record";
        else
            std::copy(p.bytes.begin(), p.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(p.at));
    }
    return out;
}

// Reports a size mismatch first and then compares only the bytes both sides have, so records of
// unequal size can still be examined without reading past the shorter one.
std::string differences(const Bytes& actual, const Bytes& expected)
{
    std::ostringstream out;
    if (actual.size() != expected.size())
        out << "size " << actual.size() << ", expected " << expected.size() << "\n";
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        // The casts to int make the stream print numbers instead of characters. The index is
        // written before the switch to hex, and dec is restored for the next line's index.
        if (actual[i] != expected[i])
            out << "byte " << i << ": 0x" << std::hex << int(actual[i]) << ", expected 0x" << int(expected[i])
                << std::dec << "\n";
    }
    return out.str();
}

// A record filled field by field (through the field names, never through offsets) and its stored image, written
// out by hand from the record layouts.
struct GoldenCase {
    const char* name;
    // Runs inside the test body, so each record is built afresh when its case runs.
    std::function<Bytes()> fill;
    // Written as a number and not as sizeof, so a struct that grows or shrinks shows up as a size
    // difference.
    size_t size;
    std::vector<Patch> expected;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class RecordImage : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(RecordImage, FieldsLandAtTheirBytesLittleEndian)
{
    const GoldenCase& c = GetParam();
    const Bytes actual = c.fill();
    const Bytes expected = imageOf(c.size, c.expected);
    EXPECT_EQ("", differences(actual, expected));
}

const GoldenCase kGoldenCases[] = {
    {"GeneralVal_T",
     [] {
         // The empty braces matter in each case: a field that is not assigned must be zero,
         // because the expected image is zero wherever no patch applies.
         GeneralVal_T g {};
         g.SourceEffect = 1;
         g.SourceEffectTime = 150;
         g.DispMode = NormalDisp;
         g.TestPatten = 5;
         // The address and mask take 16 bits per part, so 192 is stored as C0 00, while the
         // gateway takes one byte per part and fits in four.
         const uint16_t ip[4] = {192, 168, 0, 10};
         const uint16_t mask[4] = {255, 255, 255, 0};
         const uint8_t gw[4] = {192, 168, 0, 1};
         std::memcpy(g.IpAdr, ip, sizeof ip);
         std::memcpy(g.SubMask, mask, sizeof mask);
         std::memcpy(g.GateWay, gw, sizeof gw);
         g.DhcpEn = 0xA8;
         g.OSDDDRAddr_Mode = 0x11;
         g.SceneNo = 10;
         g.SyncModeState = 1;
         g.SyncModeSel = 7;
         g.SysMode = 2;
         g.FtbSupport = 1;
         // Two different bytes reveal the order: 0x0123 is stored as 23 01 at bytes 51 and 52.
         g.FtbTime = 0x0123;
         g.TestBriValue = 3;
         g.TestSpaceValue = 5;
         g.TestSpdValue = 4;
         g.SplicSwitch = 1;
         // Copies three letters without a terminator; the zero after them comes from the cleared
         // struct.
         std::memcpy(g.SplicName, "LED", 3);
         g.AudioOutputSelect = 0xF0;
         g.AudioVolume = 100;
         g.VideoBypass = 1;
         return bytesOf(g);
     },
     161,
     {{1, {0x01, 0x96, 0x00, 0x03, 0x05}},
      {6, {0xC0, 0x00, 0xA8, 0x00, 0x00, 0x00, 0x0A, 0x00}},
      {14, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}},
      {22, {0xC0, 0xA8, 0x00, 0x01, 0xA8}},
      {31, {0x11, 0x0A}},
      {42, {0x01, 0x07, 0x02}},
      {50, {0x01, 0x23, 0x01}},
      {66, {0x03, 0x05, 0x04}},
      {83, {0x01, 0x4C, 0x45, 0x44}},
      {158, {0xF0, 0x64, 0x01}}}},

    {"WinVal_T",
     [] {
         WinVal_T w {};
         w.Switch = 1;
         w.WinNo = 1;
         w.GrpNo = 3;
         w.Priority = 2;
         w.InputSource = 0x69;
         // -100 is 0xFFFFFF9C, stored as 9C FF FF FF from byte 5. A four-byte field at an odd
         // offset means the struct has no alignment padding.
         w.WinStartX = -100;
         w.WinStartY = 50;
         w.WinWidth = 1920;
         w.WinHeight = 1080;
         w.TransparencyLevel = 255;
         return bytesOf(w);
     },
     48,
     {{0, {0x01, 0x01, 0x03, 0x02, 0x69}},
      {5, {0x9C, 0xFF, 0xFF, 0xFF, 0x32, 0x00, 0x00, 0x00, 0x80, 0x07, 0x00, 0x00, 0x38, 0x04, 0x00, 0x00}},
      {47, {0xFF}}}},

    // Window 1 opens at 64 and its transparency is byte 111; window 2 opens at 112.
    {"WinValues_T",
     [] {
         // A 16-byte header and three windows of 48 bytes give 160. WinStartX is byte 5 of a
         // window, so that of window 2 lies at 112 + 5 = 117.
         WinValues_T v {};
         v.WinMax = 3;
         v.WinTotal = 2;
         v.MinSource = 1;
         v.Win[1].Switch = 1;
         v.Win[1].TransparencyLevel = 100;
         v.Win[2].WinStartX = 0x100;
         return bytesOf(v);
     },
     160,
     {{0, {0x03, 0x02, 0x01}}, {64, {0x01}}, {111, {0x64}}, {117, {0x00, 0x01, 0x00, 0x00}}}},

    // The crop of window 2 for group H starts at 280 + 4 + 7 x 16 = 396.
    {"WinCutPara_T",
     [] {
         // Each window takes 4 + 8 x 16 = 132 bytes after a 16-byte header, so three of them end
         // at 412 and window 2 opens at 16 + 2 x 132 = 280.
         WinCutPara_T c {};
         c.WinTotal = 3;
         c.SgnTotal = 8;
         c.SelMode = 1;
         c.WinCut[0].Switch = 1;
         // The crop width is byte 7 of a 16-byte crop entry, so this one lands at 16 + 4 + 7 = 27.
         c.WinCut[0].WinPaste[0].InCropWidth = 1920;
         c.WinCut[2].WinNo = 2;
         c.WinCut[2].GrpNo = 7;
         SourcePara_T& s = c.WinCut[2].WinPaste[7];
         s.InputSourceCode = 0x34;
         s.GrpNo = 7;
         s.InCropEn = 1;
         s.InCropStartX = 16;
         s.InCropStartY = 8;
         s.InCropWidth = 1904;
         s.InCropHeight = 1064;
         return bytesOf(c);
     },
     412,
     {{0, {0x03, 0x08, 0x01}},
      {16, {0x01}},
      {27, {0x80, 0x07}},
      {281, {0x02, 0x00, 0x07}},
      {396, {0x34, 0x07, 0x01, 0x10, 0x00, 0x08, 0x00, 0x70, 0x07, 0x28, 0x04}}}},

    // Crop fractions as the scene slot keeps them: three blocks together.
    {"WindowsCoef_T[3]",
     [] {
         // A block is eight entries of four 16-bit values, 64 bytes. The width in block 1, entry 7
         // is therefore at 64 + 56 + 4 = 124, and the height in block 2, entry 3 at 128 + 24 + 6 =
         // 158.
         WindowsCoef_T coef[3] {};
         coef[0].WinSrc[0].cropstartx = 0x0102;
         // 32768 is 0x8000, which needs all 16 bits of the field.
         coef[1].WinSrc[7].width = 32768;
         coef[2].WinSrc[3].height = 16384;
         Bytes out(sizeof coef);
         std::memcpy(out.data(), coef, sizeof coef);
         return out;
     },
     192,
     {{0, {0x02, 0x01}}, {124, {0x00, 0x80}}, {158, {0x00, 0x40}}}},

    {"ISfromFPGA_T",
     [] {
         // Nine 16-bit values follow three single bytes, which puts GroupNo at 3 + 18 = 21. The
         // frame rate 16666 is 0x411A and is stored as 1A 41.
         ISfromFPGA_T r {};
         r.InSourceCode = 0x68;
         r.InSourceInterlanced = 1;
         r.InSourceTimeState = 3;
         r.InSourceWidth = 1920;
         r.InSourceHeight = 1080;
         r.InSourceFramerate = 16666;
         r.InSourceHTotal = 2200;
         r.InSourceVTotal = 1125;
         r.InSourceHSync = 44;
         r.InSourceVSync = 5;
         r.InSourceHBackPorch = 148;
         r.InSourceVBackPorch = 36;
         r.GroupNo = 2;
         r.ColorSpace = 4;
         return bytesOf(r);
     },
     32,
     {{0, {0x68, 0x01, 0x03, 0x80, 0x07, 0x38, 0x04, 0x1A, 0x41, 0x98, 0x08, 0x65, 0x04, 0x2C, 0x00, 0x05, 0x00,
           0x94, 0x00, 0x24, 0x00, 0x02}},
      {26, {0x04}}}},

    // The eight stored resolutions follow the count byte, so group H's record opens at 225.
    {"SceneInputResPara_t",
     [] {
         // Eight records of 32 bytes and the count byte make 257. GroupNo is byte 21 of a record,
         // so group H's is at 225 + 21 = 246.
         SceneInputResPara_t s {};
         s.total_num = 8;
         s.res[0].InSourceWidth = 1920;
         s.res[7].InSourceCode = 0xE0;
         s.res[7].GroupNo = 7;
         return bytesOf(s);
     },
     257,
     {{0, {0x08}}, {4, {0x80, 0x07}}, {225, {0xE0}}, {246, {0x07}}}},

    // The substitution states hold the group in 32 bits on every ABI.
    {"_InputBackupPara_t",
     [] {
         _InputBackupPara_t b {};
         b.SetPara.Switch = 0x5B;
         b.SetPara.GroupTotalNum = 3;
         b.SetPara.InputBackupPara[0] = {{0x68, 0}, {0xFF, 1}};
         b.SetPara.InputBackupPara[1] = {{0x00, 2}, {0x01, 3}};
         b.SetPara.InputBackupPara[2] = {{0xE0, 4}, {0xFF, 4}};
         // The four-byte group comes before the flag byte, which gives 01 00 00 00 01 from byte
         // 33.
         b.LayerBackup[1].BackupInput = EN_INPUT_B;
         b.LayerBackup[1].BackupFlg = 1;
         // The invalid group is stored as FF 00 00 00, the 32-bit value 255, and not as four FF
         // bytes.
         b.MosaicBackup[1].BackupInput = EN_INPUT_INVALID;
         return bytesOf(b);
     },
     53,
     {{0, {0x5B, 0x03}},
      {16, {0x68, 0x00, 0xFF, 0x01, 0x00, 0x02, 0x01, 0x03, 0xE0, 0x04, 0xFF, 0x04}},
      {33, {0x01, 0x00, 0x00, 0x00, 0x01}},
      {48, {0xFF, 0x00, 0x00, 0x00, 0x00}}}},

    {"OutResPara_T",
     [] {
         // OutputRes fills nine bytes, so MvrRes opens at byte 9 and its width 1280, 0x0500,
         // follows at byte 10.
         OutResPara_T o {};
         o.OutputRes = {1, 4, 2, 1920, 1080, 6000};
         o.MvrRes = {2, 1280, 720, 5000};
         return bytesOf(o);
     },
     16,
     {{0, {0x01, 0x04, 0x02, 0x80, 0x07, 0x38, 0x04, 0x70, 0x17, 0x02, 0x00, 0x05, 0xD0, 0x02, 0x88, 0x13}}}},

    {"ScreenPara_T",
     [] {
         ScreenPara_T s {};
         s.ScrTotal = 1;
         s.ScrRow = 1;
         s.ScrCols = 2;
         // 0x10000 does not fit in 16 bits, so it shows that the start position keeps four bytes,
         // while width and height take two each.
         s.ScrNo[0] = {-64, 0x10000, 3840, 2160};
         return bytesOf(s);
     },
     28,
     {{0, {0x01, 0x01, 0x02}}, {16, {0xC0, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0F, 0x70, 0x08}}}},

    {"InputSetPara_T",
     [] {
         // Eight resolutions of six bytes fill the first 48 bytes, with entry 7 at 42. The
         // two-byte InPlus entries follow, so the last AudioSet is at 48 + 14 + 1 = 63.
         InputSetPara_T s {};
         s.InRes[1] = {1920, 1080, 6000};
         s.InRes[7] = {3840, 2160, 3000};
         s.InPlus[0].HdcpOff = 1;
         s.InPlus[7].AudioSet = 2;
         return bytesOf(s);
     },
     64,
     {{6, {0x80, 0x07, 0x38, 0x04, 0x70, 0x17}},
      {42, {0x00, 0x0F, 0x70, 0x08, 0xB8, 0x0B}},
      {48, {0x01}},
      {63, {0x02}}}},

    // The defaults of a cleared scene: two HDMI 1.4-as-DVI regions side by side.
    {"_InputMosaicPara_t",
     [] {
         // Each region takes 16 bytes after a 16-byte header. The values given here cover the
         // first ten, and the empty braces leave the rest zero.
         _InputMosaicPara_t m {};
         m.RegionNum = 2;
         m.PresetMode = 1;
         m.PresetRow = 1;
         m.PresetCol = 2;
         m.RegionEnable[0] = 1;
         m.RegionEnable[1] = 1;
         m.InputPara[0] = {0x68, 2, 0, 0, 1920, 1080, {}};
         m.InputPara[1] = {0x69, 3, 1920, 0, 1920, 1080, {}};
         return bytesOf(m);
     },
     48,
     {{0, {0x02, 0x01, 0x01, 0x02, 0x01, 0x01}},
      {16, {0x68, 0x02, 0x00, 0x00, 0x00, 0x00, 0x80, 0x07, 0x38, 0x04}},
      {32, {0x69, 0x03, 0x80, 0x07, 0x00, 0x00, 0x80, 0x07, 0x38, 0x04}}}},

    // The defaults of a cleared scene; the launcher delay 875000 is 0x0D59F8.
    {"_3D_Para_t",
     [] {
         _3D_Para_t d {};
         d.Enable = 0xA8;
         d.LeftOrRightFirst = 100;
         d.VideoType = 40;
         d.StartPosRight[0] = 960;
         d.StartPosRight[1] = 960;
         d.LauncherState = 1;
         // The delay is kept as three separate bytes, lowest first, so the code that fills it has
         // to do the splitting.
         d.LauncherDelayCnt[0] = 0xF8;
         d.LauncherDelayCnt[1] = 0x59;
         d.LauncherDelayCnt[2] = 0x0D;
         return bytesOf(d);
     },
     11,
     {{0, {0xA8, 0x64, 0x28, 0xC0, 0x03, 0xC0, 0x03, 0x01, 0xF8, 0x59, 0x0D}}}},

    {"ImageQuality_T",
     [] {
         ImageQuality_T q {};
         q.InputSrcCode = 0x10;
         q.InputSrcBrightness = 50;
         q.InputSrcConstrast = 60;
         q.InputSrcSharpness = 7;
         q.InputSrcSaturation = 50;
         // The hue takes two bytes: -10 is 0xFFF6, stored as F6 FF at bytes 5 and 6.
         q.InputSrcHue = -10;
         q.InputSrcColorR = 50;
         q.InputSrcColorG = 51;
         q.InputSrcColorB = 52;
         q.GrpNo = 1;
         // 6500 is 0x1964, stored as 64 19 from byte 12.
         q.ColorTemp = 6500;
         q.RedContrast = 1;
         q.GreenContrast = 2;
         q.BlueContrast = 3;
         q.InputSrcGamma = 100;
         q.InputColorRange = 1;
         return bytesOf(q);
     },
     20,
     {{0, {0x10, 0x32, 0x3C, 0x07, 0x32, 0xF6, 0xFF, 0x00, 0x32, 0x33, 0x34, 0x01, 0x64, 0x19, 0x01, 0x02, 0x03,
           0x64, 0x00, 0x01}}}},

    // Group 5's entry of the image-quality record opens at 100.
    {"IMQua_T",
     [] {
         // The entries are 20 bytes each, which gives 5 x 20 = 100, and GrpNo is byte 11 of an
         // entry, hence 111.
         IMQua_T q {};
         q.ImageQulityParaReg[5].InputSrcCode = 0x30;
         q.ImageQulityParaReg[5].GrpNo = 5;
         return bytesOf(q);
     },
     160,
     {{100, {0x30}}, {111, {0x05}}}},

    {"AudioScenePara_t",
     [] {
         // Two output bytes come first, then one byte per group, so the last group's value is byte
         // 2 + 7 = 9.
         AudioScenePara_t a {};
         a.Outputpara.OutputSelect = 0xF0;
         a.Outputpara.Volume = 50;
         a.AudioInputPara[7] = 9;
         return bytesOf(a);
     },
     10,
     {{0, {0xF0, 0x32}}, {9, {0x09}}}},

    {"OSDLOGOBKGCtrlBasicPara_T",
     [] {
         OSDLOGOBKGCtrlBasicPara_T o {};
         o.OnOrOff = 1;
         o.ImagePriority = 14;
         o.ImageSource = 2;
         o.ImageID = 7;
         o.Alpha = 0x80;
         o.KeyMode = 1;
         o.BlueMin = 0x10;
         o.RedMax = 0xFF;
         o.ScrollSpeed = 3;
         // -20 is 0xFFFFFFEC, so all four bytes of the position are checked, with DisplayStartY
         // following at 36.
         o.DisplayStartX = -20;
         o.DisplayStartY = 100;
         o.SplicingHeight = 1080;
         o.CropOnOrOff = 1;
         // The one-byte switch at 48 pushes this 16-bit field to the odd byte 49, where 0x0102
         // reads 02 01.
         o.CropStartX = 0x0102;
         o.CropHeight = 540;
         return bytesOf(o);
     },
     64,
     {{0, {0x01, 0x0E, 0x02, 0x07}},
      {7, {0x80, 0x00, 0x01, 0x10, 0x00}},
      {20, {0xFF, 0x00, 0x00, 0x03}},
      {32, {0xEC, 0xFF, 0xFF, 0xFF, 0x64, 0x00, 0x00, 0x00}},
      {44, {0x38, 0x04, 0x00, 0x00, 0x01, 0x02, 0x01}},
      {55, {0x1C, 0x02}}}},
};

// GoogleTest accepts only letters, digits and underscores in a case name, and names must be unique
// within the suite. "WindowsCoef_T[3]" becomes "WindowsCoef_T_3_"; a new case must still differ
// from the others after this replacement.
INSTANTIATE_TEST_SUITE_P(FlashRecords, RecordImage, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold, hence the cast.
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// Reads sizeof(T) bytes without checking the length, so the caller must pass at least that many.
// Copying, unlike casting the pointer, puts no alignment demand on the buffer.
template <typename T>
T recordFrom(const Bytes& bytes)
{
    T record;
    std::memcpy(&record, bytes.data(), sizeof(T));
    return record;
}

// Positions left of or above the output and a negative hue come back negative from the stored bytes: these fields
// are signed.
TEST(FlashRecords, SignedFieldsReadBackNegative)
{
    const WinVal_T window = recordFrom<WinVal_T>(imageOf(48, {{5, {0x9C, 0xFF, 0xFF, 0xFF}}}));
    // The field is copied to a local first because EXPECT_EQ takes its arguments by reference, and
    // a reference must not bind to a field that may be unaligned, as this one at byte 5 is.
    const int32_t winStartX = window.WinStartX;
    EXPECT_EQ(-100, winStartX);

    const ScreenPara_T screen = recordFrom<ScreenPara_T>(imageOf(28, {{16, {0xC0, 0xFF, 0xFF, 0xFF}}}));
    const int32_t scrStartX = screen.ScrNo[0].ScrStartX;
    EXPECT_EQ(-64, scrStartX);

    const ImageQuality_T quality = recordFrom<ImageQuality_T>(imageOf(20, {{5, {0xF6, 0xFF}}}));
    const int16_t hue = quality.InputSrcHue;
    EXPECT_EQ(-10, hue);

    const OSDLOGOBKGCtrlBasicPara_T osd =
        recordFrom<OSDLOGOBKGCtrlBasicPara_T>(imageOf(64, {{36, {0xEC, 0xFF, 0xFF, 0xFF}}}));
    const int32_t displayStartY = osd.DisplayStartY;
    EXPECT_EQ(-20, displayStartY);
}

// The header of a saved working scene, built from the layout constants the way a scene save writes it, against
// its stored form: length 1453, marker, kind and the function table with its eight entries.
TEST(FlashLayout, WorkingSceneHeaderMatchesTheStoredForm)
{
    Bytes header(zorv::kSceneSlotHeaderLength, 0);
    // Stores the low 16 bits, low byte first, whatever the host's byte order; higher bits of v are
    // dropped.
    auto put16 = [&header](size_t at, uint32_t v) {
        header[at] = static_cast<uint8_t>(v);
        header[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    // The low half goes first, so 1453, which is 0x05AD, becomes AD 05 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    put32(zorv::kSceneHeaderImageLength, zorv::kSceneTransferImageLength);
    header[zorv::kSceneHeaderValidMarker] = zorv::kSceneValidMarker;
    header[zorv::kSceneHeaderKind] = zorv::kSceneKindWorking;
    put16(zorv::kSceneHeaderFunctionTable, zorv::kSceneFunctionTableLength);
    size_t at = zorv::kSceneHeaderFunctionEntries;
    // An entry is nine bytes: the id, a 32-bit offset and a 32-bit length. Eight of them make the
    // 72, or 0x48, stored in front of the table.
    for (const zorv::SceneFunctionEntry& e : zorv::kSceneFunctionTable) {
        header[at + zorv::kSceneFunctionEntryFieldId] = e.id;
        put32(at + zorv::kSceneFunctionEntryFieldOffset, e.offset);
        put32(at + zorv::kSceneFunctionEntryFieldLength, e.length);
        at += zorv::kSceneFunctionEntryLength;
    }

    // The sections lie end to end. The first starts at 74, after the two length bytes and the 72
    // bytes of entries; its 256 bytes lead to 330 (0x014A), and the next 160 to 490 (0x01EA).
    // Changing one record's length therefore moves every later offset.
    const Bytes expected = imageOf(512, {
        {0, {0xAD, 0x05, 0x00, 0x00}},
        {10, {0xA8, 0x02}},
        {256, {0x48, 0x00,
               0x00, 0x4A, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
               0x01, 0x4A, 0x01, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00,
               0x02, 0xEA, 0x01, 0x00, 0x00, 0x9C, 0x01, 0x00, 0x00,
               0x0B, 0x86, 0x03, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00,
               0x10, 0x26, 0x04, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,
               0x11, 0x27, 0x05, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00,
               0x12, 0x57, 0x05, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00,
               0x13, 0x61, 0x05, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00}},
    });
    EXPECT_EQ("", differences(header, expected));
}

// Each function-table row points at the slot record of its kind, and the trace name is the id's own name.
TEST(FlashLayout, FunctionTableRowsNameTheirSlotRecords)
{
    struct Row {
        uint8_t id;
        const char* name;
        // This is the place inside the stored slot, not the offset written to the header: the
        // window row has 1024 here but 330 there.
        uint32_t slotOffset;
    };
    const Row rows[] = {
        {0, "Screnn_FUNC_Name", 512},     {1, "Screnn_FUNC_Window", 1024}, {2, "Screnn_FUNC_Cut", 2560},
        {11, "Screnn_FUNC_Quality", 1536}, {16, "Screnn_FUNC_Input", 4096}, {17, "Screnn_FUNC_Mosaic", 3840},
        {18, "Screnn_FUNC_Audio", 4416},  {19, "Screnn_FUNC_3D", 4432},
    };
    // Must stop the test on a mismatch, since the loop indexes both tables with the same i.
    ASSERT_EQ(std::size(rows), std::size(zorv::kSceneFunctionTable));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const zorv::SceneFunctionEntry& e = zorv::kSceneFunctionTable[i];
        EXPECT_EQ(rows[i].id, e.id) << "row " << i;
        // Compares the characters; EXPECT_EQ would compare the two pointers.
        EXPECT_STREQ(rows[i].name, e.name) << "row " << i;
        EXPECT_EQ(rows[i].slotOffset, e.slotOffset) << "row " << i;
    }
}

// Takes the list by value because it sorts it. Once the regions are in offset order, comparing
// neighbours is enough: if each one ends by the start of the next, none can reach a later one. An
// empty result means no problem was found.
std::string overlaps(std::vector<zorv::FlashRegion> regions, uint64_t end)
{
    std::sort(regions.begin(), regions.end(),
              [](const zorv::FlashRegion& a, const zorv::FlashRegion& b) { return a.offset < b.offset; });
    std::ostringstream out;
    for (size_t i = 0; i < regions.size(); ++i) {
        // Widened before the addition, so an end beyond 32 bits cannot wrap to a small number and
        // pass the checks below.
        const uint64_t regionEnd = uint64_t(regions[i].offset) + regions[i].length;
        if (regions[i].length == 0)
            out << regions[i].name << " is empty\n";
        if (regionEnd > end)
            out << regions[i].name << " runs past 0x" << std::hex << end << std::dec << "\n";
        // The end is exclusive, so touching is allowed: 512 bytes at 512 may be followed by a
        // region at 1024. The index test comes first because the last region has no neighbour.
        if (i + 1 < regions.size() && regionEnd > regions[i + 1].offset)
            out << regions[i].name << " overlaps " << regions[i + 1].name << "\n";
    }
    return out.str();
}

// A record placed over another would corrupt it on every write; the area and each slot keep them apart.
TEST(FlashLayout, NoTwoRecordsShareAByte)
{
    const std::vector<zorv::FlashRegion> area(std::begin(zorv::kFlashRegions), std::end(zorv::kFlashRegions));
    EXPECT_EQ("", overlaps(area, 0x1000000)); // the flash image is 16 MiB

    const std::vector<zorv::FlashRegion> slot(std::begin(zorv::kSceneSlotRegions),
                                              std::end(zorv::kSceneSlotRegions));
    // Slot offsets count from the start of a slot, so the limit here is one slot's length and not
    // the size of the flash.
    EXPECT_EQ("", overlaps(slot, zorv::kFlashSceneSlotLength));
}

} // namespace
