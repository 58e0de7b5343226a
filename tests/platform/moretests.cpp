/*
 * Gathers makers of test objects while statics are initialised, then hands the caller's first
 * object and one fresh object per maker to QTest::qExec in turn. Each class that runs gets the
 * options, but only the function names it declares, because Qt Test stops at a name the class
 * lacks. The result is the sum of the failures.
 */
#include "moretests.h"

#include <QMetaMethod>
#include <QTest>

#include <vector>

namespace {
// Built on first use, so a static in another file can register whatever the order of
// initialisation.
std::vector<TestClassMaker> &makers()
{
    static std::vector<TestClassMaker> list;
    return list;
}

// methodOffset() leaves out QObject's inherited methods; "paths:star" is looked up as "paths".
bool hasTestFunction(const QObject &tests, const QByteArray &name)
{
    const QMetaObject *meta = tests.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == name.split(':').first())
            return true;
    }
    return false;
}

// The arguments for one class: every option, and of the named functions those it has.
std::vector<char *> argumentsFor(const QObject &tests, int argc, char **argv, bool &runs)
{
    // In "-seed 5" the 5 belongs to the option and must not be taken for a function name.
    static const QByteArrayList withValue{"-o",          "-maxwarnings", "-eventdelay", "-keydelay",
                                          "-mousedelay", "-seed",        "-repeat"};
    std::vector<char *> arguments{argv[0]};
    bool named = false;
    bool mine = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith('-')) {
            arguments.push_back(argv[i]);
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
    // A class without a match is skipped: qExec given no names would run all its functions.
    runs = !named || mine;
    return arguments;
}
} // namespace

bool addPlatformTestClass(TestClassMaker make)
{
    makers().push_back(std::move(make));
    return true;
}

int runPlatformTests(QObject &first, int argc, char **argv)
{
    int failed = 0;
    const auto run = [&](QObject &tests) {
        bool runs = false;
        std::vector<char *> arguments = argumentsFor(tests, argc, argv, runs);
        if (runs)
            failed += QTest::qExec(&tests, int(arguments.size()), arguments.data());
    };
    run(first);
    for (const TestClassMaker &make : makers()) {
        const std::unique_ptr<QObject> tests = make();
        run(*tests);
    }
    return failed;
}
