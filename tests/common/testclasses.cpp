/*
 * Collects test classes that register themselves during static initialisation and runs them one
 * after another in name order. runTestClasses() makes each object, filters the command line for it
 * and adds up the failures as the exit status.
 */
#include "testclasses.h"

#include <QMetaMethod>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace {
// By name, so that the classes run in the same order whatever order the files register in.
std::map<std::string, TestClassMaker> &makers()
{
    // Created on first use, because registrations in other files may run before this file's own
    // statics.
    static std::map<std::string, TestClassMaker> classes;
    return classes;
}

bool hasTestFunction(const QObject &tests, const QByteArray &name)
{
    const QMetaObject *meta = tests.metaObject();
    // Starting at methodOffset() leaves out QObject's own methods.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        // In "table:by cpu" the part after the colon is a data row, so only "table" is compared.
        if (meta->method(i).name() == name.split(':').first())
            return true;
    }
    return false;
}

// The arguments for one class: every option, and of the named functions those it has.
std::vector<char *> argumentsFor(const QObject &tests, int argc, char **argv, bool &runs)
{
    static const QByteArrayList withValue{"-o",          "-maxwarnings", "-eventdelay", "-keydelay",
                                          "-mousedelay", "-seed",        "-repeat"};
    std::vector<char *> arguments{argv[0]};
    bool named = false;
    bool mine = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith('-')) {
            arguments.push_back(argv[i]);
            // The value has to travel with its option, or it would be taken for a function name.
            if (withValue.contains(argument) && i + 1 < argc)
                arguments.push_back(argv[++i]);
            continue;
        }
        named = true;
        if (hasTestFunction(tests, argument)) {
            mine = true;
            arguments.push_back(argv[i]);
        }
    }
    // With no function named every class runs; otherwise only those having one.
    runs = !named || mine;
    return arguments;
}
} // namespace

bool addTestClass(const char *name, TestClassMaker make)
{
    // False for a name already registered: the first maker stays.
    return makers().emplace(name, std::move(make)).second;
}

int runTestClasses(int argc, char **argv)
{
    int failed = 0;
    for (const auto &[name, make] : makers()) {
        const std::unique_ptr<QObject> tests = make();
        bool runs = false;
        std::vector<char *> arguments = argumentsFor(*tests, argc, argv, runs);
        if (runs)
            failed += QTest::qExec(tests.get(), int(arguments.size()), arguments.data());
    }
    return failed;
}
