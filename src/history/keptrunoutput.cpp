/*
 * Formats kept runs for output as JSON, CSV or plain text lines, touching neither the store nor
 * the window. The JSON of a single run is built by keptRunJson from the helpers above it, and the
 * array form calls it for each run and then splices in the stored conditions text. That splice
 * depends on the exact first bytes of the compact output, so the keys of keptRunJson and the
 * splice must be changed together.
 */
#include "keptrunoutput.h"

#include "core/textforms.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
// A value that was not measured prints as null, so its key is still there for a reader.
template <typename T> QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject scoresJson(const KeptRun &run)
{
    QJsonObject scores;
    for (const KeptTest &test : run.tests) {
        QJsonArray runs;
        for (qint64 score : test.runs)
            runs.append(score);
        // The empty case is split off because min_element on an empty list returns its end, which
        // must not be dereferenced. Runs of 300, 310 and 290 give min 290 and max 310; no runs
        // give 0 and 0.
        const auto [min, max] =
            test.runs.isEmpty() ? std::pair<qint64, qint64>{0, 0}
                                : std::pair{*std::min_element(test.runs.begin(), test.runs.end()),
                                            *std::max_element(test.runs.begin(), test.runs.end())};
        scores.insert(test.test,
                      QJsonObject{{"score", test.median},
                                  {"runs", runs},
                                  // Warm-up runs count in no score and are not kept.
                                  {"warmup", QJsonArray()},
                                  {"median", test.median},
                                  {"min", min},
                                  {"max", max},
                                  {"spread", orNull(test.spread)},
                                  {"count", test.count},
                                  {"settled", orNull(test.settled)},
                                  {"unit", "score, 486DX-33 = 300"},
                                  {"history", verdictJson(test.verdict, test.baselineMedian,
                                                          test.baselineCount)}});
    }
    return scores;
}

// Groups by text: when cpu and disk both carry the same warning, the result is one object whose
// tests are cpu and disk. A list searched in order, not a map, keeps the warnings in the order
// they first appear.
QJsonArray warningsJson(const KeptRun &run)
{
    QList<std::pair<QString, QJsonArray>> distinct;
    for (const KeptTest &test : run.tests) {
        for (const QString &warning : test.warnings) {
            auto found = std::find_if(distinct.begin(), distinct.end(),
                                      [&](const auto &entry) { return entry.first == warning; });
            if (found == distinct.end())
                distinct << std::pair{warning, QJsonArray{test.test}};
            else
                found->second.append(test.test);
        }
    }
    QJsonArray warnings;
    for (const auto &[text, tests] : distinct)
        warnings.append(QJsonObject{{"tests", tests}, {"text", text}});
    return warnings;
}

// A test that was not run gives an empty CSV field, which cannot be mistaken for a score of 0.
QString medianText(const KeptRun &run, const char *name)
{
    const KeptTest *test = run.test(QLatin1String(name));
    return test ? QString::number(test->median) : QString();
}
} // namespace

// The median is null without a usable baseline, while the count is still given. With 3 earlier
// runs, under the minimum of 5, usualVerdict leaves the median 0, so this prints null and 3.
QJsonObject verdictJson(const QString &verdict, qint64 baselineMedian, int baselineCount)
{
    return QJsonObject{{"verdict", verdict},
                       {"baselineMedian", baselineCount > 0 && baselineMedian > 0
                                              ? QJsonValue(baselineMedian)
                                              : QJsonValue(QJsonValue::Null)},
                       {"baselineCount", baselineCount}};
}

QJsonObject keptRunJson(const KeptRun &run)
{
    // QJsonObject keeps its keys sorted, so the order written here is not the order printed. A
    // repeat other than auto prints as a number, and conditions that are empty or do not parse
    // print as an empty object.
    QJsonObject root{
        {"id", run.id},
        {"program", run.program},
        {"version", run.version},
        {"timestamp", isoTimeWithOffset(run.time)},
        {"host", run.host},
        {"machine", QJsonObject{{"cpuModel", run.cpuModel},
                                {"logicalCores", run.logicalCores},
                                {"memoryTotal", run.memoryTotal},
                                {"kernel", run.kernel},
                                {"distribution", run.distribution},
                                {"qtVersion", run.qtVersion},
                                {"displayPlatform", run.displayPlatform},
                                {"videoDriver", run.videoDriver}}},
        {"drive", QJsonObject{{"letter", run.driveLetter},
                              {"hostPath", run.driveHostPath},
                              {"fileSystemType", run.driveFileSystem}}},
        {"repeat", run.repeat == QLatin1String("auto") ? QJsonValue(run.repeat)
                                                       : QJsonValue(run.repeat.toInt())},
        {"warmup", run.warmup},
        {"scores", scoresJson(run)},
        {"conditions", run.conditions.isEmpty()
                           ? QJsonValue(QJsonObject())
                           : QJsonValue(QJsonDocument::fromJson(run.conditions.toUtf8()).object())},
        {"warnings", warningsJson(run)},
        {"information", QJsonArray::fromStringList(run.information)}};
    // Unlike spread and settled, a missing total leaves its key out instead of printing null.
    if (run.total)
        root.insert(QStringLiteral("total"), *run.total);
    return root;
}

QString keptRunsJson(const QList<KeptRun> &runs)
{
    // An array with one run a line. The kept conditions are already the JSON they print
    // as: spliced in as "conditions", the first key in order, instead of parsed again.
    QByteArray text = "[";
    for (const KeptRun &run : runs) {
        KeptRun without = run;
        const QByteArray conditions = run.conditions.toUtf8();
        // Only the outer braces are checked. Text without them stays in the run and goes through
        // the parser in keptRunJson.
        const bool object = conditions.startsWith('{') && conditions.endsWith('}');
        // Emptied conditions make keptRunJson print an empty object, the placeholder replaced
        // below.
        if (object)
            without.conditions.clear();
        // Compact form matters: without spaces, and with the keys sorted, the line starts with
        // exactly the 16 bytes that are replaced. A new root key sorting before "conditions" would
        // make the replacement overwrite the wrong bytes.
        QByteArray line = QJsonDocument(keptRunJson(without)).toJson(QJsonDocument::Compact);
        if (object)
            line.replace(0, qstrlen("{\"conditions\":{}"), "{\"conditions\":" + conditions);
        // A size of 1 means only the opening bracket is there, so the first run gets no comma
        // before it. No runs at all end as "[]" on one line.
        text += text.size() == 1 ? "\n" : ",\n";
        text += line;
    }
    text += runs.isEmpty() ? "]\n" : "\n]\n";
    return QString::fromUtf8(text);
}

QString keptRunsCsv(const QList<KeptRun> &runs)
{
    QString text = QStringLiteral("id,time,computer,host,cpuModel,drive,fileSystemType,"
                                  "displayPlatform,cpu,disk,video,total,warnings\r\n");
    for (const KeptRun &run : runs) {
        // These fields must stay in the order of the header line above, since nothing else ties a
        // value to its column.
        const QStringList fields{QString::number(run.id),
                                 isoTimeWithOffset(run.time),
                                 run.computerName,
                                 run.host,
                                 run.cpuModel,
                                 run.driveLetter,
                                 run.driveFileSystem,
                                 run.displayPlatform,
                                 medianText(run, "cpu"),
                                 medianText(run, "disk"),
                                 medianText(run, "video"),
                                 run.total ? QString::number(*run.total) : QString(),
                                 QString::number(run.warningCount())};
        QStringList quoted;
        for (const QString &field : fields)
            quoted << csvField(field);
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

QString keptRunsText(const QList<KeptRun> &runs)
{
    QString text;
    for (const KeptRun &run : runs) {
        // The id is right-aligned to 5 places, so 42 gets three spaces before it. Time and name
        // are filled in by one arg call, which keeps a percent sign in a name from being taken for
        // a place marker. An imported run shows its computer name, other runs their host.
        QString line =
            QStringLiteral("%1  %2  %3")
                .arg(run.id, 5)
                .arg(run.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     run.source == QLatin1String("import") ? run.computerName : run.host);
        for (const KeptTest &test : run.tests)
            line += QStringLiteral("  %1 %2").arg(test.test.toUpper()).arg(test.median);
        if (run.total)
            line += QStringLiteral("  TOTAL %1").arg(*run.total);
        const int warnings = run.warningCount();
        if (warnings > 0)
            line += QStringLiteral("  (%1 warning%2)").arg(warnings).arg(warnings == 1 ? "" : "s");
        text += line + QLatin1Char('\n');
    }
    return text;
}
