// The yardstick of the panel's start: a minimal Qt Widgets program, one 320 x 240 window with a line of text,
// built with the panel's flags and stamped at its first paint as the panel's home window is.

#include "firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("minimal window"));
    window.resize(320, 240);
    ZORV::WatchFirstPaint(&window);
    window.show();
    return app.exec();
}
