#pragma once
// The daemon's trace: one process-wide object writing daily log files under "/log/gridd", with a level limit set
// by the command line. Log statements go through VNTC_LOG, which builds the text only when its level is written.

#include "TimerWrapper.h"

#include <atomic>
#include <cstddef>
#include <string>

namespace ZORV_VNTC {

// Level limit: 4 writes nothing, 2 writes levels 0 to 2, any other value writes every level.
extern std::atomic<int> g_logLevel;

// Level names, indexed by level.
extern const char* const g_logLevelEntry[4];

// The level limit that the daemon's option gives: "-debug" 3, "-disable" and anything else 4.
int ParseTraceOption(int argc, const char* const* argv);

class CTraceFile;

class CTrace {
public:
    enum Ordix { hex = 0, decimal = 1 };

    // Builds one log text in a caller's buffer; appends stop 64 bytes short of the buffer's end.
    class CLogRecorder {
    public:
        CLogRecorder(char* buffer, unsigned long size);
        virtual ~CLogRecorder() = default;

        void reset();
        operator char*() { return m_lpszBuf; }
        const char* c_str() const { return m_lpszBuf; }
        unsigned long length() const { return m_dwPos; }
        void set_hex_flag(bool hexFlag) { m_bHex = hexFlag ? 1 : 0; }
        bool get_hex_flag() const { return m_bHex != 0; }

        CLogRecorder& operator<<(char v) { return *this << static_cast<int>(v); }
        CLogRecorder& operator<<(signed char v) { return *this << static_cast<int>(v); }
        CLogRecorder& operator<<(unsigned char v) { return *this << static_cast<int>(v); }
        CLogRecorder& operator<<(short v) { return *this << static_cast<int>(v); }
        CLogRecorder& operator<<(unsigned short v) { return *this << static_cast<int>(v); }
        CLogRecorder& operator<<(bool v) { return *this << static_cast<int>(v); }
        CLogRecorder& operator<<(int v);
        CLogRecorder& operator<<(unsigned int v);
        CLogRecorder& operator<<(long v);
        CLogRecorder& operator<<(unsigned long v);
        CLogRecorder& operator<<(long long v);
        CLogRecorder& operator<<(unsigned long long v);
        CLogRecorder& operator<<(double v);
        CLogRecorder& operator<<(float v) { return *this << static_cast<double>(v); }
        CLogRecorder& operator<<(const char* text);
        CLogRecorder& operator<<(const std::string& text) { return *this << text.c_str(); }
        CLogRecorder& operator<<(const void* pointer);
        CLogRecorder& operator<<(Ordix ordix);

    private:
        void append(const char* format, ...) __attribute__((format(printf, 2, 3)));

        char* m_lpszBuf;
        unsigned long m_dwSize;
        unsigned long m_dwPos;
        unsigned char m_bHex;
    };

    virtual ~CTrace();

    // The trace object; the first call creates the directory and opens the first file of the day.
    static CTrace* instance();

    // True when a line of this level would be written under the current limit.
    static bool is_written(unsigned long level);

    void trace_string(unsigned long level, const char* text);

    // Opens the next file, closing `handle` when given.
    void load(void* handle);
    void read_config();
    void refresh_trace_config();
    std::string get_trace_dir() const;
    std::string get_process_name() const;

    // Name of the file lines currently go to ("" when none is open).
    std::string current_file_name() const;

    // Closes the current file and starts again as at process start (tests, which change $ZORV_ROOT).
    void reset_for_test();

private:
    CTrace();
    void loadLocked(void* handle);

    std::string m_lpszModule;
    [[maybe_unused]] unsigned int m_uiTraceLeve = 0; // not used
    const char* m_lpszPrivateInfo = nullptr;
    unsigned char m_bShared = 0;
    CTraceFile* m_hTrace = nullptr;
    int m_iCurrCount = 0;
    int m_iCurrInfoDay = 0;
    int m_iCurrInfoMonth = 0;
    int m_processid = 0;
};

// Thin wrappers over the file manager.
void* _Open_Trace_Dev(const char* name, long max_size, bool shared, int flush_lines);
int _Write_Trace_Dev(void* handle, const char* module, const char* level_name, const char* text);
void _Close_Trace_Dev(void* handle);
void _Refresh_Settings(long max_size, int flush_lines);

// The source file as a log text names it: the path inside the daemon's tree ("proto/video/addr_window.cpp"), or the
// base name of a file outside it.
constexpr const char* trace_file_name(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/')
            base = p + 1;
    }
    for (const char* p = path; *p != '\0'; ++p) {
        if (p[0] == '/' && p[1] == 'g' && p[2] == 'r' && p[3] == 'i' && p[4] == 'd' && p[5] == 'd' && p[6] == '/')
            base = p + 7;
    }
    return base;
}

constexpr int kTraceError = 0;
constexpr int kTraceWarning = 1;
constexpr int kTraceDebug = 2;
constexpr int kTraceInfo = 3;

} // namespace ZORV_VNTC

// One log statement: VNTC_LOG(level, "text " << value << ...). The text is built only when the level is written.
#define VNTC_LOG(level, message)                                                                                 \
    do {                                                                                                         \
        ::ZORV_VNTC::CTrace* vntcTrace_ = ::ZORV_VNTC::CTrace::instance();                                       \
        if (::ZORV_VNTC::CTrace::is_written(static_cast<unsigned long>(level))) {                                 \
            char vntcLogBuf_[1024];                                                                              \
            ::ZORV_VNTC::CTrace::CLogRecorder vntcRec_(vntcLogBuf_, sizeof vntcLogBuf_);                         \
            vntcRec_ << ::ZORV_VNTC::trace_file_name(__FILE__) << " : " << __LINE__ << " " << message;           \
            vntcTrace_->trace_string(static_cast<unsigned long>(level), vntcRec_.c_str());                       \
        }                                                                                                        \
    } while (0)
