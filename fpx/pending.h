#pragma once
// Marks a function whose work the panel does not do yet: it logs and changes nothing.

#include <QDebug>

#define FPX_NOT_BUILT(what) (qDebug().noquote() << (what) << "not built yet")
