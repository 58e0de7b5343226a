#pragma once

#include "compare/comparisonset.h"
#include "compare/multipleinterval.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One set after the first, against the first: its multiples and what its runs allow to be
// said of them.
struct ComparisonColumn
{
    int set = 0; // index into the sets, 1 or more
    std::array<std::optional<double>, 4> multiples;
    std::array<std::optional<MultipleInterval>, 4> intervals;
    Uncertainty uncertainty = Uncertainty::Exact;
};

// Every set after the first against the first, in the sets' order; the one ratio rule of
// the results (multiple) decides which multiples exist.
QList<ComparisonColumn> compareWithBase(const QList<ComparisonSet> &sets,
                                        int resamples = BootstrapResamples);
// The columns of the shown sets (shown[i] for set i; missing entries count as shown),
// ordered by the multiple of sortGroup, largest first, those without it last; a sortGroup
// of -1 keeps the sets' order.
QList<ComparisonColumn> orderedColumns(const QList<ComparisonColumn> &columns,
                                       const QList<bool> &shown, int sortGroup);
// "cpu", "disk", "video", "total" as a group; -1 for anything else.
int groupOfName(const QString &name);

// "A" for the first set, "B" for the second, ...
QString setLetter(int set);
// The computer's name, or its letter where it has none.
QString setHeading(const QList<ComparisonSet> &sets, int set);
// A multiple as a cell: "1.50×", with its interval "1.50× (1.47–1.53)", and the verdict
// ", no clear difference" where it is due; "–" where there is no multiple.
QString multipleCell(const ComparisonColumn &column, int group);

// The table: a heading row and one row per group. With one column the two computers'
// scores side by side and B ÷ A, as two benchmark files have always been compared; with
// more the first set's scores and one column of multiples per set.
QList<QStringList> comparisonCells(const QList<ComparisonSet> &sets,
                                   const QList<ComparisonColumn> &columns);
// What the table cannot show: a line per set whose runs give no interval.
QStringList comparisonNotes(const QList<ComparisonSet> &sets,
                            const QList<ComparisonColumn> &columns);

// Every shown set's multiples in words, one line a set, for screen readers:
// "B, Lab PC: CPU 1.50× (1.47–1.53), DISK –, VIDEO 2.00×, TOTAL 1.80× of A, Standard 486".
QString comparisonDescription(const QList<ComparisonSet> &sets,
                              const QList<ComparisonColumn> &columns);

// The outputs of --compare and of the export: text with the sets named above the table,
// CSV (RFC 4180) and Markdown of the same cells, and one JSON object.
QString comparisonText(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns);
QString comparisonCsv(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns);
QString comparisonMarkdown(const QList<ComparisonSet> &sets,
                           const QList<ComparisonColumn> &columns);
QString comparisonJson(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns);
