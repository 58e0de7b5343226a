#pragma once

struct AppContext;

// "&Index": the help window, brought to the front when it is up already.
void showHelpIndex(AppContext &context);
