#pragma once

struct AppContext;

// "&Print Benchmark": the main window's picture on the default printer.
void printBenchmark(AppContext &context);
