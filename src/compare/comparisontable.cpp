/*
 * Compares the first set, the base, with each later one and renders the outcome for people and for
 * other programs. compareWithBase makes one column per later set, orderedColumns may then hide and
 * sort columns, and the renderers take the sets and the columns together. A column carries the
 * index of its set, so letters and headings survive hiding and sorting, but the list of sets must
 * be the one the columns were made from. Plain text, CSV and Markdown share the cells of
 * comparisonCells, so their tables agree.
 */
#include "comparisontable.h"

#include "core/benchresults.h"
#include "core/textforms.h"
#include "results/resultstexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
// Indexed by group number. The keys serve both as JSON member names and as the names groupOfName
// accepts.
const char *const GroupKeys[4] = {"cpu", "disk", "video", "total"};
const QString Dash = QStringLiteral("\u2013");
const QString Times = QStringLiteral("\u00d7");

// The two sets as the results model holds them, other as the current computer, so that
// the one ratio rule gives other ÷ base.
BenchResults pairOf(const ComparisonSet &base, const ComparisonSet &other)
{
    BenchResults results;
    for (const auto &[set, from] : {std::pair{REFERENCE, &base}, std::pair{CURRENT, &other}}) {
        results.cpu[set] = from->scores[0];
        results.disk[set] = from->scores[1];
        results.video[set] = from->scores[2];
        // The total and the count are worked out from results, so the three scores must be stored
        // first.
        results.total[set] = totalOf(results, set);
        results.validCount[set] = resultCount(results, set);
        results.computerName[set] = from->name;
    }
    return results;
}

SampledScores sampledOf(const ComparisonSet &set)
{
    return SampledScores{set.scores, set.runs};
}

QString scoreCell(const ComparisonSet &set, int group)
{
    // The dash keeps a test without a result apart from a low score.
    return set.hasResult(group) ? scoreText(set.score(group)) : Dash;
}

QString ratioWithTimes(double ratio)
{
    return ratioText(ratio) + Times;
}

// The sets the output names: the first and those of the columns, in the sets' order.
QList<int> namedSets(const QList<ComparisonColumn> &columns)
{
    QList<int> named{0};
    for (const ComparisonColumn &column : columns)
        named << column.set;
    // Sorting starts after the first entry so that the base stays in front: columns of sets 3 and
    // 1 give 0, 1, 3.
    std::sort(named.begin() + 1, named.end());
    return named;
}

QString markdownField(QString field)
{
    // Backslashes go first. Done after the pipes, this would double the backslash just put before
    // each pipe, and the pipe would split the cell again. Line breaks become spaces because a
    // table row must stay on one line.
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    field.replace(QLatin1Char('|'), QStringLiteral("\\|"));
    field.replace(QLatin1Char('\r'), QLatin1Char(' '));
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return field;
}

// All four keys are written in every case, with null for a group that has no value, so a reader
// can rely on their presence.
QJsonObject groupsJson(const std::array<std::optional<double>, 4> &values)
{
    QJsonObject object;
    for (int group = 0; group < 4; ++group)
        object.insert(QLatin1String(GroupKeys[group]),
                      values[size_t(group)] ? QJsonValue(*values[size_t(group)]) : QJsonValue());
    return object;
}

QJsonObject intervalsJson(const ComparisonColumn &column)
{
    QJsonObject object;
    for (int group = 0; group < 4; ++group) {
        const std::optional<MultipleInterval> &interval = column.intervals[size_t(group)];
        // An interval is written as an array of two numbers, the low end first.
        object.insert(QLatin1String(GroupKeys[group]),
                      interval ? QJsonValue(QJsonArray{interval->low, interval->high})
                               : QJsonValue());
    }
    return object;
}

QJsonObject verdictsJson(const ComparisonColumn &column)
{
    QJsonObject object;
    for (int group = 0; group < 4; ++group) {
        const std::optional<double> &multiple = column.multiples[size_t(group)];
        // Null stands for two cases: no multiple to judge, and a multiple for which
        // differenceVerdict has nothing to say.
        const QString verdict =
            multiple ? differenceVerdict(*multiple, column.intervals[size_t(group)]) : QString();
        object.insert(QLatin1String(GroupKeys[group]),
                      verdict.isEmpty() ? QJsonValue() : QJsonValue(verdict));
    }
    return object;
}

bool anyRuns(const QList<ComparisonSet> &sets)
{
    return std::any_of(sets.begin(), sets.end(),
                       [](const ComparisonSet &set) { return set.runCount() > 0; });
}
} // namespace

// Columns come in the order of the sets. One set alone, or none, gives an empty list.
QList<ComparisonColumn> compareWithBase(const QList<ComparisonSet> &sets, int resamples)
{
    QList<ComparisonColumn> columns;
    if (sets.isEmpty())
        return columns;
    const ComparisonSet &base = sets.first();
    const SampledScores sampledBase = sampledOf(base);
    for (int set = 1; set < sets.size(); ++set) {
        ComparisonColumn column;
        column.set = set;
        const BenchResults pair = pairOf(base, sets[set]);
        // CURRENT selects the other computer of the pair, so a value above 1 means it scored
        // higher than the base: 600 against 300 is 2.
        for (int group = 0; group < 4; ++group)
            column.multiples[size_t(group)] = multiple(pair, group, CURRENT);
        const SampledScores sampledOther = sampledOf(sets[set]);
        column.uncertainty = uncertaintyOf(sampledBase, sampledOther);
        column.intervals = bootstrapMultiples(sampledBase, sampledOther, resamples);
        columns << column;
    }
    return columns;
}

QList<ComparisonColumn> orderedColumns(const QList<ComparisonColumn> &columns,
                                       const QList<bool> &shown, int sortGroup)
{
    QList<ComparisonColumn> ordered;
    for (const ComparisonColumn &column : columns) {
        // A set beyond the end of shown counts as shown, so an empty list hides nothing.
        if (column.set >= shown.size() || shown[column.set])
            ordered << column;
    }
    // A group outside 0 to 3, such as the -1 of groupOfName, keeps the incoming order. The sort is
    // stable, so equal multiples keep it too.
    if (sortGroup >= 0 && sortGroup < 4) {
        std::stable_sort(ordered.begin(), ordered.end(),
                         [sortGroup](const ComparisonColumn &a, const ComparisonColumn &b) {
                             const std::optional<double> &x = a.multiples[size_t(sortGroup)];
                             const std::optional<double> &y = b.multiples[size_t(sortGroup)];
                             // Columns without a multiple go last, and two of them count as equal,
                             // which keeps the ordering strict as std::stable_sort requires.
                             // Multiples of 1.2, none and 3 come out as 3, 1.2, none.
                             if (!x || !y)
                                 return x.has_value() && !y.has_value();
                             return *x > *y;
                         });
    }
    return ordered;
}

int groupOfName(const QString &name)
{
    for (int group = 0; group < 4; ++group) {
        if (name.compare(QLatin1String(GroupKeys[group]), Qt::CaseInsensitive) == 0)
            return group;
    }
    // Also the value by which orderedColumns leaves the columns unsorted.
    return -1;
}

QString setLetter(int set)
{
    // Counts on from A, the base: set 2 is C, and the limit of 8 sets ends at H.
    return QString(QChar(u'A' + set));
}

QString setHeading(const QList<ComparisonSet> &sets, int set)
{
    // The set must be a valid index into sets; it is not checked here.
    const QString &name = sets[set].name;
    return name.isEmpty() ? setLetter(set) : name;
}

// Builds the cell in stages: the multiple with its sign, then the interval in brackets, then the
// verdict after a comma. Without an interval only the multiple is shown and no verdict is asked
// for.
QString multipleCell(const ComparisonColumn &column, int group)
{
    const std::optional<double> &multiple = column.multiples[size_t(group)];
    if (!multiple)
        return Dash;
    QString cell = ratioWithTimes(*multiple);
    const std::optional<MultipleInterval> &interval = column.intervals[size_t(group)];
    if (interval) {
        cell += QStringLiteral(" (") + ratioText(interval->low) + QStringLiteral("\u2013") +
                ratioText(interval->high) + QLatin1Char(')');
        const QString verdict = differenceVerdict(*multiple, interval);
        if (!verdict.isEmpty())
            cell += QStringLiteral(", ") + verdict;
    }
    return cell;
}

QList<QStringList> comparisonCells(const QList<ComparisonSet> &sets,
                                   const QList<ComparisonColumn> &columns)
{
    QList<QStringList> rows;
    if (sets.isEmpty())
        return rows;
    const ComparisonSet &base = sets.first();
    // With a single column there is room for the other computer's scores, so each row has four
    // cells: test, both scores and the multiple. Otherwise the later sets appear by their
    // multiples alone, and three columns give rows of five cells. The heading row comes first in
    // both layouts, and the renderers depend on that.
    if (columns.size() == 1) {
        const ComparisonColumn &column = columns.first();
        const ComparisonSet &other = sets[column.set];
        rows.append({QStringLiteral("Test"), setHeading(sets, 0), setHeading(sets, column.set),
                     setLetter(column.set) + QStringLiteral(" \u00f7 A")});
        for (int group = 0; group < 4; ++group)
            rows.append({groupName(group), scoreCell(base, group), scoreCell(other, group),
                         multipleCell(column, group)});
        return rows;
    }
    QStringList heading{QStringLiteral("Test"), setHeading(sets, 0)};
    for (const ComparisonColumn &column : columns)
        heading << setLetter(column.set) + QStringLiteral(" \u00f7 A");
    rows.append(heading);
    for (int group = 0; group < 4; ++group) {
        QStringList row{groupName(group), scoreCell(base, group)};
        for (const ComparisonColumn &column : columns)
            row << multipleCell(column, group);
        rows.append(row);
    }
    return rows;
}

QStringList comparisonNotes(const QList<ComparisonSet> &sets,
                            const QList<ComparisonColumn> &columns)
{
    Q_UNUSED(sets);
    QStringList notes;
    for (const ComparisonColumn &column : columns) {
        // Other kinds of uncertainty add no note.
        if (column.uncertainty == Uncertainty::OneRunEach)
            notes << setLetter(column.set) + QStringLiteral(" \u00f7 A: one run each: no interval");
    }
    return notes;
}

QString comparisonDescription(const QList<ComparisonSet> &sets,
                              const QList<ComparisonColumn> &columns)
{
    if (sets.isEmpty())
        return QStringLiteral("No computers to compare");
    QStringList lines;
    // Closes every line, so that each can be understood on its own when read aloud or out of
    // context.
    const QString of = QStringLiteral(" of A, ") + setHeading(sets, 0);
    for (const ComparisonColumn &column : columns) {
        QStringList multiples;
        for (int group = 0; group < 4; ++group)
            multiples << groupName(group) + QLatin1Char(' ') + multipleCell(column, group);
        lines << setLetter(column.set) + QStringLiteral(", ") + setHeading(sets, column.set) +
                     QStringLiteral(": ") + multiples.join(QStringLiteral(", ")) + of;
    }
    for (const QString &note : comparisonNotes(sets, columns))
        lines << note;
    // Reached when there are no columns, as with the base alone or with all others hidden.
    if (lines.isEmpty())
        lines << QStringLiteral("A, ") + setHeading(sets, 0) +
                     QStringLiteral(": the base, nothing to compare with yet");
    return lines.join(QLatin1Char('\n'));
}

QString comparisonText(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns)
{
    if (sets.isEmpty())
        return QString();
    QString text;
    for (int set : namedSets(columns))
        text +=
            QStringLiteral("%1  %2  (%3)\n").arg(setLetter(set), sets[set].name, sets[set].source);
    text += QLatin1Char('\n');
    const QList<QStringList> rows = comparisonCells(sets, columns);
    // Taking the first row is possible because a non-empty list of sets yields at least the
    // heading row.
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList &row : rows) {
        // Each column is as wide as its longest cell, heading included: cells of 4, 9 and 6
        // characters give a width of 9.
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    for (const QStringList &row : rows) {
        // Test names line up on the left, numbers and multiples on the right.
        QStringList cells{row[0].leftJustified(widths[0])};
        for (qsizetype column = 1; column < row.size(); ++column)
            cells << row[column].rightJustified(widths[column]);
        text += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    const QStringList notes = comparisonNotes(sets, columns);
    if (!notes.isEmpty())
        text += QLatin1Char('\n') + notes.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return text;
}

QString comparisonCsv(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns)
{
    QString text;
    // Only the table goes into the CSV; the list of computers and the notes are left out, so that
    // every record has the same number of fields.
    for (const QStringList &row : comparisonCells(sets, columns)) {
        QStringList fields;
        for (const QString &cell : row)
            fields << csvField(cell);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

QString comparisonMarkdown(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns)
{
    const QList<QStringList> rows = comparisonCells(sets, columns);
    // Returns before the list of computers is built, since that list begins with set 0 and needs
    // it to exist.
    if (rows.isEmpty())
        return QString();
    QString text;
    for (int set : namedSets(columns))
        text += QStringLiteral("- **%1** %2 (%3)\n")
                    .arg(setLetter(set), markdownField(sets[set].name),
                         markdownField(sets[set].source));
    text += QLatin1Char('\n');
    const auto line = [](const QStringList &cells) {
        QStringList fields;
        for (const QString &cell : cells)
            fields << markdownField(cell);
        return QStringLiteral("| ") + fields.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    };
    text += line(rows.first());
    // A trailing colon aligns a column to the right in Markdown. Four columns give
    // |---|---:|---:|---:|, matching the layout of the plain text.
    QStringList rule{QStringLiteral("---")};
    for (qsizetype column = 1; column < rows.first().size(); ++column)
        rule << QStringLiteral("---:");
    text += QStringLiteral("|") + rule.join(QLatin1Char('|')) + QStringLiteral("|\n");
    for (qsizetype row = 1; row < rows.size(); ++row)
        text += line(rows[row]);
    const QStringList notes = comparisonNotes(sets, columns);
    // The blank line between notes makes each its own paragraph; a single line break would run
    // them together.
    if (!notes.isEmpty())
        text += QLatin1Char('\n') + notes.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
    return text;
}

QString comparisonJson(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns)
{
    QJsonArray files;
    for (int set : namedSets(columns)) {
        QJsonObject scores;
        // Scores are written as numbers even where the table shows a dash for no result.
        for (int group = 0; group < 4; ++group)
            scores.insert(QLatin1String(GroupKeys[group]), sets[set].score(group));
        files.append(QJsonObject{
            {"file", sets[set].source}, {"computer", sets[set].name}, {"scores", scores}});
    }
    QJsonObject root{{"program", "TKW-Windows-Benchmark"},
                     {"version", "3.0"},
                     {"files", files},
                     {"unit", "score, 486DX-33 = 300"}};
    // Looks at all sets, not just those with a column, so hiding a computer does not change which
    // members the JSON has.
    const bool withRuns = anyRuns(sets);
    if (columns.size() == 1) {
        // Two files keep the object they have always given.
        root.insert(QStringLiteral("ratios"), groupsJson(columns.first().multiples));
        if (withRuns) {
            root.insert(QStringLiteral("intervals"), intervalsJson(columns.first()));
            root.insert(QStringLiteral("verdicts"), verdictsJson(columns.first()));
        }
    } else {
        // Also taken when there are no columns, which gives an empty "columns" array. The entries
        // keep the order of the columns, sorting included, while "files" follows the order of the
        // sets.
        QJsonArray list;
        for (const ComparisonColumn &column : columns) {
            QJsonObject object{{"file", sets[column.set].source},
                               {"computer", sets[column.set].name},
                               {"ratios", groupsJson(column.multiples)}};
            if (withRuns) {
                object.insert(QStringLiteral("intervals"), intervalsJson(column));
                object.insert(QStringLiteral("verdicts"), verdictsJson(column));
            }
            list.append(object);
        }
        root.insert(QStringLiteral("columns"), list);
    }
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}
