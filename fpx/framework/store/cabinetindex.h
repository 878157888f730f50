#pragma once
// The cabinet configuration files that another program of the device copies into one directory, and the index
// file it writes beside them: fixed records of 64 bytes without header or trailer, each one file name as
// UTF-16LE code units ended by a zero unit. Every reader of the index goes through here.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace ZORV {

namespace cabinet {

constexpr int kRecordBytes = 64;
constexpr int kRecordUnits = kRecordBytes / 2; // a name of 31 units and its terminator, or 32 units without one

// "/usr/zorv/etc/fpx/cabCfg" and its index file, under the device root.
QString directory();
QString indexPath();

// The name of every whole record of `bytes`, in order: the code units up to the first zero unit or the end of
// the record (an empty name for a record that starts with a zero unit). Bytes after the last whole record are
// not a record.
QVector<QString> parseIndex(const QByteArray& bytes);

// The records of the index file, read as binary; false, `names` untouched, when it cannot be read.
bool readIndex(QVector<QString>& names);

// Appends the names the index lists for the files of the directory: one record for each file but the index itself.
void listedFileNames(QVector<QString>& names);

} // namespace cabinet

} // namespace ZORV
