#pragma once
// Files built into the simulator: the panel's translations, which prepare installs under the root.

#include <cstddef>

namespace zorv::devsim {

struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    size_t size;
};

extern const EmbeddedFile kEmbeddedFiles[];
extern const int kEmbeddedFileCount;

} // namespace zorv::devsim
