#include "backgroundpicture.h"

#include <QBrush>
#include <QDebug>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace ZORV {

namespace {

// Every menu page draws the same few pictures, and the pages are all built at start: a picture compiled into the
// program is decoded once and kept as one pixmap that every page's brush shares. A brush made from an image would
// convert it into a pixmap of its own when it is first painted, a screenful a page kept as long as the page is. A
// file is read each time (it may have changed); one that did not load is tried again.
QPixmap loaded(const QString& path)
{
    if (!path.startsWith(QLatin1String(":/")))
        return QPixmap::fromImage(QImage(path));
    // The GUI thread's, kept to the end: no pixmap is freed after the application has gone.
    static auto& pictures = *new QHash<QString, QPixmap>;
    auto it = pictures.constFind(path);
    if (it != pictures.constEnd())
        return *it;
    const QPixmap picture = QPixmap::fromImage(QImage(path));
    if (!picture.isNull())
        pictures.insert(path, picture);
    return picture;
}

} // namespace

bool setBackgroundPicture(const QString& path, QWidget* widget)
{
    if (widget == nullptr)
        return false;
    const QPixmap picture = loaded(path);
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
