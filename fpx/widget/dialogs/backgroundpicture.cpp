#include "backgroundpicture.h"

#include <QBrush>
#include <QDebug>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace ZORV {

bool setBackgroundPicture(const QString& path, QWidget* widget)
{
    if (widget == nullptr)
        return false;
    // One pixmap every page's brush shares: a brush made from an image would convert it into a pixmap of its own
    // when it is first painted, a screenful a page kept as long as the page is.
    const QPixmap picture =
        sharedPicture<QPixmap>(path, [](const QString& file) { return QPixmap::fromImage(QImage(file)); });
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
