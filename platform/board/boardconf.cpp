/*
 * Turns the text description of a simulated device into a BoardConf and tabulates what each
 * interface type can carry. parseConf cuts each line into words and picks a line parser by the
 * first one; the parsers look keys up in tables that pair a name with its limit and setter. Each
 * parser works on a local object and hands it over only when the whole line is good, so a bad line
 * changes no board data. Its reason is reported with the line number and reading goes on.
 */
#include "boardconf.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace zorv::board {

namespace {

constexpr uint32_t kMaxLate = 1000;

// Main board when the file says nothing of it: 45.2 C, 5.02 V, a reading inside the B0 hardware band.
constexpr uint16_t kDefaultTemperature = 452;
constexpr uint16_t kDefaultSupply = 5020;
constexpr uint16_t kDefaultHardwareReading = 2600;
constexpr const char* kDefaultVersion = "V2.1.0-20190611";

// Indexed by interface type: parseType returns the position of the match, so the order must follow
// the EN_IF_T_ values. A new type needs its name here too, or the array ends in a null pointer
// that parseType would compare as a string.
const char* const kTypeNames[EN_IF_T_NUM] = {"DVI",  "DDVI",  "HDMI14", "HDMI20", "DP11", "DP12",
                                             "DP14", "SDI3G", "SDI6G",  "SDI12G", "VGA"};

// Takes the whole text as one number from 0 to max; on failure *value is left as it was.
bool parseNumber(const std::string& text, uint32_t max, uint32_t* value)
{
    // strtoull accepts a sign and would turn "-1" into a huge positive number, so signs are
    // refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    // Decimal, or hexadecimal after 0x; a leading zero does not make octal.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    // strtoull sets errno on overflow but does not clear it on success, so an old error would look
    // like a new one.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
    // The end check refuses trailing characters: "12ab" stops at 'a', and a bare "0x" is read as
    // decimal and stops at 'x'. With max 255, "0xFF" passes and "256" does not.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v > max)
        return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

// Names are matched first, with case significant, then numbers up to 255. "DP11" and "4" therefore
// give the same type.
bool parseType(const std::string& text, int32_t* type)
{
    for (int32_t i = 0; i < EN_IF_T_NUM; ++i) {
        if (text == kTypeNames[i]) {
            *type = i;
            return true;
        }
    }
    // A number names any type, also one the daemon does not know.
    uint32_t v = 0;
    if (!parseNumber(text, 255, &v))
        return false;
    *type = static_cast<int32_t>(v);
    return true;
}

// A range test that leans on the enum order: SDI, VGA and unknown numeric types fall outside it. A
// type inserted between DVI and DP14 would count as capable.
bool isHdcpCapable(int32_t type) { return type >= EN_IF_T_DVI && type <= EN_IF_T_DP14; }

// The signal an input line has before its keys are applied: a line with only an id and a type
// describes a working 1080-line, 60 Hz source.
BoardObject defaultInput(obj_id_t id, int32_t type)
{
    BoardObject o;
    o.id = id;
    o.type = type;
    o.signal.sta = 1;
    o.signal.h_active = 1920;
    o.signal.v_active = 1080;
    o.signal.field_time = 16666; // microseconds: 60 Hz
    o.signal.hdcp = isHdcpCapable(type) ? 1 : 0;
    o.signal.dc = 8;
    o.signal.gamut = 2; // BT.709
    return o;
}

// One settable key of an input line. The setter does not check its argument; parseInput tests it
// against max first, so max must not exceed what the target field holds.
struct InputKey {
    const char* name;
    uint32_t max;
    void (*set)(BoardObject&, uint32_t);
};

const InputKey kInputKeys[] = {
    {"sta", 0xFF, [](BoardObject& o, uint32_t v) { o.signal.sta = static_cast<uint8_t>(v); }},
    {"inte", 0xFF, [](BoardObject& o, uint32_t v) { o.signal.inte = static_cast<uint8_t>(v); }},
    {"h_active", 0xFFFF, [](BoardObject& o, uint32_t v) { o.signal.h_active = static_cast<uint16_t>(v); }},
    {"v_active", 0xFFFF, [](BoardObject& o, uint32_t v) { o.signal.v_active = static_cast<uint16_t>(v); }},
    {"field_time", 0xFFFF, [](BoardObject& o, uint32_t v) { o.signal.field_time = static_cast<uint16_t>(v); }},
    {"hdcp", 1, [](BoardObject& o, uint32_t v) { o.signal.hdcp = static_cast<uint8_t>(v); }},
    {"dc", 0xFF, [](BoardObject& o, uint32_t v) { o.signal.dc = static_cast<uint8_t>(v); }},
    {"dr", 0xFF, [](BoardObject& o, uint32_t v) { o.signal.dr = static_cast<uint8_t>(v); }},
    {"cs", 0xFF, [](BoardObject& o, uint32_t v) { o.signal.cs = static_cast<uint8_t>(v); }},
    {"hdr", 0xFF, [](BoardObject& o, uint32_t v) { o.signal.hdr = static_cast<uint8_t>(v); }},
    {"gamut", 0xFF, [](BoardObject& o, uint32_t v) { o.signal.gamut = static_cast<uint8_t>(v); }},
    {"late", kMaxLate, [](BoardObject& o, uint32_t v) { o.late = v; }},
};

// Same scheme for the numeric keys of the mcu line; version is text and is handled in parseMain
// itself.
struct MainKey {
    const char* name;
    uint32_t max;
    void (*set)(MainBoard&, uint32_t);
};

// The self test takes the low 14 bits of temperature and voltage.
const MainKey kMainKeys[] = {
    {"temp", 0x3FFF, [](MainBoard& m, uint32_t v) { m.temperatureTenths = static_cast<uint16_t>(v); }},
    {"vol", 0x3FFF, [](MainBoard& m, uint32_t v) { m.supplyMillivolts = static_cast<uint16_t>(v); }},
    {"hw_adc", 0xFFFF, [](MainBoard& m, uint32_t v) { m.hardwareReading = static_cast<uint16_t>(v); }},
};

// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". An empty key is refused here;
// an empty value passes and is left to the value check to refuse.
bool splitKeyValue(const std::string& word, std::string* key, std::string* value)
{
    const size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    *key = word.substr(0, eq);
    *value = word.substr(eq + 1);
    return true;
}

bool validVersion(const std::string& v)
{
    if (v.empty() || v.size() > kMaxVersionChars)
        return false;
    for (char c : v) {
        // Admits ASCII 0x21 to 0x7E. Bytes above 0x7F are refused whether char is signed
        // (negative, so below the blank) or unsigned (above 0x7E).
        if (c <= 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// Each parser returns "" when the line is good, else why not.
std::string parseInput(const std::vector<std::string>& words, BoardObject* out)
{
    if (words.size() < 3)
        return "an input needs an id and a type";
    uint32_t id = 0;
    if (!parseNumber(words[1], 0xFFFF, &id))
        return "bad object id '" + words[1] + "'";
    int32_t type = 0;
    if (!parseType(words[2], &type))
        return "unknown interface type '" + words[2] + "'";
    // The type has to be known before the defaults are made, because the hdcp default depends on
    // it; the keys that follow may override it.
    BoardObject o = defaultInput(static_cast<obj_id_t>(id), type);
    for (size_t i = 3; i < words.size(); ++i) {
        std::string key;
        std::string value;
        if (!splitKeyValue(words[i], &key, &value))
            return "expected key=value, found '" + words[i] + "'";
        const InputKey* found = nullptr;
        for (const InputKey& k : kInputKeys) {
            if (key == k.name)
                found = &k;
        }
        if (found == nullptr)
            return "unknown key '" + key + "'";
        uint32_t v = 0;
        if (!parseNumber(value, found->max, &v))
            return "bad value for " + key + " (0 to " + std::to_string(found->max) + ")";
        // Keys are applied in order, so when one is repeated the last value stands.
        found->set(o, v);
    }
    *out = o;
    return "";
}

std::string parseOutput(const std::vector<std::string>& words, BoardObject* out)
{
    if (words.size() != 2)
        return "an output takes exactly an id";
    uint32_t id = 0;
    if (!parseNumber(words[1], 0xFFFF, &id))
        return "bad object id '" + words[1] + "'";
    BoardObject o;
    o.output = true;
    o.id = static_cast<obj_id_t>(id);
    *out = o;
    return "";
}

std::string parseMain(const std::vector<std::string>& words, MainBoard* main)
{
    // Starts from the values already in *main, so keys left out keep their defaults. With "mcu
    // temp=300 vol=20000" the voltage exceeds 16383, and the temperature is dropped along with it.
    MainBoard m = *main;
    for (size_t i = 1; i < words.size(); ++i) {
        std::string key;
        std::string value;
        if (!splitKeyValue(words[i], &key, &value))
            return "expected key=value, found '" + words[i] + "'";
        // Caught before the table lookup, since the table's setters take numbers only.
        if (key == "version") {
            if (!validVersion(value))
                return "a version is 1 to 24 printable characters without spaces";
            m.version = value;
            continue;
        }
        const MainKey* found = nullptr;
        for (const MainKey& k : kMainKeys) {
            if (key == k.name)
                found = &k;
        }
        if (found == nullptr)
            return "unknown key '" + key + "'";
        uint32_t v = 0;
        if (!parseNumber(value, found->max, &v))
            return "bad value for " + key + " (0 to " + std::to_string(found->max) + ")";
        found->set(m, v);
    }
    *main = m;
    return "";
}

// Without a '#', find gives npos and substr keeps the whole line. A '#' cuts even inside a word:
// "version=V1#2" becomes "version=V1". Any white space separates words, so tabs and a trailing
// carriage return do no harm.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

} // namespace

BoardConf parseConf(const std::string& text, std::vector<ConfProblem>* problems)
{
    BoardConf conf;
    conf.main.temperatureTenths = kDefaultTemperature;
    conf.main.supplyMillivolts = kDefaultSupply;
    conf.main.hardwareReading = kDefaultHardwareReading;
    conf.main.version = kDefaultVersion;
    bool mainSeen = false;

    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so reported numbers match the text,
        // starting at 1.
        ++number;
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty())
            continue;
        std::string reason;
        BoardObject o;
        const std::string& kind = words[0];
        if (kind == "input" || kind == "output") {
            reason = kind == "input" ? parseInput(words, &o) : parseOutput(words, &o);
            if (reason.empty()) {
                // Inputs and outputs share one id space, and ids are compared as numbers: "input
                // 0x0001 DVI" clashes with an earlier "output 1". The first holder keeps the id.
                for (const BoardObject& other : conf.objects) {
                    if (other.id == o.id)
                        reason = "object id " + words[1] + " is already in use";
                }
            }
            // Tested after the duplicate check, so a repeated id is reported as such even when the
            // list is full.
            if (reason.empty() && conf.objects.size() >= kMaxObjects)
                reason = "more than " + std::to_string(kMaxObjects) + " objects";
            if (reason.empty())
                conf.objects.push_back(o);
        } else if (kind == "mcu") {
            reason = mainSeen ? "a second mcu line" : parseMain(words, &conf.main);
            // Set even when the line was bad, so a later mcu line is refused as the second one and
            // the defaults stay.
            mainSeen = true;
        } else {
            reason = "unknown kind '" + kind + "' (input, output or mcu)";
        }
        // With a null problems pointer, bad lines are skipped silently.
        if (!reason.empty() && problems != nullptr)
            problems->push_back({number, reason});
    }
    return conf;
}

const std::string& defaultConfText()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. The text follows the syntax parseConf reads: id 0x0300 is port 3 on board
    // position 0. Its mcu line repeats the kDefault values above; change both together to keep
    // them equal.
    static const std::string text =
        "# Boards of the simulated device, one a line; '#' starts a comment.\n"
        "#   input  <id> <type> [key=value ...]   id: low byte board position, high byte port\n"
        "#          type: DVI DDVI HDMI14 HDMI20 DP11 DP12 DP14 SDI3G SDI6G SDI12G VGA, or a number\n"
        "#          keys (ll_get_input_status): sta inte h_active v_active field_time hdcp dc dr cs hdr gamut\n"
        "#          late=N: the first N info reads answer \"not ready\"\n"
        "#   output <id>\n"
        "#   mcu    [temp=<0.1 C>] [vol=<mV>] [hw_adc=<counts>] [version=<text>]\n"
        "input  0x0000 HDMI14 sta=1 h_active=1920 v_active=1080 field_time=16666 hdcp=1 dc=8 dr=0 cs=0 gamut=2\n"
        "input  0x0100 HDMI14 sta=1 h_active=1920 v_active=1080 field_time=16666 hdcp=1 dc=8 dr=0 cs=0 gamut=2\n"
        "input  0x0200 DVI    sta=1 h_active=1920 v_active=1080 field_time=16666 hdcp=1 dc=8 dr=0 cs=0 gamut=2\n"
        "input  0x0300 DVI    sta=1 h_active=1920 v_active=1080 field_time=16666 hdcp=1 dc=8 dr=0 cs=0 gamut=2\n"
        "input  0x0002 SDI3G  sta=1 h_active=1920 v_active=1080 field_time=16666 hdcp=0 dc=10 dr=1 cs=2 gamut=2\n"
        "output 0x0001\n"
        "mcu    temp=452 vol=5020 hw_adc=2600 version=V2.1.0-20190611\n";
    return text;
}

// The rows follow the order of the EN_IF_T_ values, like kTypeNames, and are picked by index. At
// 60 Hz the SDI3G totals give 2200 x 1125 x 60 = 148.5 MHz, which rounds to the 149 in its row.
ll_video_if_cap_t capabilityOf(int32_t type)
{
    struct Row {
        uint32_t bandwidthMHz, htotal, vtotal, width, height;
    };
    // Largest pixel clock and mode per interface: single-link rates for DVI, VGA and 3G-SDI, 3840x1080 for
    // dual-link DVI and HDMI 1.4, 3840x2160 60 Hz for the rest.
    static const Row rows[EN_IF_T_NUM] = {
        {165, 2200, 1125, 1920, 1200}, // DVI
        {330, 4400, 1125, 3840, 1080}, // DDVI
        {340, 4400, 1125, 3840, 1080}, // HDMI14
        {600, 4400, 2250, 3840, 2160}, // HDMI20
        {360, 4400, 2250, 3840, 2160}, // DP11
        {600, 4400, 2250, 3840, 2160}, // DP12
        {600, 4400, 2250, 3840, 2160}, // DP14
        {149, 2200, 1125, 1920, 1080}, // SDI3G
        {297, 4400, 2250, 3840, 2160}, // SDI6G
        {594, 4400, 2250, 3840, 2160}, // SDI12G
        {165, 2200, 1125, 1920, 1200}, // VGA
    };
    ll_video_if_cap_t cap {};
    // parseType lets through numbers up to 255, so a type such as 200 does arrive here and must
    // not index the table.
    if (type < 0 || type >= EN_IF_T_NUM)
        return cap; // flg 0: nothing known of this type
    const Row& r = rows[type];
    cap.flg = 1;
    cap.bandwidth = r.bandwidthMHz;
    cap.htotal = r.htotal;
    cap.vtotal = r.vtotal;
    cap.weidth = r.width;
    cap.height = r.height;
    return cap;
}

} // namespace zorv::board
