// The sending-card working mode: the main layer shows input 2 (DVI1) at its own size at the origin, both
// picture-in-picture layers are off, synchronisation, 3D, the mosaic input's hot backup and the audio output take
// fixed values, and the menu entries the mode does not offer are disabled. Leaving it sets fixed defaults again;
// it does not bring back what the items held before.

#include "paraprocess.h"

#include "keyevent.h"
#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {
namespace steps {

namespace {

constexpr int kInput2 = 2; // DVI1, the sending card's input
constexpr int kOutputRate = 3241;
constexpr uint16_t kDefaultRate = 6000;
constexpr unsigned char kScaleLed = 3;

class SendingCard {
public:
    SendingCard(ParaProcess& p, MenuAnalysis* store, ENUM_MODE_SET_XML mode) : m_p(p), m_rows(store), m_mode(mode) {}

    void enter();
    void leave(bool toFiber);

private:
    QString text(int item) { return m_p.GetParaFromIndex(mi(item)); }
    int number(int item) { return text(item).toInt(); }
    bool is(int item, const char* v) { return text(item) == QLatin1String(v); }

    // Window w (0 the main layer, 1 and 2 the picture-in-picture layers) on (0) or off (1). A report after the
    // start-up goes to the home window through the queue.
    void window(int w, int state)
    {
        if (m_mode == ENUM_MODE_DEVICE_REPORT && ParaProcess::init_20m_flg)
            emit m_p.signal_window_state(w, state);
        else if (m_p.m_pMainWindow != nullptr)
            m_p.m_pMainWindow->SetWindowState(w, state);
    }
    // Every option of 2101 labelled "MOSAIC" in `state`; the record is written back by the caller.
    void mosaicOptions(ST_ItemInfo& source, const QString& state)
    {
        for (int i = 0; i < source.Params.size(); ++i) {
            if (source.Params.value(QString::number(i)) == QLatin1String("MOSAIC"))
                source.Params1.insert(QString::number(i), state);
        }
    }
    void writeSource(const ST_ItemInfo& source)
    {
        if (rowObject(166) == nullptr)
            return;
        ST_ItemInfo copy = source;
        m_rows.store()->updataMenuItem(mi(2101), copy);
        setSend(2101, 166, QStringLiteral("2"));
    }
    void setSend(int item, int row, const QString& v)
    {
        if (m_rows.set(item, row, v))
            m_rows.send(item, row, v);
    }
    // The main layer's source line from input 2; the rate it shows, or 0 when the input has no stable signal.
    uint16_t sourceLine();
    // The output line of the home window at rate f.
    void screenLine(uint16_t f)
    {
        const QString line = text(3239) + QLatin1Char('x') + text(3240) + QLatin1Char('@') + rateText(f);
        qDebug().noquote() << "----------------- Set Sres Res -----------------" << line;
        if (m_p.m_pMainWindow != nullptr)
            m_p.m_pMainWindow->SetScreenRes(line);
    }
    // The reference of the synchronisation: genlock or the input chosen.
    unsigned reference()
    {
        if (is(2351, "0"))
            return ParaProcess::FindKeyByValue(kSyncReferenceCode);
        return static_cast<unsigned>((number(2351) - 1) & 0xFF);
    }
    uint16_t outputRate(uint16_t candidate)
    {
        const uint16_t r = m_p.OutputFrameAdj(candidate, static_cast<uint16_t>(number(kOutputRate)));
        return r == 0 ? kDefaultRate : r;
    }

    ParaProcess& m_p;
    Rows m_rows;
    ENUM_MODE_SET_XML m_mode;
};

uint16_t SendingCard::sourceLine()
{
    const int interlaced = slotValue(m_p, kSlotInterlaced, kInput2).toInt();
    if (slotValue(m_p, kSlotState, kInput2) != QLatin1String("3")) {
        emit m_p.signal_Layer_state(0, 1);
        return 0;
    }
    const uint16_t f = ParaProcess::FrameRateAdj(slotRate(m_p, kInput2));
    const QString line = slotValue(m_p, kSlotWidth, kInput2) + QLatin1Char('x') + slotValue(m_p, kSlotHeight, kInput2)
                         + ((interlaced & 0xFF) != 0 ? QStringLiteral("i@") : QStringLiteral("@")) + rateText(f);
    qDebug().noquote() << "----------------- Set Sres Res -----------------" << line;
    emit m_p.signal_Layer_state(0, 0);
    emit m_p.signal_SetRes_state(0, line);
    return f;
}

void SendingCard::leave(bool toFiber)
{
    Rows& r = m_rows;
    r.enable(2015, 164);
    r.enable(2100, 165);
    ST_ItemInfo source;
    m_p.GetInfoFromIndex(mi(2101), source);
    // The mosaic source is no layer's while a picture-in-picture page is on.
    mosaicOptions(source, is(1005, "1") || is(1006, "1") ? kDisable : kEnable);
    sourceLine();
    if (m_p.m_pMainWindow != nullptr)
        m_p.m_pMainWindow->SetLayerName(0, m_p.GetInputNameByIndex(QString::number(kInput2)));
    writeSource(source);
    if (r.enable(2102, 167))
        r.set(2102, 167, QStringLiteral("2"));
    // An 800 x 600 window at the origin.
    for (const auto& size : {std::pair<int, const char*> {2103, "800"}, {2104, "600"}}) {
        const int row = size.first == 2103 ? 168 : 169;
        if (!r.enable(size.first, row))
            continue;
        setSend(size.first, row, QLatin1String(size.second));
        r.store()->UpdataItemCurValue(mi(size.first == 2103 ? 3139 : 3140), QLatin1String(size.second));
    }
    for (const int item : {2105, 2106}) {
        const int row = item == 2105 ? 170 : 171;
        if (!r.set(item, row, QStringLiteral("0")))
            continue;
        r.send(item, row, QStringLiteral("0"));
        r.store()->UpdataItemCurValue(mi(item == 2105 ? 3141 : 3142), QStringLiteral("0"));
    }
    r.enable(2107, 172);
    const auto chosen = static_cast<unsigned>(number(2101));
    if (toFiber || slotValue(m_p, kSlotState, chosen) == QLatin1String("3"))
        r.enable(2108, 173);
    r.enable(2109, 175);
    r.enable(1005, 50);
    if (is(1005, "1"))
        window(1, 0);
    r.enable(1006, 52);
    if (is(1006, "1"))
        window(2, 0);
    r.enable(1007, 54);
    r.enable(1018, 70);
    r.enable(6, 22);
    r.enable(7, 25);
    if (is(1005, "0") && is(1006, "0")) {
        r.enable(1019, 100);
        r.enable(1020, 101);
    }
    r.enable(2346, 221);
    r.enable(2351, 226);
    r.enable(1052, 121);
    r.enable(1056, 127);
    if (r.enable(2343, 218))
        rowObject(218)->SetRightTextEnable(true);
    if (!toFiber)
        r.enable(3087, 413);

    uint16_t rate = 0;
    if (is(2350, "0"))
        rate = labelRate(label(m_p, 2015));
    else
        rate = outputRate(slotRate(m_p, reference()));
    m_p.SaveProcessData(QString::number(rate), mi(kOutputRate));
    if (is(2359, "1") && !is(2360, "2"))
        rate = static_cast<uint16_t>(rate * 2);
    screenLine(ParaProcess::FrameRateAdj(rate));
}

void SendingCard::enter()
{
    Rows& r = m_rows;
    MenuAnalysis* store = r.store();
    store->UpdataItemCurValue(mi(3210), QStringLiteral("2"));
    if (is(3209, "1")) {
        r.send(2015, 164, label(m_p, 2015)); // the output frame rate again, in place of the HDMI output's
        store->UpdataItemCurValue(mi(3209), QStringLiteral("0"));
    }
    if (r.send(1069, 144, QStringLiteral("1")))
        r.send(3397, 144, QStringLiteral("1"));
    for (const auto& entry : {std::pair<int, int> {1, 13}, {2, 14}, {3, 16}, {4, 18}, {8, 27}, {9, 29}, {11, 33}})
        r.enable(entry.first, entry.second);
    r.disable(2015, 164);
    if (r.disable(2100, 165))
        setSend(2100, 165, QStringLiteral("1"));
    window(0, 0);
    for (const auto& layer : {std::pair<int, int> {2110, 176}, {2120, 187}}) {
        if (r.enable(layer.first, layer.second))
            setSend(layer.first, layer.second, QStringLiteral("0"));
    }
    emit m_p.signal_Update_LedState();
    if (rowObject(231) != nullptr) {
        setSend(2356, 231, QStringLiteral("1"));
        r.editRecord(2356, [](ST_ItemInfo& audio) {
            audio.Params1.insert(QStringLiteral("2"), kDisable);
            audio.Params1.insert(QStringLiteral("3"), kDisable);
        });
    }
    ST_ItemInfo source;
    m_p.GetInfoFromIndex(mi(2101), source);
    mosaicOptions(source, kDisable);
    const uint16_t lineRate = sourceLine();
    uint16_t rate = lineRate != 0 ? lineRate : slotRate(m_p, kInput2);
    if (m_p.m_pMainWindow != nullptr)
        m_p.m_pMainWindow->SetLayerName(0, m_p.GetInputNameByIndex(QString::number(kInput2)));
    writeSource(source);
    if (r.disable(2102, 167))
        r.set(2102, 167, QStringLiteral("1")); // pixel to pixel; nothing sent
    r.enable(2105, 170);
    r.enable(2106, 171);
    // The input's own size at the origin.
    for (const auto& size : {std::pair<int, int> {2103, 3264}, {2104, 3265}}) {
        const int row = size.first == 2103 ? 168 : 169;
        if (r.disable(size.first, row))
            setSend(size.first, row, text(size.second));
    }
    setSend(2105, 170, QStringLiteral("0"));
    setSend(2106, 171, QStringLiteral("0"));

    // The main layer goes to the top; the layers it passes move down by one.
    const int top = number(2107) & 0xFF;
    if (top != 0) {
        for (const auto& layer : {std::pair<int, int> {2117, 183}, {2127, 194}}) {
            const int priority = number(layer.first);
            const QString moved = top > priority ? QString::number(priority + 1) : text(layer.first);
            setSend(layer.first, layer.second, moved);
        }
        // The row and the device both get the top priority the other layers were moved for.
        if (r.disable(2107, 172))
            setSend(2107, 172, QStringLiteral("0"));
        m_p.SaveProcessData(QString::number(m_p.GetLowLayerNum()), mi(3392));
    } else {
        r.disable(2107, 172);
    }
    KeyEvent::SendLedCommand(kScaleLed, LED_OFF);
    r.disable(2108, 173);
    if (r.disable(2109, 175))
        setSend(2109, 175, QStringLiteral("100"));
    r.disable(1005, 50);
    window(1, 1);
    window(2, 1);
    r.disable(1006, 52);
    if (r.disable(1007, 54))
        r.set(1007, 54, QStringLiteral("2"));
    r.disable(1018, 70);
    r.disable(6, 22);
    r.disable(7, 25);
    if (r.disable(1019, 100))
        setSend(1019, 100, QStringLiteral("1"));
    r.disable(1020, 101);
    r.disable(3087, 413);

    // The Fn key cannot serve the HDMI output here: it moves to the synchronisation.
    if (is(3208, "1")) {
        if (r.mark(2346, 221, UNSELECTED))
            r.disable(2346, 221);
        if (r.mark(2345, 220, SELECTED))
            r.refresh(2345, 220);
        store->UpdataItemCurValue(mi(3208), QStringLiteral("0"));
        if (r.mark(2347, 222, UNSELECTED))
            r.refresh(2347, 222);
    } else {
        r.disable(2346, 221);
    }
    if (rowObject(226) != nullptr) {
        ST_ItemInfo sync;
        m_p.GetInfoFromIndex(mi(2351), sync);
        for (int i = 1; i < sync.Params.size(); ++i)
            sync.Params1.insert(QString::number(i), kDisable);
        if (m_p.m_pMainWindow != nullptr) {
            m_p.m_pMainWindow->SetSynMode(sync.Params.value(QStringLiteral("0")));
            m_p.m_pMainWindow->SetSynModeState(1);
        }
        store->updataMenuItem(mi(2351), sync);
        setSend(2351, 226, QStringLiteral("0"));
    }
    setSend(2350, 225, QStringLiteral("0"));
    r.disable(1052, 121);
    if (is(2359, "1"))
        setSend(2359, 235, QStringLiteral("0"));
    r.disable(1056, 127);
    if (r.disable(2343, 218)) {
        setSend(2343, 218, QStringLiteral("0"));
        rowObject(218)->SetRightTextEnable(false);
    }

    if (is(2350, "1")) {
        const unsigned k = ParaProcess::FindKeyByValue(kSyncReferenceCode);
        if (slotRate(m_p, k) != 0)
            rate = slotRate(m_p, k);
        rate = outputRate(rate);
    }
    const uint16_t f = ParaProcess::FrameRateAdj(rate);
    screenLine(f);
    m_p.SaveProcessData(QString::number(f), mi(kOutputRate));

    if (r.mark(1067, 142, UNSELECTED))
        r.refresh(1067, 142);
    if (r.mark(1068, 143, UNSELECTED)) {
        r.refresh(1068, 143);
        r.send(1068, 143, QStringLiteral("0"));
    }
    r.mark(1069, 144, SELECTED);
    if (m_p.m_pMainWindow != nullptr)
        m_p.m_pMainWindow->InitLayerShow();
}

} // namespace

void enterSendingCard(ParaProcess& p, MenuAnalysis* store, ENUM_MODE_SET_XML mode)
{
    SendingCard(p, store, mode).enter();
}

void leaveSendingCard(ParaProcess& p, MenuAnalysis* store, ENUM_MODE_SET_XML mode, bool toFiber)
{
    SendingCard(p, store, mode).leave(toFiber);
}

} // namespace steps
} // namespace ZORV
