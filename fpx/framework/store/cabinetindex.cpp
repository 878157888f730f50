/*
 * Reads the index of cabinet configuration file names and lists as many of them as the directory
 * holds other files. listedFileNames counts the files, takes the records from readIndex, which
 * loads the index and has parseIndex cut it into names, and appends the leading ones in index
 * order.
 */
#include "cabinetindex.h"

#include "devicepath.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace ZORV {

namespace cabinet {

QString directory() { return QString::fromStdString(zorv::devicePath("/usr/zorv/etc/fpx/cabCfg")); }

QString indexPath()
{
    return QString::fromStdString(zorv::devicePath("/usr/zorv/etc/fpx/cabCfg/AllCabCfgFileName"));
}

QVector<QString> parseIndex(const QByteArray& bytes)
{
    QVector<QString> names;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (int start = 0; start + kRecordBytes <= bytes.size(); start += kRecordBytes) {
        ushort units[kRecordUnits];
        int length = 0;
        while (length < kRecordUnits) {
            const int at = start + 2 * length;
            // The low byte comes first and the two are joined by hand, so the byte order of the
            // host does not matter: 0x2D 0x4E gives U+4E2D.
            const auto unit = static_cast<ushort>(data[at] | (data[at + 1] << 8));
            if (unit == 0)
                break;
            units[length++] = unit;
        }
        names.append(QString::fromUtf16(units, length));
    }
    return names;
}

bool readIndex(QVector<QString>& names)
{
    // Binary: a text-mode read would drop every 0x0D byte, which is half of many UTF-16 code units.
    QFile file(indexPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    names = parseIndex(bytes);
    return true;
}

void listedFileNames(QVector<QString>& names)
{
    const QDir dir(directory());
    if (!dir.exists())
        return;
    const int files = dir.entryList(QDir::Files).size();
    const int listed = files > 0 ? files - 1 : 0; // the index itself is one of the files
    qDebug() << "widget/menudirectoty" << 199 << listed;
    QVector<QString> records;
    if (!readIndex(records))
        return;
    // The smaller count wins: with 5 files and 6 records 4 names are appended, with 5 files and 3
    // records 3.
    for (int i = 0; i < listed && i < records.size(); ++i) {
        names.append(records[i]);
        qDebug() << "widget/menudirectoty" << 212 << records[i];
    }
}

} // namespace cabinet

} // namespace ZORV
