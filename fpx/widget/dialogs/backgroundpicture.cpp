#include "backgroundpicture.h"

#include <QBrush>
#include <QDebug>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QWidget>

namespace ZORV {

namespace {

// Every menu page draws the same few pictures, and the pages are all built at start: a picture compiled into the
// program is decoded once. A file is read each time (it may have changed); one that did not load is tried again.
QImage loaded(const QString& path)
{
    if (!path.startsWith(QLatin1String(":/")))
        return QImage(path);
    static QHash<QString, QImage> pictures; // the GUI thread's
    auto it = pictures.constFind(path);
    if (it != pictures.constEnd())
        return *it;
    const QImage picture(path);
    if (!picture.isNull())
        pictures.insert(path, picture);
    return picture;
}

} // namespace

bool setBackgroundPicture(const QString& path, QWidget* widget)
{
    if (widget == nullptr)
        return false;
    const QImage picture = loaded(path);
    if (picture.isNull()) {
        qDebug() << "image load faild! imagePath:" << path;
        return false;
    }
    QPalette palette;
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(picture));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return true;
}

} // namespace ZORV
