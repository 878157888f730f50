#include "main.h"

#include <QDebug>
#include <QTime>

void startupMark(const char* text, int line)
{
    qDebug().noquote() << "start-up time ->" << QTime::currentTime().toString("hh:mm:ss.zzz") << text << line;
}
