/*
 * Finds the input boards, builds the table of sources from them and keeps each source's signal
 * record up to date. InputBoardInit must run first: detection fills _board and total_input, and
 * source_info_init turns them into gsource entries whose group equals their index.
 * InputSourceParaInit then reads each channel's report from the FPGA, lets
 * RefreshInputSourceStatus write it to gsource and to the records in Data_Layer, and sends the
 * records out. The lookups scan gsource up to RealSourceNum. The tables are shared through the
 * singleton, and no lock is taken here.
 */
#include "inputSource.h"

#include "data_common.h"
#include "driverutil.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstdio>
#include <cstring>

namespace ZORV_VNTC {

namespace {

// FPGA input channel by board position (low byte of the id) and port (high byte): the four ports of position 0
// feed channels 1 to 4, the single ports of positions 2 and 3 channels 5 and 6.
constexpr int kChannelTableSize = 4;
constexpr int32_t g_fpga_ch_table[kChannelTableSize][kChannelTableSize] = {
    {EN_FPGA_IN_CH1, EN_FPGA_IN_CH2, EN_FPGA_IN_CH3, EN_FPGA_IN_CH4},
    {EN_FPGA_IN_CH_INVALID, EN_FPGA_IN_CH_INVALID, EN_FPGA_IN_CH_INVALID, EN_FPGA_IN_CH_INVALID},
    {EN_FPGA_IN_CH5, EN_FPGA_IN_CH_INVALID, EN_FPGA_IN_CH_INVALID, EN_FPGA_IN_CH_INVALID},
    {EN_FPGA_IN_CH6, EN_FPGA_IN_CH_INVALID, EN_FPGA_IN_CH_INVALID, EN_FPGA_IN_CH_INVALID},
};

// The board rows the object starts with; detection overwrites id, valid, type and cap of the boards it finds.
struct DefaultBoard {
    uint8_t valid;
    obj_id_t id;
    en_if_type type;
    int32_t src_code;
    int32_t group_no;
    int32_t fpga_group;
};
// These rows do not count as sources by themselves: source_info_init reads only the first
// total_input rows, and detection sets that number.
constexpr DefaultBoard kDefaultBoards[] = {
    {1, 0x0000, EN_IF_T_HDMI14, 0x60, 0, EN_FPGA_IN_CH1},
    {1, 0x0100, EN_IF_T_HDMI14, 0x61, 1, EN_FPGA_IN_CH2},
    {1, 0x0200, EN_IF_T_DVI, 0x68, 2, EN_FPGA_IN_CH3},
    {1, 0x0300, EN_IF_T_DVI, 0x69, 3, EN_FPGA_IN_CH4},
    {1, 0x0002, EN_IF_T_SDI3G, 0x30, 4, EN_FPGA_IN_CH5},
};
constexpr int kDefaultBoardCount = sizeof kDefaultBoards / sizeof kDefaultBoards[0];

// A side of at most this many pixels is taken for no picture.
constexpr uint16_t kSignalMinSide = 64;

// Each channel has its own register block, one stride apart: channel index 2 is read at 0x10000 +
// 2 * 0x1000 = 0x12000.
constexpr uint32_t kFpgaInputBlock = 0x10000;
constexpr uint32_t kFpgaInputBlockStride = 0x1000;

// Caps the count at the table size, so that the scans below cannot run past gsource.
int sourceCount(uint8_t realSourceNum) { return realSourceNum < kSourceTableSize ? realSourceNum : kSourceTableSize; }

// The 14-byte report of one FPGA input channel; all zero when it cannot be read.
fpag_in_res_reg_t readChannelReport(int32_t ch)
{
    // Starts as zeros, so a channel out of range yields an empty report, which
    // RefreshInputSourceStatus turns into "no signal".
    uint8_t bytes[sizeof(fpag_in_res_reg_t)] = {};
    if (ch >= 0 && ch < EN_FPGA_IN_ALL_NUM)
        DriverUtil::getInstance()->FPGA_ReadBlock(kFpgaVideo,
                                                  kFpgaInputBlock + static_cast<uint32_t>(ch) * kFpgaInputBlockStride,
                                                  sizeof bytes, bytes);
    else
        VNTC_LOG(kTraceError, "no FPGA input channel for this source, ch = " << ch);
    fpag_in_res_reg_t report;
    // The raw bytes are copied straight over the struct, so its layout must match the order and
    // width of the FPGA registers.
    std::memcpy(&report, bytes, sizeof report);
    return report;
}

void traceReport(const fpag_in_res_reg_t& r)
{
    VNTC_LOG(kTraceInfo, "seq_num = " << r.seq_num);
    VNTC_LOG(kTraceInfo, "interlace_mode = " << r.interlace_mode);
    VNTC_LOG(kTraceInfo, "timing_state = " << r.timing_state);
    VNTC_LOG(kTraceInfo, "active_width = " << r.active_width);
    VNTC_LOG(kTraceInfo, "active_height = " << r.active_height);
    VNTC_LOG(kTraceInfo, "frame_rate = " << r.frame_rate);
}

// i indexes the stored records unchecked; the callers keep it below the number of groups or
// sources.
void traceStoredRecord(int i)
{
    const ISfromFPGA_T& s = Data_Layer::getInstance()->InputSolutionSaveAllTimes[i];
    VNTC_LOG(kTraceInfo, "InputSolutionSaveAllTimes[" << i << "].InSourceCode = " << s.InSourceCode);
    VNTC_LOG(kTraceInfo, "InputSolutionSaveAllTimes[" << i << "].InSourceWidth = " << s.InSourceWidth);
    VNTC_LOG(kTraceInfo, "InputSolutionSaveAllTimes[" << i << "].InSourceHeight = " << s.InSourceHeight);
    VNTC_LOG(kTraceInfo, "InputSolutionSaveAllTimes[" << i << "].InSourceFramerate = " << s.InSourceFramerate);
    VNTC_LOG(kTraceInfo, "InputSolutionSaveAllTimes[" << i << "].GroupNo = " << s.GroupNo);
    VNTC_LOG(kTraceInfo, "InputSolutionSaveAllTimes[" << i << "].ColorSpace = " << s.ColorSpace);
}

} // namespace

// Splits the id into board position and port and looks the pair up. 0x0200 is position 0, port 2,
// hence channel 3; 0x0002 is position 2, port 0, hence channel 5. A position or port of 4 or more
// gives EN_FPGA_IN_CH_INVALID, which readChannelReport has to cope with.
int32_t FpgaChannelOfId(obj_id_t id)
{
    const unsigned position = id & 0xFFu;
    const unsigned port = id >> 8;
    if (position >= kChannelTableSize || port >= kChannelTableSize)
        return EN_FPGA_IN_CH_INVALID;
    return g_fpga_ch_table[position][port];
}

VNTC_SINGLETON(InputSource)

InputSource::InputSource()
{
    // Gives every default row defined contents before detection runs; src_code, group_no and
    // fpga_group are not touched by detection afterwards.
    for (int i = 0; i < kDefaultBoardCount; ++i) {
        _board[i].valid = kDefaultBoards[i].valid;
        _board[i].id = kDefaultBoards[i].id;
        _board[i].type = kDefaultBoards[i].type;
        _board[i].src_code = kDefaultBoards[i].src_code;
        _board[i].group_no = kDefaultBoards[i].group_no;
        _board[i].fpga_group = kDefaultBoards[i].fpga_group;
    }
    loadTimingTables();
}

// The order matters: the source table is cleared, detection fills the board rows, and only then
// can source_info_init build sources from them. If no board is found, the table holds just the two
// optical inputs and the mosaic.
void InputSource::InputBoardInit()
{
    gsource_init_default();
    input_board_detect_default();
    input_board_detect();
    VNTC_LOG(kTraceInfo, "InputBoardInit : RK7P  .");
    source_info_init();
}

void InputSource::gsource_init_default()
{
    // Gives each entry its own index as group and no source code. The other fields, such as the
    // capacity, keep their values.
    for (int i = 0; i < kSourceTableSize; ++i) {
        gsource[i].group = i;
        gsource[i].src_code = EN_SC_UNDEFINE;
        gsource[i].id = 0;
    }
}

void InputSource::input_board_detect_default()
{
    VNTC_LOG(kTraceInfo, "input_board_detect RK7P start.  total_input = " << total_input);
    // Stands as the output id unless input_board_detect finds an output board. The loop below only
    // traces the default rows and changes nothing.
    _output.id = 1;
    for (int i = 0; i < kDefaultBoardCount; ++i) {
        VNTC_LOG(kTraceInfo, "init input_board_detect_default, i=" << i << " Input id = " << _board[i].id);
        VNTC_LOG(kTraceInfo, "input_board_detect_default Input type = " << static_cast<int>(_board[i].type));
        VNTC_LOG(kTraceInfo, "input_board_detect_default Input valid = " << _board[i].valid);
        VNTC_LOG(kTraceInfo, "----------------------------------------");
    }
    VNTC_LOG(kTraceInfo, "input_board_detect_default Output id = " << _output.id);
    VNTC_LOG(kTraceInfo, "input_board_detect_default RK7P end. ");
}

// Works in two passes: the first collects the ids of all input boards, the second asks each board
// for its type and capacity. The output board is looked up last.
void InputSource::input_board_detect()
{
    total_input = 0;
    VNTC_LOG(kTraceInfo, "input_board_detect RK7P start. ");
    ll_initial();
    VNTC_LOG(kTraceInfo, "input_board_detect RK7P 000 ll_initial end. ");

    // Handle 0 both starts the search and marks its end. Boards that the filter turns down leave
    // no gap, because total_input moves on only for accepted ones.
    for (ll_handle_t handle = ll_find_input_next(0); handle != 0; handle = ll_find_input_next(handle)) {
        uint16_t id = 0;
        if (ll_find_input_filter_all(handle, &id) == 0)
            continue;
        _board[total_input].id = id;
        VNTC_LOG(kTraceInfo, "input_board_detect total_input= " << total_input);
        VNTC_LOG(kTraceInfo, "_board[total_input].id = " << id);
        // Checked right after counting, so the search ends once kInputBoardMax rows are filled and
        // the next write cannot land behind them.
        if (++total_input >= kInputBoardMax)
            break;
    }
    VNTC_LOG(kTraceInfo, "input_board_detect Input Total = " << total_input);

    for (int i = 0; i < total_input; ++i) {
        input_board_t& board = _board[i];
        // A board still starting up answers "not ready": it gets three more chances.
        board.valid = 0;
        // The tries follow each other without a pause. If all fail, valid stays 0 and
        // source_info_init gives the board no group.
        for (int attempt = 0; attempt < kBoardInfoTries; ++attempt) {
            if (ll_get_input_info(board.id, &board.type, &board.cap) == 0) {
                board.valid = 1;
                break;
            }
        }
        VNTC_LOG(kTraceInfo, "input_board_detect, i=" << i << " Input id = " << board.id);
        VNTC_LOG(kTraceInfo, "input_board_detect Input type = " << static_cast<int>(board.type));
        VNTC_LOG(kTraceInfo, "input_board_detect Input valid = " << board.valid);
    }

    for (ll_handle_t handle = ll_find_output_next(0); handle != 0; handle = ll_find_output_next(handle)) {
        uint16_t id = 0;
        if (ll_find_output_filter_all(handle, &id) == 0)
            continue;
        _output.id = id;
        VNTC_LOG(kTraceInfo, "input_board_detect Output id = " << id);
        // The first output board that passes the filter wins; later ones are not looked at.
        break;
    }
    VNTC_LOG(kTraceInfo, "input_board_detect RK7P end. ");
}

void InputSource::traceSource(const source_t& s)
{
    VNTC_LOG(kTraceInfo, "Source group = " << s.group);
    VNTC_LOG(kTraceInfo, "Source src_code = " << s.src_code);
    VNTC_LOG(kTraceInfo, "Source input_ch = " << s.input_ch);
    VNTC_LOG(kTraceInfo, "Source id = " << s.id);
    VNTC_LOG(kTraceInfo, "src_group id = " << s.group);
}

// Fills the next free entry and its name record, then moves RealSourceNum on. The index serves as
// group and as card number too, which is why other methods can use an index as a group. There is
// no check for a full table: the caller must make sure that an entry is free.
void InputSource::appendSource(int32_t code, int32_t ch, int32_t cap, obj_id_t id, const char* name, uint8_t lenName)
{
    source_t& e = gsource[RealSourceNum];
    const int g = RealSourceNum;
    // Taken as linked until the first RefreshInputSourceStatus sets the state from a real report.
    e.signal_state = EN_SSS_SIGNAL_LINK;
    e.group = g;
    e.src_code = code;
    e.src_cap = cap;
    e.input_ch = ch;
    e.id = id;
    inputsource_name_t& n = m_inputSoruceName[g];
    n.cardNO = g;
    n.sourceCode = code;
    // Without a name the record keeps its earlier text and length.
    if (name != nullptr) {
        std::snprintf(n.name, sizeof n.name, "%s", name);
        n.lenName = lenName;
    }
    traceSource(e);
    ++RealSourceNum;
}

// Rebuilds the table from the start: valid boards first in order of detection, then the two
// optical inputs and the mosaic. The same boards in the same order therefore get the same groups.
void InputSource::source_info_init()
{
    // Counts the sources made so far for each board type, which gives several boards of one type
    // consecutive codes and names.
    int input_type_cnt[EN_IF_T_NUM] = {};
    RealSourceNum = 0;
    VNTC_LOG(kTraceInfo, "source_info_init total_input = " << total_input);

    const int boards = total_input < kInputBoardMax ? total_input : kInputBoardMax;
    for (int i = 0; i < boards; ++i) {
        const input_board_t& board = _board[i];
        source_t& e = gsource[RealSourceNum];
        if (!board.valid) {
            // The entry stays free for the next board: an invalid board takes no group.
            if (RealSourceNum < kSourceTableSize) {
                // These values are provisional. RealSourceNum does not move, so the next
                // appendSource overwrites them, at the latest the one for the first optical input.
                e.signal_state = EN_SSS_SIGNAL_LINK;
                e.id = board.id;
                e.input_ch = FpgaChannelOfId(board.id);
                e.group = EN_INPUT_INVALID;
                e.src_code = EN_SC_UNDEFINE;
            }
            VNTC_LOG(kTraceInfo, "=========== _board[i].type == EN_SC_UNDEFINE =" << i);
            continue;
        }
        // The optical inputs and the mosaic always take the last three entries.
        if (RealSourceNum >= kBoardSourceMax) {
            VNTC_LOG(kTraceError, "source table full, input board left out, i=" << i << " id = " << board.id);
            continue;
        }

        const int type = static_cast<int>(board.type);
        // Zero-based position among boards of the same type: the second HDMI 1.4 board has n = 1,
        // code EN_SC_HDMI1_4_2 + 1 and the name HDMI1.4-2.
        const int n = type >= 0 && type < EN_IF_T_NUM ? input_type_cnt[type] : 0;
        char name[sizeof(inputsource_name_t::name)] = {};
        const char* nameText = nullptr;
        uint8_t lenName = 0;
        int32_t code = EN_SC_UNDEFINE;
        int32_t cap = e.src_cap; // an unhandled type keeps the capacity the entry had
        switch (type) {
        case EN_IF_T_DVI:
            VNTC_LOG(kTraceInfo, "_board[i].type == EN_IF_T_DVI");
            VNTC_LOG(kTraceInfo, "_board[i].type = " << type << " input_type_cnt[_board[i].type]+1= " << n + 1);
            code = EN_SC_HDMI1_4_DVI_2 + n;
            std::snprintf(name, sizeof name, "DVI-%d", n + 1);
            nameText = name;
            // Length of the name with a one-digit number, as in DVI-1.
            lenName = 5;
            cap = EN_CAP_4K1K;
            VNTC_LOG(kTraceInfo, "p_source->src_code ->" << code);
            break;
        case EN_IF_T_HDMI14:
            VNTC_LOG(kTraceInfo, "_board[i].type == EN_IF_T_HDMI14");
            code = EN_SC_HDMI1_4_2 + n;
            std::snprintf(name, sizeof name, "HDMI1.4-%d", n + 1);
            nameText = name;
            lenName = 9;
            cap = EN_CAP_4K1K;
            break;
        case EN_IF_T_SDI3G:
        case EN_IF_T_VGA:
            VNTC_LOG(kTraceInfo, "_board[i].type == EN_IF_T_SDI3G");
            code = EN_SC_SDI_1 + n;
            nameText = "SDI";
            lenName = 3;
            cap = EN_CAP_2K1K;
            break;
        // An unknown type still takes a group, but with the code EN_SC_UNDEFINE and no name, so
        // InputSourceParaInit reads its channel without sending a notification.
        default:
            VNTC_LOG(kTraceInfo, "_board[i].type == " << type);
            break;
        }
        appendSource(code, FpgaChannelOfId(board.id), cap, board.id, nameText, lenName);
        // Counted only after the append, so that n above stays zero-based.
        if (type >= 0 && type < EN_IF_T_NUM)
            ++input_type_cnt[type];
    }

    appendSource(EN_SC_OPT_2, EN_FPGA_IN_OPT1, EN_CAP_4K1K, 0, "OPT1-1", 4);
    appendSource(EN_SC_OPT_3, EN_FPGA_IN_OPT2, EN_CAP_2K1K, 0, "OPT1-2", 4);
    // Must be read before the append, while RealSourceNum is still the index the mosaic is about
    // to get. With five board sources, the optical inputs take 5 and 6 and the mosaic takes 7.
    InputMosaicGroup = static_cast<en_input_group_t>(RealSourceNum);
    appendSource(EN_SC_MOSAIC_1, EN_FPGA_IN_MOSAIC, EN_CAP_4K1K, 0, "MOSAIC", 6);
}

// Returns a pointer into gsource, not a copy: writes through it change the table, and a later
// source_info_init may refill the entry. Null means that no source has this group.
source_t* InputSource::GetSourceByGroup(en_input_group_t group)
{
    VNTC_LOG(kTraceInfo, "GetSourceByGroup 000, group=" << static_cast<int>(group)
                                                        << " RealSourceNum=" << RealSourceNum);
    for (int i = 0; i < sourceCount(RealSourceNum); ++i) {
        VNTC_LOG(kTraceInfo, "GetSourceByGroup 000, gsource[i].group =" << gsource[i].group);
        if (gsource[i].group == group)
            return &gsource[i];
    }
    VNTC_LOG(kTraceInfo, "GetSourceByGroup 000, return NULL");
    return nullptr;
}

// Returns the first match if several entries share a code, as entries with EN_SC_UNDEFINE can.
source_t* InputSource::GetSourceBySrcCode(en_source_code_t code)
{
    VNTC_LOG(kTraceInfo, "GetSourceBySrcCode 111, src_code=" << static_cast<int>(code) << " RealSourceNum="
                                                             << RealSourceNum);
    for (int i = 0; i < sourceCount(RealSourceNum); ++i) {
        VNTC_LOG(kTraceInfo, "GetSourceBySrcCode 111, gsource[i].src_code =" << gsource[i].src_code);
        if (gsource[i].src_code == code)
            return &gsource[i];
    }
    VNTC_LOG(kTraceInfo, "GetSourceBySrcCode 111, return NULL");
    return nullptr;
}

en_input_group_t InputSource::GetGroupBySrcCode(en_source_code_t code)
{
    VNTC_LOG(kTraceInfo, "GetGroupBySrcCode 222, src_code=" << static_cast<int>(code) << " RealSourceNum="
                                                            << RealSourceNum);
    for (int i = 0; i < sourceCount(RealSourceNum); ++i) {
        VNTC_LOG(kTraceInfo, "GetGroupBySrcCode 222, gsource[i].src_code =" << gsource[i].src_code);
        if (gsource[i].src_code == code)
            return static_cast<en_input_group_t>(gsource[i].group);
    }
    VNTC_LOG(kTraceInfo, "GetGroupBySrcCode 222, return EN_INPUT_INVALID");
    return EN_INPUT_INVALID;
}

// 255 means not found; check for it before using the result as an index.
uint8_t InputSource::GetIndexBySrcCode(en_source_code_t code)
{
    VNTC_LOG(kTraceInfo, "GetIndexBySrcCode 333, src_code=" << static_cast<int>(code) << " RealSourceNum="
                                                            << RealSourceNum);
    for (int i = 0; i < sourceCount(RealSourceNum); ++i) {
        VNTC_LOG(kTraceInfo, "GetIndexBySrcCode 333, gsource[i].src_code =" << gsource[i].src_code);
        if (gsource[i].src_code == code)
            return static_cast<uint8_t>(i);
    }
    VNTC_LOG(kTraceInfo, "GetIndexBySrcCode 333, return 255");
    return 255;
}

uint8_t InputSource::GetIndexByGroup(en_input_group_t group)
{
    VNTC_LOG(kTraceInfo, "GetIndexByGroup 444, group=" << static_cast<int>(group)
                                                       << " RealSourceNum=" << RealSourceNum);
    for (int i = 0; i < sourceCount(RealSourceNum); ++i) {
        VNTC_LOG(kTraceInfo, "GetIndexByGroup 444, gsource[i].group =" << gsource[i].group);
        if (gsource[i].group == group)
            return static_cast<uint8_t>(i);
    }
    VNTC_LOG(kTraceInfo, "GetIndexByGroup 444, return 255");
    return 255;
}

// Takes one channel report into both places that hold signal state: the stored record of the group
// and the gsource entry. Returns 1 for a stable signal, 2 for any other, and -1 when nothing was
// taken over.
int InputSource::RefreshInputSourceStatus(uint8_t group, fpag_in_res_reg_t in_res_reg)
{
    ISfromFPGA_T* stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes;
    source_t* p_src = GetSourceByGroup(static_cast<en_input_group_t>(group));
    // group also indexes the stored records, so it is checked against EN_INPUT_GROUP_NUM before
    // any write to them.
    if (p_src == nullptr || group >= EN_INPUT_GROUP_NUM) {
        VNTC_LOG(kTraceError,
                 "=============Error! RefreshInputSourceStatus GetSourceByGroup is NULL!!!! ===================");
        if (group < EN_INPUT_GROUP_NUM) {
            // A group without a source gets its record marked undefined; the other fields of the
            // record keep their old contents.
            stored[group].GroupNo = group;
            stored[group].InSourceCode = static_cast<uint8_t>(EN_SC_UNDEFINE);
        }
        return -1;
    }
    // Leaves both the stored record and the source entry untouched.
    if (p_src->signal_state == EN_SSS_INVALID)
        return -1;

    ISfromFPGA_T rec;
    std::memset(&rec, 0, sizeof rec);
    const uint32_t code = static_cast<uint32_t>(p_src->src_code);
    rec.GroupNo = static_cast<uint8_t>(p_src->group);
    rec.InSourceCode = static_cast<uint8_t>(code);
    rec.InSourceTimeState = in_res_reg.timing_state;
    rec.InSourceFramerate = in_res_reg.frame_rate;
    rec.InSourceHeight = in_res_reg.active_height;
    rec.InSourceWidth = in_res_reg.active_width;
    rec.InSourceInterlanced = in_res_reg.interlace_mode;
    // The report carries no colour space. The old value is brought over, because the whole record
    // is replaced below.
    rec.ColorSpace = stored[group].ColorSpace;

    const bool stable = in_res_reg.timing_state == kTimingStable;
    // Without a stable signal an input is carried as 1920x1080 at its last frame period.
    if (!stable && !IsMosaicCode(code)) {
        // The mosaic is exempt from this substitution and keeps the size in its report.
        rec.InSourceWidth = 1920;
        rec.InSourceHeight = 1080;
        rec.InSourceFramerate = stored[group].InSourceFramerate;
    }
    // The FPGA counts lines per field; SDI reports its frame height already.
    if (SourceCodeType(code) != EN_SRC_TYPE_SDI3G && rec.InSourceInterlanced != 0)
        rec.InSourceHeight = static_cast<uint16_t>(rec.InSourceHeight * 2);

    stored[group] = rec;

    p_src->res.is_stable = in_res_reg.timing_state;
    p_src->res.h_active = rec.InSourceWidth;
    p_src->res.v_active = rec.InSourceHeight;
    p_src->res.v_period_us = rec.InSourceFramerate;
    // The size tested is the one in the record, so an unstable input passes with the substituted
    // 1920x1080 and depends on timing_state alone. The test is strict: a side of exactly 64 pixels
    // still means no signal.
    p_src->signal_state = in_res_reg.timing_state != 0 && rec.InSourceHeight > kSignalMinSide
                                  && rec.InSourceWidth > kSignalMinSide
                              ? EN_SSS_SIGNAL_LINK
                              : EN_SSS_NOSIGNAL;

    const int result = stable ? 1 : 2;
    VNTC_LOG(kTraceInfo, "group = " << p_src->group);
    VNTC_LOG(kTraceInfo, "src_code = " << p_src->src_code);
    VNTC_LOG(kTraceInfo, "src_cap = " << p_src->src_cap);
    VNTC_LOG(kTraceInfo, "input_ch = " << p_src->input_ch);
    VNTC_LOG(kTraceInfo, "id = " << p_src->id);
    VNTC_LOG(kTraceInfo, "is_stable = " << p_src->res.is_stable);
    VNTC_LOG(kTraceInfo, "h_active = " << p_src->res.h_active);
    VNTC_LOG(kTraceInfo, "v_active = " << p_src->res.v_active);
    VNTC_LOG(kTraceInfo, "v_period_us = " << p_src->res.v_period_us);
    VNTC_LOG(kTraceInfo, "is_need_process = " << result);
    return result;
}

// The genlock reference is reported as one more group behind the real sources, with code 0xFE.
static void reportGenlockReference(bool traced)
{
    InputSource* in = InputSource::getInstance();
    Data_Global* global = Data_Global::getInstance();
    const fpag_in_res_reg_t report = readChannelReport(EN_FPGA_IN_GENLOCK);
    // Updated on every call, so InputSourceParaInit has the fresh state in place before it runs
    // GenlockChangeHandler.
    global->genlock_state = report.timing_state;
    ISfromFPGA_T rec;
    std::memset(&rec, 0, sizeof rec);
    rec.InSourceCode = kGenlockRecordCode;
    rec.InSourceTimeState = report.timing_state;
    rec.InSourceFramerate = report.frame_rate;
    // One past the last source index: with eight sources, 0 to 7, the reference goes out as group
    // 8. Its record is only sent and never written to the stored records.
    rec.GroupNo = in->RealSourceNum;
    if (traced)
        VNTC_LOG(kTraceInfo, "InputSourceParaInit : RK7P ,enter SendInputSourceNotify. InputMosaicGroup="
                                 << static_cast<int>(in->InputMosaicGroup));
    Tprocess_ctl::SendInputSourceNotify(static_cast<en_input_group_t>(in->RealSourceNum), rec);
    if (traced)
        VNTC_LOG(kTraceInfo, "===============Genlock Changed!==================");
}

// Runs a full pass: each source is read, stored and sent, the unused groups are marked undefined,
// and the genlock reference follows. The records are handed to StoreInputRecords only once all of
// them are up to date.
void InputSource::InputSourceParaInit()
{
    ISfromFPGA_T* stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes;
    const int count = sourceCount(RealSourceNum);
    VNTC_LOG(kTraceInfo, "InputSourceParaInit:   RK7P ,start RefreshInputSourceStatus . RealSourceNum=" << count);

    for (int i = 0; i < count; ++i) {
        const source_t& src = gsource[i];
        fpag_in_res_reg_t report;
        std::memset(&report, 0, sizeof report);
        if (IsMosaicCode(static_cast<uint32_t>(src.src_code))) {
            // The mosaic channel has no report of its own; it starts from nothing once.
            if (!m_mosaicRefreshed) {
                m_mosaicRefreshed = true;
                RefreshInputSourceStatus(static_cast<uint8_t>(i), report);
            }
        } else {
            VNTC_LOG(kTraceInfo, "Read InputPara From Fpga, p_src_code != EN_SC_MOSAIC_1, i= "
                                     << i << " src_code =" << src.src_code << " mosaic_code=" << EN_SC_MOSAIC_1);
            report = readChannelReport(src.input_ch);
            // Passes the index as group, which holds because appendSource makes the two equal.
            RefreshInputSourceStatus(static_cast<uint8_t>(i), report);
        }
        traceReport(report);
        traceStoredRecord(i);
        // Comes after the refresh, which rewrites the whole record, and before the notification,
        // so that the new colour space is sent along. The trace above still shows the previous
        // one.
        if (i < 4)
            stored[i].ColorSpace = ReadCscFromMcu(static_cast<uint8_t>(i));
        // Sources without a code are refreshed and traced but not announced.
        if (src.src_code != EN_SC_UNDEFINE) {
            VNTC_LOG(kTraceInfo, "InputSourceParaInit : RK7P ,enter SendInputSourceNotify,qipc_fpx_alive = "
                                     << Data_Global::getInstance()->qipc_fpx_alive);
            Tprocess_ctl::SendInputSourceNotify(static_cast<en_input_group_t>(i), stored[i]);
        }
    }

    // No source has these groups, so each call takes the error path, marks the record undefined
    // and returns -1. The error line this logs for every unused group is expected.
    for (int group = count; group < EN_INPUT_GROUP_NUM; ++group) {
        fpag_in_res_reg_t report;
        std::memset(&report, 0, sizeof report);
        RefreshInputSourceStatus(static_cast<uint8_t>(group), report);
        traceReport(report);
        traceStoredRecord(group);
    }

    // Order matters here: this call refreshes genlock_state, which should be current by the time
    // GenlockChangeHandler runs.
    reportGenlockReference(true);
    Data_Layer::getInstance()->StoreInputRecords();
    Data_Global::getInstance()->GenlockChangeHandler();
}

// Sends the stored records again without reading the input channels; only the genlock reference is
// read afresh. Nothing is refreshed or saved, so the records are as current as the last
// InputSourceParaInit.
void InputSource::GenlockParaSendToFpx()
{
    ISfromFPGA_T* stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes;
    for (int i = 0; i < sourceCount(RealSourceNum); ++i) {
        // Same rule as in InputSourceParaInit: a source without a code is not announced.
        if (gsource[i].src_code == EN_SC_UNDEFINE)
            continue;
        VNTC_LOG(kTraceInfo, "InputSourceParaInit : SendInputSourceNotify,qipc_fpx_alive = "
                                 << Data_Global::getInstance()->qipc_fpx_alive << " Group:" << i);
        Tprocess_ctl::SendInputSourceNotify(static_cast<en_input_group_t>(i), stored[i]);
    }
    reportGenlockReference(false);
}

} // namespace ZORV_VNTC
