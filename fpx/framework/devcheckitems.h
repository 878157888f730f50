#pragma once
// The self-check list: its entries by position ("0" upward), which the self-test report fills (status and value)
// and the self-check window names and shows. Whoever touches the map holds its mutex.

#include <QMap>
#include <QString>

#include <mutex>

namespace ZORV {

// One self-check item.
struct ListItemInfo {
    QString name;
    QString status; // "normal", "warning" or "error" as reported
    QString value;  // the text shown
};

QMap<QString, ListItemInfo>& devCheckItems();
std::mutex& devCheckItemsMutex();

} // namespace ZORV
