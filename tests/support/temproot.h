#pragma once
// A temporary device root for one test: created fresh, exported as $ZORV_ROOT, removed afterwards.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::test {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::string& path() const { return m_path; }
    // `devicePath` under this root.
    std::string at(const std::string& devicePath) const { return m_path + devicePath; }

private:
    std::string m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// Whole contents of a file ("" when it cannot be read).
std::string readFile(const std::string& path);
// Writes a whole file, creating its parent directories.
bool writeFile(const std::string& path, const std::string& contents);
bool fileExists(const std::string& path);
// `length` bytes of a file from `offset` on: fewer at its end, none when it cannot be read.
std::vector<uint8_t> fileBytes(const std::string& path, long offset, size_t length);
long fileSize(const std::string& path);

} // namespace zorv::test
