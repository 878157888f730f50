/*
 * Runs the device's command-line tools and reduces their output in memory to a short text. The
 * probes share one helper that runs a tool and splits its output into lines, and two of them share
 * the counting helper. The self-check map and its mutex are handed out separately, and neither
 * accessor takes the lock.
 */
#include "devchecktools.h"
#include "devcheckitems.h"

#include "commandrunner.h"

#include <QStringList>

#include <string>
#include <vector>

namespace ZORV {

namespace {

QStringList outputLines(const std::vector<std::string>& argv)
{
    const zorv::CommandResult result = zorv::runCommand(argv);
    QStringList lines = QString::fromStdString(result.output).split(QLatin1Char('\n'));
    // The text after the last line end is a line only when it is not empty.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A line counts once, however often a needle occurs in it. Without a matching line the answer is
// "0" and a line end, not an empty text.
QString countLine(const QStringList& lines, const QStringList& needles)
{
    int count = 0;
    for (const QString& line : lines) {
        bool all = true;
        for (const QString& needle : needles)
            all = all && line.contains(needle);
        count += all ? 1 : 0;
    }
    return QString::number(count) + QLatin1Char('\n');
}

} // namespace

QString fpgaVersionProbe()
{
    QString last;
    bool found = false;
    for (const QString& line : outputLines({"fpga", "-v"})) {
        if (line.contains(QLatin1String("FPGA"))) {
            last = line;
            found = true;
        }
    }
    if (!found)
        return QString();
    // awk's fields: runs of blanks separate them, leading ones are skipped.
    const QStringList fields = last.simplified().split(QLatin1Char(' '));
    // With fewer than four fields value(3) is empty, leaving a bare line end; "FPGA a b 12" gives
    // "12".
    return fields.value(3) + QLatin1Char('\n');
}

QString fpgaDdrProbe() { return countLine(outputLines({"fpga", "r", "v", "0x101f", "1"}), {QStringLiteral("0x01")}); }

QString mcuProbe() { return countLine(outputLines({"stm32", "-v"}), {QStringLiteral("mcu"), QStringLiteral("20")}); }

QMap<QString, ListItemInfo>& devCheckItems()
{
    static QMap<QString, ListItemInfo> items;
    return items;
}

std::mutex& devCheckItemsMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace ZORV
