#include "main.h"

#include <QDebug>
#include <QFont>
#include <QTime>
#include <QtGlobal>

void initResources()
{
    Q_INIT_RESOURCE(fpx_images);
    Q_INIT_RESOURCE(fpx_qss);
    // The style sheets name the device's fonts. Where a host lacks them, these Debian fonts stand in (a font of
    // the name itself is always taken first).
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei"));
}

void startupMark(const char* text, int line)
{
    qDebug().noquote() << "start-up time ->" << QTime::currentTime().toString("hh:mm:ss.zzz") << text << line;
}
