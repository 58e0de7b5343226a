#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <memory>

// A suite's executable holds one QtTest class per class under test, each in a file of its
// own that registers it with TKW_TEST_CLASS; TKW_TEST_CLASSES_MAIN runs them all, by name,
// and test functions named on the command line run in the classes that have them.
using TestClassMaker = std::function<std::unique_ptr<QObject>()>;
bool addTestClass(const char *name, TestClassMaker make);
int runTestClasses(int argc, char **argv);

#define TKW_TEST_CLASS(Class)                                                                      \
    namespace {                                                                                    \
    const bool Class##Registered =                                                                 \
        addTestClass(#Class, [] { return std::unique_ptr<QObject>(new Class); });                  \
    }

#define TKW_TEST_CLASSES_MAIN(Application)                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        Application application(argc, argv);                                                       \
        return runTestClasses(argc, argv);                                                         \
    }
