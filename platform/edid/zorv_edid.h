#ifndef ZORV_EDID_H
#define ZORV_EDID_H
/* EDID editing library (host form): builds the 256-byte EDID images (base block and one CTA-861 extension) that
 * the input boards present, from a template and the settings of one ModifyEDIDData_t record.
 *
 * Every function of the table starts from the template it is given, applies its one change (Modify_EDID: every
 * change whose ModifyState bit is set), fixes both checksums and writes the 256 bytes to the caller's buffer. It
 * returns EDID_RESULT_OK (0), or a non-zero result and leaves the buffer untouched: EDID_RESULT_ARG for an unknown
 * template, a null pointer or a value outside its enumeration, EDID_RESULT_RANGE for a value the template cannot
 * carry (a timing above the template's pixel clock, a name with characters that are not printable ASCII).
 *
 * Record fields are laid out as on the device: natural alignment, little-endian, every enumeration in 32 bits.
 */

#include <stdint.h>

#ifdef __cplusplus
/* An enumeration field may hold any 32-bit value that arrives in a record; C++ must not assume otherwise. */
#define ZORV_EDID_ENUM32 : int32_t
extern "C" {
#else
#define ZORV_EDID_ENUM32
#endif

typedef enum EDIDTemplate_t ZORV_EDID_ENUM32 {
    HDMI_2K1K = 0,
    HDMI_4K1K = 1,
    HDMI_4K2K = 2,
    DVI_2K1K = 3,
    DVI_4K1K = 4,
    DP_2K1K = 5,
    DP_4K1K = 6,
    DP_4K2K = 7,
    VGA_2K1K = 8,
    HDMI_4K2K_VIC = 9,
    HDMI_4K2K_WideRes = 10,
    DP_4K2K_VIC = 11,
    DP_4K2K_WideRes = 12,
    HDMI2DP_4K2K = 13,
    NumofEDID = 13
} EDIDTemplate_t;

typedef enum InterfaceType_t ZORV_EDID_ENUM32 {
    Typ_Undef = 0,
    Typ_DVI = 1,
    Typ_HDMI_a = 2,
    Typ_HDMI_b = 3,
    Typ_MDDI = 4,
    Typ_DP = 5
} InterfaceType_t;

typedef enum ColorSpace_t ZORV_EDID_ENUM32 {
    RGB444 = 0,
    RGB444YCbCr444 = 1,
    RGB444YCbCr422 = 2,
    AllColSpa = 3
} ColorSpace_t;

typedef enum ColorDepth_t ZORV_EDID_ENUM32 {
    Col_Undef = 0,
    Col_6Bit = 1,
    Col_8Bit = 2,
    Col_10Bit = 3,
    Col_12Bit = 4,
    Col_14Bit = 5,
    Col_16Bit = 6
} ColorDepth_t;

typedef enum VICNumList_t ZORV_EDID_ENUM32 {
    VIC_3840_2160_24 = 93,
    VIC_3840_2160_25 = 94,
    VIC_3840_2160_30 = 95,
    VIC_3840_2160_50 = 96,
    VIC_3840_2160_60 = 97,
    VIC_4096_2160_24 = 98,
    VIC_4096_2160_25 = 99,
    VIC_4096_2160_30 = 100,
    VIC_4096_2160_50 = 101,
    VIC_4096_2160_60 = 102,
    NumofVICNum = 255
} VICNumList_t;

/* The wanted mode: active size in pixels and lines, frame rate in whole hertz. */
typedef struct Resolution_t {
    uint32_t Width;
    uint32_t Height;
    uint32_t Framerate;
} Resolution_t;

/* A timing of one's own for the mode (pixels and lines). With HBlank and VBlank both 0 the library takes the CVT
 * reduced-blanking timing instead. HOffset and VOffset are the front porches; a polarity is 1 for positive. */
typedef struct AdvancedResData_t {
    uint32_t HBlank;
    uint32_t HSync;
    uint32_t HOffset;
    uint32_t HPolarity;
    uint32_t VBlank;
    uint32_t VSync;
    uint32_t VOffset;
    uint32_t VPolarity;
} AdvancedResData_t;

/* ModifyState bits: which changes Modify_EDID applies. */
#define EDID_MODIFY_NAME 0x01u           /* ProductName into the product-name descriptor */
#define EDID_MODIFY_COLOR_SPACE 0x02u    /* ColorSpace */
#define EDID_MODIFY_COLOR_DEPTH 0x04u    /* ColorDepth */
#define EDID_MODIFY_INTERFACE 0x08u      /* InterfaceType */
#define EDID_MODIFY_VIC 0x10u            /* VICNum added to the video data block */
#define EDID_MODIFY_RESOLUTION 0x20u     /* Resolution (and AdvancedResData) as the preferred timing */

#define EDID_RESULT_OK 0u
#define EDID_RESULT_ARG 1u
#define EDID_RESULT_RANGE 2u

#define EDID_IMAGE_SIZE 256
#define EDID_NAME_SIZE 13

typedef struct ModifyEDIDData_t {
    EDIDTemplate_t EDIDType;                     /* offset 0 */
    uint8_t ModifyState;                         /* offset 4 */
    InterfaceType_t InterfaceType;               /* offset 8 */
    unsigned char ProductName[EDID_NAME_SIZE];   /* offset 12, NUL-terminated unless all 13 are used */
    ColorSpace_t ColorSpace;                     /* offset 28 */
    ColorDepth_t ColorDepth;                     /* offset 32 */
    VICNumList_t VICNum;                         /* offset 36 */
    Resolution_t Resolution;                     /* offset 40 */
    AdvancedResData_t AdvancedResData;           /* offset 52; 84 bytes in all */
} ModifyEDIDData_t;

/* The exported function table, in the library's order. */
typedef struct ModifyEDID_API_t {
    /* The template image. */
    unsigned char (*Get_EDID)(EDIDTemplate_t type, unsigned char* edid);
    /* Two bytes: the library's major and minor version (1, 0). The templates are EDID 1.3 for HDMI (as HDMI
     * asks) and EDID 1.4 for the rest. */
    unsigned char (*Get_EDIDVersion)(unsigned char* version);
    unsigned char (*Modify_Name)(EDIDTemplate_t type, unsigned char* name, unsigned char* edid);
    unsigned char (*Modify_ColorSpace)(EDIDTemplate_t type, ColorSpace_t space, unsigned char* edid);
    unsigned char (*Modify_ColorDepth)(EDIDTemplate_t type, ColorDepth_t depth, unsigned char* edid);
    unsigned char (*Modify_InterfaceType)(EDIDTemplate_t type, InterfaceType_t interfaceType, unsigned char* edid);
    unsigned char (*Modify_EDID_VIC)(EDIDTemplate_t type, VICNumList_t vic, unsigned char* edid);
    unsigned char (*Modify_EDID_Wider)(EDIDTemplate_t type, Resolution_t resolution, AdvancedResData_t advanced,
                                       unsigned char* edid);
    unsigned char (*Modify_EDID)(ModifyEDIDData_t data, unsigned char* edid);
} ModifyEDID_API_t;

extern const ModifyEDID_API_t ModifyEDID_API;

#ifdef __cplusplus
}
#endif

#endif
