#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Test classes kept in files of their own, run by tst_platform's main after TestPlatform.
using TestClassMaker = std::function<std::unique_ptr<QObject>()>;
bool addPlatformTestClass(TestClassMaker make);
// Runs first and every added class; test functions named on the command line run in
// the classes that have them.
int runPlatformTests(QObject &first, int argc, char **argv);
