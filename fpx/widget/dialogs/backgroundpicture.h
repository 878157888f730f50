#pragma once
// The picture a dialog, home window or page draws behind its widgets.

#include <QString>

class QWidget;

namespace ZORV {

// Fills `widget`'s background with the picture at `path` (a resource or a file). False, with a debug line and
// the widget unchanged, when there is no widget or the picture does not load.
bool setBackgroundPicture(const QString& path, QWidget* widget);

} // namespace ZORV
