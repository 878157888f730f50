#pragma once
// The panel's home windows, dialogs and screens as the screenshot tests draw them: each with the values that show
// what it holds, made in a panel of stand-ins (PanelWorld) whose translation and language the test has chosen.

#include "screens.h"

#include <QSize>

#include <functional>
#include <ostream>

namespace zorv::fpxtest {

struct Shot {
    const char* file;
    QSize size;
    std::function<QWidget*(PanelWorld&)> make; // the widget to draw; made on the heap when not the world's
    bool owned;
};

inline void PrintTo(const Shot& s, std::ostream* os) { *os << s.file; }

extern const Shot kShots[];
extern const int kShotCount;

} // namespace zorv::fpxtest
