#pragma once

struct AppContext;

// "&System Info": the system information window, modeless.
void showSystemInfo(AppContext &context);
