/*
 * Answers each request by opening the user test file, copying the asked range into a buffer and
 * appending it to the request's own data. The free functions pass a request to the singleton's
 * Ssh_cmd, which turns the register address into a file offset and calls GetDevData. A range is
 * served whole or not at all, so a refused request gains no data.
 */
#include "addr_autotestreadback.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "devicepath.h"
#include "singleton.h"
#include "vntctrace.h"

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kFileStart = 0x13A00100; // the register of file byte 0
const char kUserTestFile[] = "/usr/zorv/etc/fpx/config/user_test_file";

} // namespace

VNTC_SINGLETON(Addr_AutoTestReadBack)

Addr_AutoTestReadBack::Addr_AutoTestReadBack()
{
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_AutoTestReadBack::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t length = frame.m_usValidDataLength;
    // Below kFileStart the unsigned subtraction wraps and the cast makes it negative, which
    // GetDevData refuses: 0x13A000FF gives -1, 0x13A00110 gives 16.
    const auto offset = static_cast<int32_t>(frame.m_uiRegisterUnitAddress - kFileStart);
    // The buffer holds what is asked; GetDevData serves no more than the file holds.
    std::vector<char> buffer(length);
    if (GetDevData(buffer.data(), offset, length) == -1) {
        frame.m_ucAck = JSHL_invalidCMD;
        return JSHL_invalidCMD;
    }
    frame.m_data.insert(frame.m_data.end(), buffer.begin(), buffer.end());
    return JSHL_OK;
}

JSHL_Type_e Addr_AutoTestReadBack::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

int Addr_AutoTestReadBack::GetDevData(char* data, int32_t offset, uint16_t lenth)
{
    FILE* file = std::fopen(zorv::devicePath(kUserTestFile).c_str(), "re");
    if (file == nullptr) {
        VNTC_LOG(kTraceInfo, "open usr test file fail");
        return -1;
    }
    // The size of the file itself, also when its name is a link.
    struct stat st {};
    // The offset is compared before the subtraction, so the remainder is never negative. With 100
    // bytes in the file, offset 90 serves length 10 and refuses 11; offset 100 serves only length
    // 0.
    if (::fstat(::fileno(file), &st) != 0 || offset < 0 || st.st_size < offset
        || static_cast<long long>(st.st_size) - offset < lenth) {
        VNTC_LOG(kTraceInfo, "usr test file holds no bytes " << offset << " to " << offset + lenth << ", size "
                                                            << static_cast<long long>(st.st_size));
        std::fclose(file);
        return -1;
    }
    if (offset != 0 && std::fseek(file, offset, SEEK_SET) != 0) {
        VNTC_LOG(kTraceInfo, "seek fail: " << offset);
        std::fclose(file);
        return -1;
    }
    const size_t read = lenth == 0 ? 0 : std::fread(data, 1, lenth, file);
    int result = static_cast<int>(read);
    // The file may shrink between fstat and fread, so a short read still fails the whole request.
    if (read < lenth) {
        VNTC_LOG(kTraceInfo, "usr test file read fail, read " << static_cast<unsigned long>(read));
        result = -1;
    }
    std::fclose(file);
    return result;
}

JSHL_Type_e Ssh_cmdAutoTestReadBack(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_AutoTestReadBack::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printAutoTestReadBack(KRX_proto3rd* frame)
{
    return Addr_AutoTestReadBack::getInstance()->Ssh_print(frame);
}

} // namespace ZORV_VNTC
