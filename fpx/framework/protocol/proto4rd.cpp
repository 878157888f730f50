/*
 * Turns changed menu items into HTTP requests and hands them to the HTTP service of the object
 * pool. A change enters through slot_ValueChanged and HandleMenuValueChanged picks its path: a
 * test picture, the advanced layout of all ports, or a row of the table kRows at the end, whose
 * body function fills in the parameters. Each path builds a record with its callbacks and gives it
 * to handOn. The callbacks just log the outcome, except for the cabinet file list, which is
 * written into the text the caller passed to GetValueByIndexSYN. initialize has to run first:
 * without the service nothing is sent, and without the processor every item reads as empty.
 */
#include "proto4rd.h"

#include "communicationclientinterface.h"
#include "http/httpservice.h"
#include "paraprocess.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ZORV {

namespace {

using ItemRead = std::function<QString(int)>;

constexpr quint64 kCabinetId = 0xFFFFFF; // every cabinet
constexpr quint64 kScreenId = 255;       // the screen
constexpr int kAdvancedLayoutItem = 2387;
// Port k, counted from 0, starts at 3151 + 5 * k, so the last port uses items 3196 to 3200.
constexpr int kAdvancedFirstItem = 3151; // five items per port: rows, columns, x, y, layout
constexpr int kAdvancedPorts = 10;

// Text that is not a decimal number gives 0 in both helpers, and so does a negative number in
// toUInt. Missing items therefore go out as 0 rather than stop a request.
int toInt(const QString& text) { return text.toInt(nullptr, 10); }
unsigned toUInt(const QString& text) { return text.toUInt(nullptr, 10); }

// The comparison is done in 64 bits and the cast comes last, so a value outside the range of T is
// held at the limit instead of wrapping round.
template <typename T>
T clampTo(int64_t value, T low, T high)
{
    return static_cast<T>(std::min<int64_t>(std::max<int64_t>(value, low), high));
}

// Bodies of the simple rows: from the new value `v` or from items the processor has stored already.
void brightnessBody(const ItemRead&, int, const QString& v, Parameters& body)
{
    const int32_t value = Proto4rd::brightnessValue(toInt(v));
    qDebug() << "BRIGHTNESS value:" << v << "exchange:" << value;
    body.values.insert<int>("value", value);
}

// The request always carries type 0; the new value of the item plays no part.
void solidBody(const ItemRead&, int, const QString&, Parameters& body) { body.values.insert<int>("type", 0); }

// 1021 normal, 1022 freeze, 1023 black.
void displayModeBody(const ItemRead&, int index, const QString&, Parameters& body)
{
    // The row in kRows admits 1021 to 1023 only, which keeps this index within 0 to 2. Widening
    // that row needs more entries here. The order is not that of the items: 1022 sends 2 and 1023
    // sends 1.
    static const int kModes[] = {0, 2, 1};
    body.values.insert<int>("value", kModes[index - 1021]);
}

// Any text but "1" switches off. Items 1055 and 2013 share this body.
void enableBody(const ItemRead&, int, const QString& v, Parameters& body)
{
    body.values.insert<bool>("enable", v == QLatin1String("1"));
}

// A change to any one of the four items sends all four as stored. The new value is not taken from
// the argument, so the processor must have stored it before this runs.
void quickLayoutBody(const ItemRead& item, int, const QString&, Parameters& body)
{
    body.values.insert<unsigned>("rowCount", toUInt(item(2000)));
    body.values.insert<unsigned>("colCount", toUInt(item(2001)));
    body.values.insert<unsigned>("port1CabinetCount", toUInt(item(2002)));
    body.values.insert<unsigned>("LayoutType", toUInt(item(2003)));
}

// The whole "NUMBER+FILE" text is the file name the service knows; the log shows the file.
void configFileBody(const ItemRead&, int, const QString& v, Parameters& body)
{
    const QStringList parts = v.split(QLatin1Char('+'));
    qDebug() << "load file:" << (parts.size() > 1 ? parts.at(1) : QString());
    body.values.insert<std::string>("fileName", v.toStdString());
}

void gammaBody(const ItemRead&, int, const QString& v, Parameters& body)
{
    body.values.insert<int>("type", 3);
    body.values.insert<double>("value", Proto4rd::gammaValue(v));
}

// As with the quick layout, one changed colour sends all three from the store.
void colourBody(const ItemRead& item, int, const QString&, Parameters& body)
{
    body.values.insert<int>("r", toInt(item(2391)));
    body.values.insert<int>("g", toInt(item(2392)));
    body.values.insert<int>("b", toInt(item(2393)));
}

// What the success callback of a row logs.
enum class Success {
    // The choice has to suit the kind of request in the same row: the PUT_ID_PARAMS rows use the
    // first two, whose callback carries an id, and the PUT_PARAMS row uses the third.
    IndexIdTunnel, // "succeed, index:", "uid:", "str:" with the tunnel (onIdDone)
    IdValue,       // "uid:", "str:" with the new value (onIdDone)
    IndexTunnel,   // "succeed, index:", "str:" with the tunnel (onDone)
};

// The pictures selected by the value of 2326, 2327 and 2328, in value order.
const QMap<int, QVector<ENUM_TestPicColor>> kSelections = {
    {Proto4rd::kPureItem,
     {TestPic_Black, TestPic_Red, TestPic_Green, TestPic_Blue, TestPic_White, TestPic_Lines11, TestPic_Lines12,
      TestPic_Lines10}},
    {Proto4rd::kGradientItem,
     {TestPic_Gradient3Red, TestPic_Gradient3Green, TestPic_Gradient3Blue, TestPic_Gradient3White,
      TestPic_GradientRed, TestPic_GradientGreen, TestPic_GradientBlue, TestPic_GradientWhite}},
    {Proto4rd::kGridItem, {TestPic_Grid5, TestPic_Grid4, TestPic_Grid7, TestPic_Grid8, TestPic_Grid6, TestPic_Grid9}},
};

// The default covers the grid item, the one remaining item for which sendTestPicture is called.
const char* testPictureFailText(int index)
{
    switch (index) {
    case Proto4rd::kPureItem:
        return "http return : Test pure faild error";
    case Proto4rd::kGradientItem:
        return "http return : Test grad faild error";
    default:
        return "http return : Test grid faild error";
    }
}

// The callback keeps the pointer, not a copy of the text, so the text must outlive the request.
// String literals do; a temporary buffer would not.
std::function<void()> failureLog(const char* text)
{
    return [text] { qDebug().noquote() << text; };
}

} // namespace

// One table entry: the items first to last, both included, and the request they produce. The body
// is a plain function pointer, so it can't capture anything and gets its item access as an
// argument.
struct Proto4rd::Row {
    int first;
    int last;
    const char* key;
    methontype kind;
    quint64 id;
    void (*body)(const ItemRead& item, int index, const QString& v, Parameters& body);
    Success success;
    const char* failText;
};

namespace {

// Declared ahead because HandleMenuValueChanged needs it, while the table it searches stands at
// the end.
const Proto4rd::Row* findRow(int index);

} // namespace

Proto4rd::Proto4rd(ENUM_ObjectIndex index) : ProtocolInterface(index)
{
    const auto picture = [](uint8_t mode, uint8_t r, uint8_t g, uint8_t b, uint8_t lineWidth) {
        ST_Protocol4rdTestPic p;
        p.modeType = mode;
        p.red = r;
        p.green = g;
        p.blue = b;
        p.lineWidth = lineWidth;
        return p;
    };
    // Every picture listed in kSelections needs an entry here, since sendTestPicture would
    // otherwise get a default one without any error. Line and grid pictures use the number in
    // their name as the mode and a line width of 1; plain colours use mode 1 and the two gradient
    // families modes 2 and 3.
    m_mapTestPic = {
        {TestPic_Black, picture(1, 0, 0, 0, 0)},           {TestPic_Red, picture(1, 255, 0, 0, 0)},
        {TestPic_Green, picture(1, 0, 255, 0, 0)},         {TestPic_Blue, picture(1, 0, 0, 255, 0)},
        {TestPic_White, picture(1, 255, 255, 255, 0)},     {TestPic_Lines11, picture(11, 255, 255, 255, 1)},
        {TestPic_Lines12, picture(12, 255, 255, 255, 1)},  {TestPic_Lines10, picture(10, 255, 255, 255, 1)},
        {TestPic_GradientRed, picture(2, 255, 0, 0, 0)},   {TestPic_GradientGreen, picture(2, 0, 255, 0, 0)},
        {TestPic_GradientBlue, picture(2, 0, 0, 255, 0)},  {TestPic_GradientWhite, picture(2, 255, 255, 255, 0)},
        {TestPic_Gradient3Red, picture(3, 255, 0, 0, 0)},  {TestPic_Gradient3Green, picture(3, 0, 255, 0, 0)},
        {TestPic_Gradient3Blue, picture(3, 0, 0, 255, 0)}, {TestPic_Gradient3White, picture(3, 255, 255, 255, 0)},
        {TestPic_Grid4, picture(4, 255, 255, 255, 1)},     {TestPic_Grid5, picture(5, 255, 255, 255, 1)},
        {TestPic_Grid8, picture(8, 255, 255, 255, 1)},     {TestPic_Grid7, picture(7, 255, 255, 255, 1)},
        {TestPic_Grid6, picture(6, 255, 255, 255, 1)},     {TestPic_Grid9, picture(9, 255, 255, 255, 1)},
    };
}

Proto4rd::~Proto4rd() = default;

bool Proto4rd::initialize()
{
    // The HTTP service is required and its absence fails the start.
    m_pHttpService = dynamic_cast<CommunicationClientInterface*>(GetObjectFromPool(ENUM_COMMUNICATION_HTTP));
    if (m_pHttpService == nullptr) {
        qDebug() << "get http socket fail!";
        return false;
    }
    m_pParaProcess = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
    // A missing processor is logged but does not fail the start, because item() copes with it by
    // returning empty text.
    if (m_pParaProcess == nullptr)
        qDebug() << "4rd get ENUM_PARAPROCESS faild!";
    return true;
}

// There is nothing to negotiate here, so this reports success without sending.
bool Proto4rd::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

bool Proto4rd::conditionCheckTaskId(short) { return false; }

// The result of the handling is dropped, so a refused value shows up in the log alone.
void Proto4rd::slot_ValueChanged(QString value, ENUM_MenuIndex index)
{
    qDebug() << "4rd Send" << value << ",index:" << index;
    HandleMenuValueChanged(index, value);
}

// Answers come in through the callbacks set on each record, which leaves nothing to do for a
// received pack.
void Proto4rd::slot_ReceivePackHandle(QByteArray) {}

// Spreads the grey levels 1 to 5 over the range up to 255: level 1 gives 1, level 2 gives 2 + 63 =
// 65, level 4 gives 4 + 191 = 195, and level 5 reaches 260 and is held at 255. Level 0 comes to
// -64 and is held at 0.
uint32_t Proto4rd::greyValue(int64_t level)
{
    const int64_t step = 255 * level - 255;
    // Rounded down also below zero, as a shift of the two's complement would.
    const int64_t quarter = step >= 0 ? step / 4 : -((-step + 3) / 4);
    return clampTo<uint32_t>(level + quarter, 0, 255);
}

// Multiplies before dividing, as percent / 100 would be 0 for anything below 100. The fraction is
// cut off: 50 gives 12750 / 100 = 127. Values above 100 stay at 255 and negative ones at 0.
int32_t Proto4rd::brightnessValue(int64_t percent) { return clampTo<int32_t>(percent * 255 / 100, 0, 255); }

// Rounds to one decimal by adding half a tenth and cutting off the rest: "2.27" becomes 23.2, then
// 23, then 2.3, while "2.24" becomes 22.9, then 22, then 2.2. Text that is no number ends as 0.
double Proto4rd::gammaValue(const QString& text)
{
    const double tenths = (static_cast<double>(text.toFloat()) + 0.05) * 10.0;
    // A text beyond any gamma must not overflow the conversion.
    if (!std::isfinite(tenths))
        return 0.0;
    // Converting a double outside the range of int32_t is undefined in C++, so the limits are
    // applied before the cast below.
    const double bounded = std::min<double>(std::max<double>(tenths, std::numeric_limits<int32_t>::min()),
                                            std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(bounded) / 10.0;
}

QString Proto4rd::item(int index) const
{
    // Without the processor every item reads as empty text, which counts as 0.
    if (m_pParaProcess == nullptr)
        return QString();
    return m_pParaProcess->GetParaFromIndex(static_cast<ENUM_MenuIndex>(index));
}

// The callers pass the address of a local ST_Protocol4rdMsg. It is gone once they return, so the
// service must take what it needs during SendMsg. The void pointer also means that the compiler
// can't check the record type.
bool Proto4rd::handOn(void* record)
{
    if (m_pHttpService == nullptr) {
        qDebug() << "get http socket fail!";
        return false;
    }
    return m_pHttpService->SendMsg(record);
}

bool Proto4rd::HandleMenuValueChanged(ENUM_MenuIndex index, const QString& value)
{
    const int n = static_cast<int>(index);
    // The pattern items and the advanced layout have no row in kRows and have to be caught before
    // the table is searched.
    if (n == kPureItem || n == kGradientItem || n == kGridItem)
        return sendTestPicture(n, value);
    // Grey, spacing and speed are parts of the picture request and have none of their own, so a
    // change to one sends the current picture again.
    if (n == kGreyItem || n == kSpacingItem || n == kSpeedItem)
        return resendTestPicture();
    if (n == kAdvancedLayoutItem)
        return sendAdvancedLayout();
    if (const Row* row = findRow(n))
        return sendRow(*row, n, value);
    // An item without a request is not an error: it is logged and counts as handled.
    qDebug() << "Protocol4rd no handle!";
    return true;
}

bool Proto4rd::sendRow(const Row& row, int index, const QString& value)
{
    ST_Protocol4rdMsg record;
    record.key = row.key;
    record.methonType = row.kind;
    record.id = row.id;
    // The lambda gives the free body functions access to the stored items, which they can't reach
    // through the table.
    row.body([this](int i) { return item(i); }, index, value, record.params);
    // Sets just the callback that fits the row. The callbacks capture the index or value by copy,
    // because they may run after this method has returned.
    switch (row.success) {
    case Success::IndexIdTunnel:
        record.onIdDone = [index](Parameters, quint64 id, std::string tunnel) {
            qDebug() << "succeed, index:" << index;
            qDebug() << "uid:" << id;
            qDebug() << "str:" << QString::fromStdString(tunnel);
        };
        break;
    case Success::IdValue:
        record.onIdDone = [value](Parameters, quint64 id, std::string) {
            qDebug() << "uid:" << id;
            qDebug() << "str:" << value;
        };
        break;
    case Success::IndexTunnel:
        record.onDone = [index](Parameters, std::string tunnel) {
            qDebug() << "succeed, index:" << index;
            qDebug() << "str:" << QString::fromStdString(tunnel);
        };
        break;
    }
    record.onFail = failureLog(row.failText);
    return handOn(&record);
}

// Sends one picture of the group named by index, with value as its position in that group. Grey,
// speed and spacing are read from their items each time, which is what lets resendTestPicture pick
// up a change to them.
bool Proto4rd::sendTestPicture(int index, const QString& value)
{
    ST_Protocol4rdMsg record;
    record.key = "SenderTestMode";
    record.methonType = PUT_ID_PARAMS;
    record.id = kScreenId;
    const uint32_t grey = greyValue(toInt(item(kGreyItem)));
    // Speed and spacing keep their low eight bits, so 300 would go out as 44, whereas grey has
    // already been limited to 0 to 255.
    const auto speed = static_cast<uint8_t>(toInt(item(kSpeedItem)));
    const auto spacing = static_cast<uint8_t>(toInt(item(kSpacingItem)));

    // An item without a group gives an empty list, which the range check below then refuses.
    const QVector<ENUM_TestPicColor> selection = kSelections.value(index);
    const int n = toInt(value);
    // The check must come before at(), which requires a valid position. Text that is no number
    // reads as 0 and so selects the first picture. For example, "4" on the gradient item selects
    // TestPic_GradientRed, mode 2 with red at 255.
    if (n < 0 || n >= selection.size()) {
        qDebug() << "No this color" << value;
        return false;
    }
    const ST_Protocol4rdTestPic picture = m_mapTestPic.value(selection.at(n));
    Parameters& body = record.params;
    body.values.insert<unsigned char>("modeType", picture.modeType);
    body.values.insert<unsigned char>("red", picture.red);
    body.values.insert<unsigned char>("green", picture.green);
    body.values.insert<unsigned char>("blue", picture.blue);
    body.values.insert<unsigned>("gray", grey);
    body.values.insert<unsigned char>("lineWidth", picture.lineWidth);
    body.values.insert<unsigned char>("moveDirection", picture.moveDirection);
    body.values.insert<unsigned char>("moveSpeed", speed);
    body.values.insert<unsigned char>("spaceValue", spacing);
    record.onIdDone = [index](Parameters, quint64 id, std::string tunnel) {
        qDebug() << "succeed, index:" << index;
        qDebug() << "uid:" << id;
        qDebug() << "str:" << QString::fromStdString(tunnel);
    };
    record.onFail = failureLog(testPictureFailText(index));
    return handOn(&record);
}

// Finds the group shown last and sends its stored choice through the normal dispatch. That can't
// loop, since the three pattern items go straight to sendTestPicture.
bool Proto4rd::resendTestPicture()
{
    const QString group = item(kPatternGroupItem);
    static const QMap<QString, int> kGroups = {
        {QStringLiteral("0"), kPureItem}, {QStringLiteral("1"), kGradientItem}, {QStringLiteral("2"), kGridItem}};
    const auto found = kGroups.constFind(group);
    // The group is compared as text, so an empty one, as read without a processor, matches nothing
    // and nothing is sent.
    if (found == kGroups.constEnd()) {
        qDebug() << "type is fail!" << group;
        return false;
    }
    return HandleMenuValueChanged(static_cast<ENUM_MenuIndex>(found.value()), item(found.value()));
}

// Sends all ten ports in one request as a list, whichever port was edited. Every value comes from
// the store; unset items go out as 0.
bool Proto4rd::sendAdvancedLayout()
{
    ST_Protocol4rdMsg record;
    record.key = "ScreenAdvancedTouch";
    record.methonType = POST_LIST;
    record.id = kScreenId;
    for (int k = 0; k < kAdvancedPorts; ++k) {
        const int first = kAdvancedFirstItem + 5 * k;
        const QString rows = item(first), cols = item(first + 1), x = item(first + 2), y = item(first + 3),
                      layout = item(first + 4);
        qDebug() << "network" << k << rows << cols << x << y << layout;
        Parameters body;
        body.values.insert<unsigned>("rowCount", toUInt(rows));
        body.values.insert<unsigned>("colCount", toUInt(cols));
        body.values.insert<unsigned>("layoutType", toUInt(layout));
        body.values.insert<unsigned>("offsetX", toUInt(x));
        body.values.insert<unsigned>("offsetY", toUInt(y));
        // The port number counts from 0 here, in step with the order of the list.
        body.values.insert<int>("portID", k);
        record.paramsList.push_back(body);
    }
    record.onListDone = [](std::vector<Parameters>, std::string tunnel) {
        qDebug() << "str:" << QString::fromStdString(tunnel);
    };
    record.onFail = failureLog("http return : quick screen set faild error");
    // The result is not passed on: the caller gets true even if the record could not be handed
    // over.
    handOn(&record);
    return true;
}

// Asks the service for the list of cabinet files and has the answer written into value. Only the
// address is kept, so the text must stay alive until the answer has arrived.
int Proto4rd::GetValueByIndexSYN(ENUM_MenuIndex index, QString* value)
{
    qDebug() << "Proto4rd::GetValueByIndexSYN pstrValue:" << static_cast<void*>(value);
    m_pstrCabFile = value;
    if (static_cast<int>(index) != kCabinetFilesItem) {
        qDebug() << "No handle! index:" << index;
        return 0;
    }
    ST_Protocol4rdMsg record;
    record.key = "Device_cfgfile";
    record.methonType = GET_RESULT;
    // The answer goes to whatever text was handed over last; a protocol gone by then takes none.
    QPointer<Proto4rd> self(this);
    record.onResult = [self](Parameters, std::string, PResultSet result) {
        if (self)
            self->fillCabinetFiles(result);
    };
    record.onFail = failureLog("http return : LOAD_CABFILE get faild error");
    handOn(&record);
    qDebug() << "pstrValue:" << (value != nullptr ? *value : QString());
    // 1 means that the item is handled here and its request was made, not that it succeeded; 0
    // means an item this method doesn't know.
    return 1;
}

// Joins the file names with '+' and adds them to the caller's text without clearing it first, so
// "a" and "b" added to an empty text give "a+b".
void Proto4rd::fillCabinetFiles(const PResultSet& result)
{
    qDebug() << "succeed GetValueByIndexSYN!";
    if (!result)
        return;
    const std::vector<PResultSet> names = result->findPath("Device_cfgfile", "data")->getList();
    qDebug() << "rgbSet.size():" << names.size();
    // Without a target text the answer is logged and dropped.
    if (m_pstrCabFile == nullptr)
        return;
    for (const PResultSet& name : names) {
        const QString text = QString::fromStdString(name->getString());
        qDebug() << text;
        qDebug() << "m_pstrCabFile" << static_cast<void*>(m_pstrCabFile);
        m_pstrCabFile->append(text);
        m_pstrCabFile->append(QLatin1Char('+'));
    }
    // Each name was followed by a '+', so the last one is surplus. The check keeps an empty list
    // from cutting a character off a text that does not end in '+'.
    if (m_pstrCabFile->endsWith(QLatin1Char('+')))
        m_pstrCabFile->chop(1);
}

namespace {

// The items that become one request of a fixed form. 16777215 (0xFFFFFF) is every cabinet, 255 the screen.
const Proto4rd::Row kRows[] = {
    {1, 1, "Device_CabinetSingleBrightness", PUT_ID_PARAMS, kCabinetId, brightnessBody, Success::IndexIdTunnel,
     "http return : brightness set faild error"},
    {1002, 1002, "Device_S_CabinetSolid", PUT_ID_PARAMS, kCabinetId, solidBody, Success::IndexIdTunnel,
     "http return : ScreenSolid set faild error"},
    {1021, 1023, "ScreenDisplayMode", PUT_ID_PARAMS, kScreenId, displayModeBody, Success::IndexIdTunnel,
     "http return : SCREEN Mode faild error"},
    {1055, 1055, "ScreenLowLatency", PUT_ID_PARAMS, kScreenId, enableBody, Success::IndexIdTunnel,
     "http return : low delay set faild error"},
    {2000, 2003, "ScreenQuickTouch", PUT_PARAMS, kScreenId, quickLayoutBody, Success::IndexTunnel,
     "http return : quick screen set faild error"},
    {2004, 2011, "Device_Sendcfgfile", PUT_ID_PARAMS, kCabinetId, configFileBody, Success::IdValue,
     "http return : brightness set faild error"},
    {2013, 2013, "Device_CabMapping", PUT_ID_PARAMS, kCabinetId, enableBody, Success::IndexIdTunnel,
     "http return : Mapping set faild error"},
    {2389, 2389, "Device_CabinetSingleGamma", PUT_ID_PARAMS, kCabinetId, gammaBody, Success::IndexIdTunnel,
     "http return : ScreenSolid set faild error"},
    {2391, 2393, "Device_CabinetRGBBrightness", PUT_ID_PARAMS, kCabinetId, colourBody, Success::IndexIdTunnel,
     "http return : SCREEN color faild error"},
};

// Both ends of a row's range count. The ranges don't overlap, so the order of the rows has no
// effect; a new row that overlaps another would be hidden behind the earlier one. An item between
// rows, such as 2012, gives null. The pointer stays valid because the table is static.
const Proto4rd::Row* findRow(int index)
{
    for (const Proto4rd::Row& row : kRows) {
        if (index >= row.first && index <= row.last)
            return &row;
    }
    return nullptr;
}

} // namespace

} // namespace ZORV
