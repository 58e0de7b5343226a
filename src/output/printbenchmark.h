#pragma once

class TKWBench;

// "&Print Benchmark": the main window's picture on the default printer.
void printBenchmark(TKWBench &app);
