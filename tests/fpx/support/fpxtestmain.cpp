// The main of every panel test: the QApplication on the offscreen platform (the CTest registration sets it; a
// test run by hand gets it here too), then the tests.

#include "main.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    initResources();
    return RUN_ALL_TESTS();
}
