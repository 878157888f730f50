#pragma once
// For the start-up benchmark: with ZORV_FIRST_PAINT_FILE naming a file, the monotonic time in nanoseconds at which
// the first of the watched windows has been painted is written there, once a process. The paint is done when the
// event loop next takes a posted event after the first paint event of the window or of a widget in it (the rest of
// the window and the flush to the screen are done by then). Without the variable nothing is watched.

class QWidget;

namespace ZORV {

constexpr const char* kFirstPaintFileVariable = "ZORV_FIRST_PAINT_FILE";

void WatchFirstPaint(QWidget* window);

} // namespace ZORV
