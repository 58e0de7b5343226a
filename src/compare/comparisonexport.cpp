/*
 * Turns a comparison into the bytes of a chosen file format and saves them. exportFormatOf picks
 * the format from a name, exportBytes calls the matching writer, and saveExport hands the finished
 * bytes to the file layer. The HTML page embeds the same drawing that the SVG export writes, so
 * comparisonSvg serves both. Free text of a set has to pass through escaped() before it enters the
 * page.
 */
#include "comparisonexport.h"

#include "compare/comparisongraph.h"
#include "platform/dos/dosfilesystem.h"
#include "results/resultstexts.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace {
// The size is in pixels, so the text keeps its proportion to the drawing whatever the screen's
// resolution. The style hint asks for a sans serif substitute where the named font isn't
// installed.
QFont graphFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    return font;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The SVG as the body of an HTML page holds it: no XML declaration, no namespaces (the
// HTML parser gives an svg element its own), no title of its own.
QString inlineSvg(const QByteArray &svg)
{
    QString text = QString::fromUtf8(svg);
    const qsizetype start = text.indexOf(QLatin1String("<svg"));
    // Everything before the svg element is cut off; without one the result is empty.
    text = start < 0 ? QString() : text.mid(start);
    // Removes the plain xmlns attribute and prefixed ones such as xmlns:xlink, with the space
    // before them.
    text.remove(QRegularExpression(QStringLiteral("\\s+xmlns(:\\w+)?=\"[^\"]*\"")));
    text.remove(QRegularExpression(QStringLiteral("<title>[^<]*</title>\\s*")));
    text.remove(QRegularExpression(QStringLiteral("<desc>[^<]*</desc>\\s*")));
    return text;
}

QString listOf(const QStringList &lines)
{
    // An empty list gives a paragraph, so no section stands blank under its heading.
    if (lines.isEmpty())
        return QStringLiteral("<p>None.</p>\n");
    QString html = QStringLiteral("<ul>\n");
    for (const QString &line : lines)
        html += QStringLiteral("<li>") + escaped(line) + QStringLiteral("</li>\n");
    return html + QStringLiteral("</ul>\n");
}

QString runsTable(const ComparisonSet &set)
{
    if (set.runCount() == 0)
        return QStringLiteral("<p>Scores only, no runs.</p>\n");
    QString html = QStringLiteral("<table>\n<tr><th>Test</th><th>Score</th><th>Runs</th></tr>\n");
    // The loop stops before TotalGroup, so the table has rows for the single tests but none for
    // the total.
    for (int test = 0; test < TotalGroup; ++test) {
        QStringList runs;
        for (double run : set.runs[size_t(test)])
            runs << scoreText(run);
        // One arg() call with several strings fills the places in a single pass, so a percent sign
        // followed by a digit in the data is not taken for a place.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(groupName(test), scoreText(set.scores[size_t(test)]),
                         escaped(runs.join(QStringLiteral(", "))));
    }
    return html + QStringLiteral("</table>\n");
}

// Writes one set's section. The timestamp and the drive appear only when they are known, while the
// headings always appear, with a short line in place of missing content.
QString setSection(const QList<ComparisonSet> &sets, int index)
{
    const ComparisonSet &set = sets[index];
    QString html =
        QStringLiteral("<h2>%1 &#8195;%2</h2>\n<p>%3</p>\n")
            .arg(setLetter(index), escaped(setHeading(sets, index)), escaped(set.source));
    if (!set.timestamp.isEmpty())
        html += QStringLiteral("<p>Run at %1</p>\n").arg(escaped(set.timestamp));
    QStringList information = set.information;
    // Empty lines are dropped from a copy, so fields without content leave no blank bullets and
    // the set stays unchanged.
    information.removeAll(QString());
    html += QStringLiteral("<h3>Information</h3>\n") + listOf(information);
    if (!set.drive.isEmpty())
        html += QStringLiteral("<p>Tested drive: %1</p>\n").arg(escaped(set.drive));
    html += QStringLiteral("<h3>Notes</h3>\n");
    html += set.notes.trimmed().isEmpty() ? QStringLiteral("<p>None.</p>\n")
                                          : QStringLiteral("<pre>") + escaped(set.notes.trimmed()) +
                                                QStringLiteral("</pre>\n");
    html += QStringLiteral("<h3>Runs</h3>\n") + runsTable(set);
    html += QStringLiteral("<h3>Conditions</h3>\n") + listOf(set.conditions);
    html += QStringLiteral("<h3>Warnings</h3>\n") + listOf(set.warnings);
    return html;
}
} // namespace

std::optional<ExportFormat> exportFormatOf(const QString &name)
{
    // Lower case makes the tests independent of how the name is written: "PC.HTM" and "pc.html"
    // both give Html.
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".csv")))
        return ExportFormat::Csv;
    if (lower.endsWith(QLatin1String(".md")))
        return ExportFormat::Markdown;
    if (lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm")))
        return ExportFormat::Html;
    if (lower.endsWith(QLatin1String(".svg")))
        return ExportFormat::Svg;
    return std::nullopt;
}

QByteArray comparisonSvg(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns,
                         QSize size)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("Compare Computers"));
    {
        // The painter has to be gone before the buffer is read: its end makes the generator write
        // out the document, so without the inner block the data would be incomplete.
        QPainter painter(&generator);
        drawComparisonGraph(painter, QRectF(QPointF(0, 0), QSizeF(size)), sets, columns,
                            graphFont());
    }
    return buffer.data();
}

QString comparisonHtml(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Compare Computers - TKW-Windows-Benchmark 3.0</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 1em 2em; }\n"
        "table { border-collapse: collapse; margin: 0.5em 0; }\n"
        "th, td { border: 1px solid #808080; padding: 0.2em 0.6em; }\n"
        "td { text-align: right; } td:first-child { text-align: left; }\n"
        "pre { background: #f0f0f0; padding: 0.5em; }\n"
        "</style>\n</head>\n<body>\n<h1>Compare Computers</h1>\n"
        "<p>Each computer's scores as multiples of the first (A); a standard 486DX at "
        "33 MHz scores about 300 in each test.</p>\n");
    html += QStringLiteral("<div>\n") + inlineSvg(comparisonSvg(sets, columns)) +
            QStringLiteral("\n</div>\n");
    const QList<QStringList> rows = comparisonCells(sets, columns);
    html += QStringLiteral("<table>\n");
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // The first row holds the column headings.
        const QString cell = row == 0 ? QStringLiteral("th") : QStringLiteral("td");
        html += QStringLiteral("<tr>");
        for (const QString &text : rows[row])
            html += QStringLiteral("<%1>%2</%1>").arg(cell, escaped(text));
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    const QStringList notes = comparisonNotes(sets, columns);
    if (!notes.isEmpty())
        html += listOf(notes);
    // Set 0, the base, heads the list and only the entries after it are sorted, so the sections
    // follow the order of the sets and not that of the columns. Columns for sets 3 and 1 give the
    // sections 0, 1 and 3; a set without a column gets none unless it is the base.
    QList<int> named{0};
    for (const ComparisonColumn &column : columns)
        named << column.set;
    std::sort(named.begin() + 1, named.end());
    for (int set : named)
        html += setSection(sets, set);
    return html + QStringLiteral("</body>\n</html>\n");
}

QByteArray exportBytes(ExportFormat format, const QList<ComparisonSet> &sets,
                       const QList<ComparisonColumn> &columns)
{
    switch (format) {
    case ExportFormat::Csv:
        return comparisonCsv(sets, columns).toUtf8();
    case ExportFormat::Markdown:
        return comparisonMarkdown(sets, columns).toUtf8();
    case ExportFormat::Html:
        return comparisonHtml(sets, columns).toUtf8();
    case ExportFormat::Svg:
        return comparisonSvg(sets, columns);
    }
    // Reached only by a value outside the enumeration, since each listed format returns above.
    return {};
}

int saveExport(DosFileSystem &fs, const QString &dosPath, ExportFormat format,
               const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns)
{
    // The bytes are complete before the file layer is called, and its result is passed on
    // unchanged.
    return fs.writeFileAtomically(dosPath, exportBytes(format, sets, columns));
}
