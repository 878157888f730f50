#pragma once
// The REST protocol (object 3005): items the routing table gives to the device's HTTP API service. A change of one
// such item becomes at most one request record for the HTTP client (object 3008), its body made of the new value,
// of other items read through the processor (object 3011) and of the built-in test pictures; the outcome is only
// logged. It also reads the list of cabinet configuration files into a caller's text. GUI thread only; no lock.

#include "protocolinterface.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>

class ResultSet;

namespace ZORV {

class CommunicationClientInterface;
class ParaProcess;

// The test pictures by their key: pure colours 0 to 7, two families of gradients 100 to 107, grids 200 to 205.
enum ENUM_TestPicColor : int {
    TestPic_Black = 0,
    TestPic_Red = 1,
    TestPic_Green = 2,
    TestPic_Blue = 3,
    TestPic_White = 4,
    TestPic_Lines11 = 5,
    TestPic_Lines12 = 6,
    TestPic_Lines10 = 7,
    TestPic_GradientRed = 100,
    TestPic_GradientGreen = 101,
    TestPic_GradientBlue = 102,
    TestPic_GradientWhite = 103,
    TestPic_Gradient3Red = 104,
    TestPic_Gradient3Green = 105,
    TestPic_Gradient3Blue = 106,
    TestPic_Gradient3White = 107,
    TestPic_Grid4 = 200,
    TestPic_Grid5 = 201,
    TestPic_Grid8 = 202,
    TestPic_Grid7 = 203,
    TestPic_Grid6 = 204,
    TestPic_Grid9 = 205,
};

// One test picture; the field names are the JSON keys of the body that carries it.
struct ST_Protocol4rdTestPic {
    uint8_t modeType = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t gray = 0;
    uint8_t lineWidth = 0;
    uint8_t moveDirection = 0;
    uint8_t moveSpeed = 0;
    uint8_t spaceValue = 0;
};

class Proto4rd : public ProtocolInterface {
    Q_OBJECT

public:
    // Items of the cabinet-file read and of the test pictures.
    static constexpr int kCabinetFilesItem = 1001;
    static constexpr int kPureItem = 2326;
    static constexpr int kGradientItem = 2327;
    static constexpr int kGridItem = 2328;
    static constexpr int kGreyItem = 2331;
    static constexpr int kSpacingItem = 2332;
    static constexpr int kSpeedItem = 2333;
    static constexpr int kPatternGroupItem = 3391; // "0" pure, "1" gradient, "2" grid

    explicit Proto4rd(ENUM_ObjectIndex index);
    ~Proto4rd() override;

    // Finds the HTTP client (false without it) and the processor (its absence only logged).
    virtual bool initialize();
    // At most one request for the change of `index` to `value`. True once a request is handed on and for an item
    // this protocol does not handle; false when nothing can be sent (no test picture or pattern group chosen, no
    // HTTP client).
    virtual bool HandleMenuValueChanged(ENUM_MenuIndex index, const QString& value);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    // For item 1001: starts the read of the cabinet-file list and answers 1; the names are appended later, joined
    // by "+", to the text `value` points to, which the caller keeps alive until then. Any other item answers 0.
    // Each call makes `value` the text the next answer fills.
    int GetValueByIndexSYN(ENUM_MenuIndex index, QString* value) override;
    bool conditionCheckTaskId(short taskId);

    // The grey value of grey level `level`: level + (255 * level - 255) / 4, rounded down, within 0 to 255.
    static uint32_t greyValue(int64_t level);
    // The brightness of `percent`: percent * 255 / 100, truncated toward zero, within 0 to 255.
    static int32_t brightnessValue(int64_t percent);
    // The gamma value of `text`: the single-precision value plus 0.05, in tenths, truncated toward zero.
    static double gammaValue(const QString& text);

    // One row of the table of items that become one request of a fixed form.
    struct Row;

public slots:
    void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index) override;
    void slot_ReceivePackHandle(QByteArray datagram) override;

private:
    bool sendRow(const Row& row, int index, const QString& value);
    bool sendTestPicture(int index, const QString& value);
    bool resendTestPicture();
    bool sendAdvancedLayout();
    bool handOn(void* record);
    void fillCabinetFiles(const std::shared_ptr<ResultSet>& result);
    QString item(int index) const;

    CommunicationClientInterface* m_pHttpService = nullptr;
    ParaProcess* m_pParaProcess = nullptr;
    QString* m_pstrCabFile = nullptr;
    QMap<ENUM_TestPicColor, ST_Protocol4rdTestPic> m_mapTestPic;
};

} // namespace ZORV
