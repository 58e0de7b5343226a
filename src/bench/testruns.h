#pragma once

struct AppContext;

// Handler of the "&Run Benchmark" items MNU_Benchselectie(0..6): 0 all, 2 CPU, 3 disk,
// 4 video, 6 the continuous test; 1 and 5 are separators and run no test.
void runTestSelection(AppContext &context, int index);
// One cycle of the continuous test: CPU, disk and video, the results, then a pause of
// a second in which a click or key press in the main window is handled.
void runAllTests(AppContext &context);
