#pragma once

#include "compare/comparisontable.h"

#include <QByteArray>
#include <QSize>

#include <optional>

class DosFileSystem;

enum class ExportFormat { Csv, Markdown, Html, Svg };

// The format a file name's extension asks for: .csv, .md, .html or .htm, .svg.
std::optional<ExportFormat> exportFormatOf(const QString &name);

// The graph as an SVG document, drawn by the window's own drawing code.
QByteArray comparisonSvg(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns,
                         QSize size = QSize(960, 640));
// One page that needs nothing else: the graph as inline SVG, the table, and every set's
// information lines, notes, runs, conditions and warnings.
QString comparisonHtml(const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns);
QByteArray exportBytes(ExportFormat format, const QList<ComparisonSet> &sets,
                       const QList<ComparisonColumn> &columns);
// Writes the export to a DOS path through the file layer's atomic save; a DOS error number.
int saveExport(DosFileSystem &fs, const QString &dosPath, ExportFormat format,
               const QList<ComparisonSet> &sets, const QList<ComparisonColumn> &columns);
