#include "main.h"

#include <QApplication>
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
    // 宋体 draws Latin letters and digits half as wide as its Chinese characters: the narrow Latin font comes nearer
    // to that than WenQuanYi's own (an IP octet of the Chinese pages holds three digits only so); the Chinese
    // characters come from WenQuanYi.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("WenQuanYi Micro Hei")});
    // A label without a font of its own takes the application's: on the device the platform's plain default of
    // 9 points in its sans-serif font, Arial. A host platform gives its own (the offscreen one 12 points of a wider
    // font), and every such label would cut its text.
    QApplication::setFont(QFont(QStringLiteral("Arial"), 9));
}

void startupMark(const char* text, int line)
{
    qDebug().noquote() << "start-up time ->" << QTime::currentTime().toString("hh:mm:ss.zzz") << text << line;
}
