#include "backgroundpicture.h"

#include <QBrush>
#include <QDebug>
#include <QImage>
#include <QPalette>
#include <QWidget>

namespace ZORV {

bool setBackgroundPicture(const QString& path, QWidget* widget)
{
    if (widget == nullptr)
        return false;
    const QImage picture(path);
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
