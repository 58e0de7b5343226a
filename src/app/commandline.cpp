#include "commandline.h"

#include <algorithm>

namespace {
bool isOption(const QString &argument)
{
    return argument.startsWith(QLatin1String("--"));
}

CommandLine failure(const QString &message)
{
    CommandLine result;
    result.mode = CommandLine::Mode::Error;
    result.error = message;
    return result;
}

bool isDrive(const QString &text)
{
    return text.size() == 2 && text.at(0).isLetter() && text.at(0).unicode() < 128 &&
           text.at(1) == QLatin1Char(':');
}
} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    if (std::none_of(arguments.begin(), arguments.end(), isOption)) {
        // As before options existed: the whole text names a benchmark file.
        result.file = arguments.join(QLatin1Char(' '));
        return result;
    }

    bool runOptionSeen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        if (option == QLatin1String("--help")) {
            result.mode = CommandLine::Mode::Help;
            return result;
        }
        if (option == QLatin1String("--version")) {
            result.mode = CommandLine::Mode::Version;
            return result;
        }
        if (option == QLatin1String("--json")) {
            result.json = true;
            runOptionSeen = true;
            continue;
        }
        const bool takesValue = option == QLatin1String("--run") ||
                                option == QLatin1String("--drive") ||
                                option == QLatin1String("--repeat") ||
                                option == QLatin1String("--save");
        if (!takesValue)
            return failure(isOption(option) ? QStringLiteral("unknown option: %1").arg(option)
                                            : QStringLiteral("unexpected argument: %1").arg(option));
        if (i + 1 >= arguments.size() || isOption(arguments.at(i + 1)))
            return failure(QStringLiteral("%1 needs a value").arg(option));
        const QString value = arguments.at(++i);

        if (option == QLatin1String("--run")) {
            const QString tests = value.toLower();
            if (tests != QLatin1String("all") && tests != QLatin1String("cpu") &&
                tests != QLatin1String("disk") && tests != QLatin1String("video"))
                return failure(
                    QStringLiteral("unknown test: %1 (all, cpu, disk or video)").arg(value));
            result.mode = CommandLine::Mode::Run;
            result.tests = tests;
        } else if (option == QLatin1String("--drive")) {
            if (!isDrive(value))
                return failure(QStringLiteral("--drive needs a drive such as D:, not %1").arg(value));
            result.drive = value.toUpper();
            runOptionSeen = true;
        } else if (option == QLatin1String("--repeat")) {
            bool ok = false;
            const int repeat = value.toInt(&ok);
            if (!ok || repeat < 1 || repeat > 1000)
                return failure(
                    QStringLiteral("--repeat needs a whole number from 1 to 1000, not %1").arg(value));
            result.repeat = repeat;
            runOptionSeen = true;
        } else {
            result.save = value;
            runOptionSeen = true;
        }
    }
    if (result.mode != CommandLine::Mode::Run)
        return failure(runOptionSeen ? QStringLiteral("these options need --run")
                                     : QStringLiteral("nothing to do"));
    return result;
}

QString commandLineUsage()
{
    return QStringLiteral(
        "Usage: tkwbench [FILE.TKW]\n"
        "       tkwbench --run all|cpu|disk|video [--drive X:] [--repeat N] [--save NAME.TKW] "
        "[--json]\n"
        "\n"
        "Without options the benchmark window opens; a benchmark file named on the\n"
        "command line is loaded and shown.\n"
        "\n"
        "  --run TESTS      run the tests without the main window and print the scores\n"
        "  --drive X:       test this drive in this run only\n"
        "  --repeat N       run each test N times; the median counts\n"
        "  --save NAME.TKW  write the result as a benchmark file in the program's directory\n"
        "  --json           print the result as one JSON object\n"
        "  --help           show this text\n"
        "  --version        show the program's name and version\n");
}
