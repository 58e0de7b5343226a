/*
 * Builds the plain text of a scripted run, score lines in one function and warnings in the other.
 * Both only return strings in which every line ends in a newline, so the caller picks the stream.
 */
#include "runtext.h"

#include "app/commandline.h"
#include "app/measuredrun.h"

#include <QStringList>

namespace {
QString percentText(double percent)
{
    return QString::number(percent, 'f', 1);
}
} // namespace

QString textLines(const QList<Measured> &results, const CommandLine &command, const qint64 *total)
{
    QString text;
    for (const Measured &m : results) {
        text += QStringLiteral("%1 %2").arg(QLatin1String(m.kind->label)).arg(m.score());
        // A fixed count of 1 prints the bare score. An automatic repeat also prints the spread and
        // the number of runs made, but not the minimum and maximum.
        if (command.repeatAuto || command.repeat > 1)
            text += QStringLiteral(" \u00b1%1 % (%2 runs)")
                        .arg(percentText(m.spread()))
                        .arg(m.runs.size());
        if (!command.repeatAuto && command.repeat > 1)
            text += QStringLiteral(" min %1 max %2").arg(m.min()).arg(m.max());
        text += QLatin1Char('\n');
    }
    // The pointer tells no total from a total of 0: null leaves the line out, 0 prints "TOTAL 0".
    if (total)
        text += QStringLiteral("TOTAL %1\n").arg(*total);
    return text;
}

QString warningLines(const QList<Measured> &results)
{
    QString text;
    for (const auto &[warning, kinds] : distinctWarnings(results)) {
        QStringList labels;
        for (const TestKind *kind : kinds)
            labels << QLatin1String(kind->label);
        text += QStringLiteral("tkwbench: warning: ") + labels.join(QStringLiteral(", ")) +
                QStringLiteral(": ") + warning + QLatin1Char('\n');
    }
    return text;
}
