#pragma once
// The picture a dialog, home window or page draws behind its widgets, and the pictures the program shares.

#include <QHash>
#include <QLatin1String>
#include <QString>

class QWidget;

namespace ZORV {

// Fills `widget`'s background with the picture at `path` (a resource or a file). False, with a debug line and
// the widget unchanged, when there is no widget or the picture does not load.
bool setBackgroundPicture(const QString& path, QWidget* widget);

// The picture at `path`, made by `load`. Every menu page draws the same few pictures and the pages are all built at
// start: one compiled into the program is made once and shared by everything that shows it. A file is read each
// time (it may have changed); one that did not load is tried again. One cache a call site (`load` is its own type).
template <class Picture, class Load>
Picture sharedPicture(const QString& path, Load load)
{
    if (!path.startsWith(QLatin1String(":/")))
        return load(path);
    // The GUI thread's, kept to the end: no picture is freed after the application has gone.
    static auto& pictures = *new QHash<QString, Picture>;
    auto it = pictures.constFind(path);
    if (it != pictures.constEnd())
        return *it;
    const Picture picture = load(path);
    if (!picture.isNull())
        pictures.insert(path, picture);
    return picture;
}

} // namespace ZORV
