#include "main.h"

#include <QDebug>
#include <QTime>
#include <QtGlobal>

void initResources()
{
    Q_INIT_RESOURCE(fpx_images);
    Q_INIT_RESOURCE(fpx_qss);
}

void startupMark(const char* text, int line)
{
    qDebug().noquote() << "start-up time ->" << QTime::currentTime().toString("hh:mm:ss.zzz") << text << line;
}
