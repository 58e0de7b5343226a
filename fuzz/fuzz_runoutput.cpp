// The JSON of a scripted run, of any shape, as --compare and the compare window read it,
// then compared with runs of its own and written out in every form.
#include "compare/comparisonexport.h"
#include "compare/comparisonsources.h"
#include "compare/comparisontable.h"
#include "offscreenapplication.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool started = (startOffscreenApplication(), true);
    (void)started;
    ComparisonSet set;
    QString error;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!runOutputSet(bytes, set, error)) {
        if (error.isEmpty())
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    ComparisonSet base;
    base.name = QStringLiteral("Base");
    base.scores = {300, 300, 300};
    base.runs = {QList<double>{290, 300, 310}, QList<double>{300, 300}, QList<double>{}};
    const QList<ComparisonSet> sets{base, set, set};
    // Fewer resamples than the program draws: the same code, at a fuzzer's pace.
    const QList<ComparisonColumn> columns = compareWithBase(sets, 50);
    for (const ComparisonColumn &column : columns) {
        for (const std::optional<MultipleInterval> &interval : column.intervals) {
            if (interval && !(interval->low <= interval->high))
                __builtin_trap();
        }
    }
    if (comparisonText(sets, columns).isEmpty() || comparisonCsv(sets, columns).isEmpty())
        __builtin_trap();
    comparisonMarkdown(sets, columns);
    comparisonJson(sets, columns);
    comparisonHtml(sets, columns);
    return 0;
}
