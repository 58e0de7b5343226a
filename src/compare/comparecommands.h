#pragma once

struct AppContext;

// "Compare Co&mputers...": the window, made on first use and afterwards only shown.
void showCompareComputers(AppContext &context);
// "E&xport...": the compare window's sets as shown, or without any the main window's
// reference and current set, to a file named in the program's file dialog; the name's
// extension chooses CSV, Markdown, HTML or SVG.
void exportComparison(AppContext &context);
