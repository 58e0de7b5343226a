/*
 * Turns the argument list into one CommandLine: a mode with the values it reads, or a one-line
 * error. QCommandLineParser splits the arguments, then option values are checked on their own,
 * then one chain of branches picks the mode and refuses options that do not belong to it. The
 * first problem found ends the parse through failure, which starts from a fresh CommandLine, so
 * nothing parsed before it reaches the caller. The order of the branches decides which mode wins
 * where several are named.
 */
#include "commandline.h"

#include "platform/history/historyserver.h"

#include <QCommandLineParser>

namespace {
CommandLine failure(const QString &message)
{
    CommandLine result;
    result.mode = CommandLine::Mode::Error;
    result.error = message;
    return result;
}

bool isDrive(const QString &text)
{
    // The size is tested first, which makes both at() calls valid. The limit of 128 keeps out
    // letters such as É, which isLetter accepts. So d: passes, while D and 1: do not.
    return text.size() == 2 && text.at(0).isLetter() && text.at(0).unicode() < 128 &&
           text.at(1) == QLatin1Char(':');
}

// The one line for an argument list the parser refused.
QString parserFailure(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Qt gives the names without their dashes, so they are put back by length: one dash for a
    // single letter, two for a longer name. The first unknown name is enough for a one-line
    // message.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        return QStringLiteral("unknown option: %1%2")
            .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    }
    // Otherwise an option that takes a value came last.
    if (!arguments.isEmpty() && arguments.last().startsWith(QLatin1Char('-')))
        return QStringLiteral("%1 needs a value").arg(arguments.last());
    return parser.errorText();
}

// A group of --sort: the test's name as --run takes it, or total.
int compareGroup(const QString &value)
{
    // The position is the result, so the order matters to whoever reads sortGroup: --sort Video
    // gives 2. A name added here also needs the loop's bound of 4 raised.
    const QString names[] = {QStringLiteral("cpu"), QStringLiteral("disk"), QStringLiteral("video"),
                             QStringLiteral("total")};
    for (int group = 0; group < 4; ++group) {
        if (value.compare(names[group], Qt::CaseInsensitive) == 0)
            return group;
    }
    return -1;
}

bool isExportName(const QString &name)
{
    // The size test asks for at least one character before the ending: OUT.csv passes with 7
    // characters against 4, a bare .csv fails with 4 against 4.
    for (const char *extension : {".csv", ".md", ".html", ".htm", ".svg"}) {
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive) &&
            name.size() > qsizetype(qstrlen(extension)))
            return true;
    }
    return false;
}

// The name "&Save..." would accept: no drive, folder or pattern, .TKW when it has no
// extension, at most 12 characters.
QString saveName(const QString &value, QString &error)
{
    // Each refusal fills error and returns an empty name, and the caller goes by error. An empty
    // value comes from --save= with nothing after it.
    if (value.isEmpty()) {
        error = QStringLiteral("--save needs a file name");
        return QString();
    }
    // The colon rules out C:NAME as well as C:\NAME. The names . and .. hold no separator but
    // still mean folders.
    if (value.contains(QLatin1Char('\\')) || value.contains(QLatin1Char('/')) ||
        value.contains(QLatin1Char(':')) || value == QLatin1String(".") ||
        value == QLatin1String("..")) {
        error =
            QStringLiteral("--save takes a file name without a drive or folder, not %1").arg(value);
        return QString();
    }
    if (value.contains(QLatin1Char('*')) || value.contains(QLatin1Char('?'))) {
        error = QStringLiteral("--save takes a file name, not the pattern %1").arg(value);
        return QString();
    }
    // A dot anywhere counts as an extension, so A.B stays as it is. The length test has to follow,
    // as it measures the final name: BENCH001 grows to exactly 12 characters and passes, BENCHMARK
    // grows to 13 and is refused.
    const QString name = value.contains(QLatin1Char('.')) ? value : value + QStringLiteral(".TKW");
    if (name.size() > 12) {
        error = QStringLiteral("Filename to long: '") + name + QLatin1Char('\'');
        return QString();
    }
    return name;
}
} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    // The parse call below reports failure by its return value, where the parser's process would
    // print a message and end the program itself. An option with a third argument takes a value;
    // the others are plain switches.
    QCommandLineParser parser;
    const QCommandLineOption run(QStringLiteral("run"), QString(), QStringLiteral("TESTS"));
    const QCommandLineOption drive(QStringLiteral("drive"), QString(), QStringLiteral("X:"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QString(), QStringLiteral("N"));
    const QCommandLineOption warmup(QStringLiteral("warmup"), QString(), QStringLiteral("N"));
    const QCommandLineOption save(QStringLiteral("save"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption compare(QStringLiteral("compare"));
    const QCommandLineOption check(QStringLiteral("check"));
    const QCommandLineOption sort(QStringLiteral("sort"), QString(), QStringLiteral("TEST"));
    const QCommandLineOption csv(QStringLiteral("csv"));
    const QCommandLineOption markdown(QStringLiteral("markdown"));
    const QCommandLineOption exportTo(QStringLiteral("export"), QString(), QStringLiteral("OUT"));
    const QCommandLineOption history(QStringLiteral("history"));
    const QCommandLineOption historyImport(QStringLiteral("history-import"));
    const QCommandLineOption noHistory(QStringLiteral("no-history"));
    const QCommandLineOption historyDb(QStringLiteral("history-db"), QString(),
                                       QStringLiteral("URL"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({run, drive, repeat, warmup, save, json, compare, check, sort, csv, markdown,
                       exportTo, help, version, history, historyImport, noHistory, historyDb});
    // The parser skips the first element as the program's name, and arguments comes without one.
    // Unless a name is put in front, the first real argument would be lost.
    if (!parser.parse(QStringList{QStringLiteral("tkwbench")} + arguments))
        return failure(parserFailure(parser, arguments));

    CommandLine result;
    // A value that is itself an option means the option's own value was left out.
    for (const QCommandLineOption *option :
         {&run, &drive, &repeat, &warmup, &save, &sort, &exportTo, &historyDb}) {
        const QString name = option->names().first();
        // The parser takes the next argument as a value whatever it looks like: --drive --json
        // would set drive to --json and leave json unset. The test is for two dashes, so --warmup
        // -5 goes on to the message about its range.
        if (parser.isSet(*option) && parser.value(*option).startsWith(QLatin1String("--")))
            return failure(QStringLiteral("--%1 needs a value").arg(name));
    }
    // Where an option is repeated, value gives the last one, so --run cpu --run disk runs disk.
    // The lower-case form is stored, while the message shows the text as typed.
    if (parser.isSet(run)) {
        const QString value = parser.value(run);
        result.tests = value.toLower();
        if (result.tests != QLatin1String("all") && result.tests != QLatin1String("cpu") &&
            result.tests != QLatin1String("disk") && result.tests != QLatin1String("video"))
            return failure(QStringLiteral("unknown test: %1 (all, cpu, disk or video)").arg(value));
    }
    if (parser.isSet(drive)) {
        const QString value = parser.value(drive);
        if (!isDrive(value))
            return failure(QStringLiteral("--drive needs a drive such as D:, not %1").arg(value));
        result.drive = value.toUpper();
    }
    if (parser.isSet(repeat)) {
        const QString value = parser.value(repeat);
        bool ok = false;
        // With auto, repeat keeps its default of 1 and the conversion and range test are skipped.
        // Otherwise text such as 3x leaves ok false and is refused.
        result.repeatAuto = value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
        if (!result.repeatAuto)
            result.repeat = value.toInt(&ok);
        if (!result.repeatAuto && (!ok || result.repeat < 1 || result.repeat > 1000))
            return failure(
                QStringLiteral("--repeat needs a whole number from 1 to 1000 or auto, not %1")
                    .arg(value));
    }
    if (parser.isSet(warmup)) {
        const QString value = parser.value(warmup);
        bool ok = false;
        // Zero is allowed, unlike for --repeat, and means no discarded runs. Text that is no
        // number also converts to 0, so ok has to be tested along with the range.
        result.warmup = value.toInt(&ok);
        if (!ok || result.warmup < 0 || result.warmup > 100)
            return failure(
                QStringLiteral("--warmup needs a whole number from 0 to 100, not %1").arg(value));
    }
    if (parser.isSet(save)) {
        QString error;
        result.save = saveName(parser.value(save), error);
        if (!error.isEmpty())
            return failure(error);
    }
    // Stored without a check, since its use depends on the mode: a run, a check, a comparison and
    // the history list accept it, while the import refuses it further down.
    result.json = parser.isSet(json);
    if (parser.isSet(historyDb)) {
        // The message never repeats the address: it may hold a password.
        QString error;
        if (!parseHistoryServer(parser.value(historyDb), error))
            return failure(QStringLiteral("--history-db: %1").arg(error));
        result.historyDb = parser.value(historyDb);
    }
    result.csv = parser.isSet(csv);
    result.noHistory = parser.isSet(noHistory);

    const QStringList positional = parser.positionalArguments();
    // These four belong to --run. --check accepts --drive too, which is why its branch tests the
    // other three one by one instead of using this flag.
    const bool runOptions =
        parser.isSet(drive) || parser.isSet(repeat) || parser.isSet(save) || parser.isSet(warmup);
    // The first branch that matches decides the mode, so --help --run cpu shows the help. The
    // value checks above have already run, so --help --run fast still fails.
    if (parser.isSet(help) || parser.isSet(version)) {
        if (!positional.isEmpty())
            return failure(QStringLiteral("unexpected argument: %1").arg(positional.first()));
        result.mode = parser.isSet(help) ? CommandLine::Mode::Help : CommandLine::Mode::Version;
    } else if (parser.isSet(history) || parser.isSet(historyImport)) {
        // An option added to the parser that the history modes should refuse has to be named here,
        // or it passes unnoticed. The last part refuses the two history modes together.
        if (parser.isSet(run) || parser.isSet(compare) || parser.isSet(check) || runOptions ||
            result.noHistory || parser.isSet(sort) || parser.isSet(markdown) ||
            parser.isSet(exportTo) || (parser.isSet(history) && parser.isSet(historyImport)))
            return failure(QStringLiteral("--history and --history-import take no other options"
                                          " but --json or --csv"));
        if (result.json && result.csv)
            return failure(QStringLiteral("--json and --csv do not combine"));
        if (parser.isSet(history)) {
            if (!positional.isEmpty())
                return failure(QStringLiteral("unexpected argument: %1").arg(positional.first()));
            result.mode = CommandLine::Mode::History;
        } else {
            if (positional.isEmpty())
                return failure(QStringLiteral("--history-import needs benchmark files"));
            if (result.json || result.csv)
                return failure(QStringLiteral("--history-import takes no --json or --csv"));
            result.mode = CommandLine::Mode::HistoryImport;
            result.files = positional;
        }
    } else if (parser.isSet(check)) {
        if (parser.isSet(run) || parser.isSet(compare))
            return failure(QStringLiteral("--check runs no test; it does not combine with --run "
                                          "or --compare"));
        if (parser.isSet(repeat) || parser.isSet(save) || parser.isSet(warmup) || result.noHistory)
            return failure(QStringLiteral("these options need --run"));
        if (parser.isSet(sort) || parser.isSet(csv) || parser.isSet(markdown) ||
            parser.isSet(exportTo))
            return failure(QStringLiteral("these options need --compare"));
        if (!positional.isEmpty())
            return failure(QStringLiteral("unexpected argument: %1").arg(positional.first()));
        result.mode = CommandLine::Mode::Check;
    } else if (parser.isSet(compare)) {
        if (parser.isSet(run))
            return failure(QStringLiteral("--run and --compare do not combine"));
        if (runOptions)
            return failure(QStringLiteral("these options need --run"));
        // --compare is a switch without a value, so BASE and the sets after it arrive as plain
        // arguments.
        if (positional.size() < 2 || positional.size() > 8)
            return failure(QStringLiteral("--compare needs two to eight sets"));
        // Each flag counts as 0 or 1, so the sum is the number of formats asked for. None leaves
        // the plain text table.
        if (int(result.json) + int(parser.isSet(csv)) + int(parser.isSet(markdown)) > 1)
            return failure(QStringLiteral("--json, --csv and --markdown do not combine"));
        if (parser.isSet(sort)) {
            result.sortGroup = compareGroup(parser.value(sort));
            if (result.sortGroup < 0)
                return failure(QStringLiteral("--sort needs cpu, disk, video or total, not %1")
                                   .arg(parser.value(sort)));
        }
        if (parser.isSet(exportTo)) {
            result.exportFile = parser.value(exportTo);
            // exportTo takes the format from this name without testing that there is one, so the
            // ending has to be settled here.
            if (!isExportName(result.exportFile))
                return failure(
                    QStringLiteral("--export needs a name ending in .csv, .md, .html or .svg"));
        }
        result.mode = CommandLine::Mode::Compare;
        result.csv = parser.isSet(csv);
        result.markdown = parser.isSet(markdown);
        // As named: the comparison finds each where `tkwbench FILE.TKW` would.
        result.files = positional;
    } else if (parser.isSet(sort) || parser.isSet(csv) || parser.isSet(markdown) ||
               parser.isSet(exportTo)) {
        // This stands before the run branch, so --run cpu --csv ends here too. --json is left out
        // because a run accepts it.
        return failure(QStringLiteral("these options need --compare"));
    } else if (parser.isSet(run)) {
        if (!positional.isEmpty())
            return failure(QStringLiteral("unexpected argument: %1").arg(positional.first()));
        result.mode = CommandLine::Mode::Run;
    } else if (runOptions || result.json || result.noHistory) {
        return failure(QStringLiteral("these options need --run"));
    } else {
        // As before options existed: the whole text names a benchmark file.
        result.file = positional.join(QLatin1Char(' '));
    }
    // Without any option, the words MY and RUN.TKW give the file name MY RUN.TKW, and no arguments
    // at all leave it empty with the mode still Window.
    return result;
}

QString commandLineUsage()
{
    // This text is not built from the options, so a new option or limit has to be entered here as
    // well. The counts it quotes are enforced above: two to eight sets, and 12 characters for an
    // 8.3 name.
    return QStringLiteral(
        "Usage: tkwbench [FILE.TKW]\n"
        "       tkwbench --run all|cpu|disk|video [--drive X:] [--repeat N|auto] [--save NAME.TKW] "
        "[--warmup N] [--json]\n"
        "       tkwbench --compare BASE B [C ...] [--sort cpu|disk|video|total]\n"
        "                [--json|--csv|--markdown] [--export OUT.csv|OUT.md|OUT.html|OUT.svg]\n"
        "       tkwbench --history [--json|--csv]\n"
        "       tkwbench --history-import FILE.TKW...\n"
        "       tkwbench --check [--drive X:] [--json]\n"
        "\n"
        "Without options the benchmark window opens; a benchmark file named on the\n"
        "command line is loaded and shown.\n"
        "\n"
        "  --run TESTS        run the tests without the main window and print the scores\n"
        "  --drive X:         test this drive in this run only\n"
        "  --repeat N         run each test N times; the median run counts (for an even N\n"
        "                     the lower of the two middle runs), printed with the spread\n"
        "                     (interquartile range / median)\n"
        "  --repeat auto      run each test 3 to 15 times, until the spread is at most 3 %\n"
        "  --warmup N         run each test N times more first and count none of those runs\n"
        "  --save NAME.TKW    write the result as a benchmark file in the program's directory\n"
        "                     (a name of at most 8.3 characters, without drive or folder)\n"
        "  --compare BASE B   show up to eight sets (benchmark files, --run --json output)\n"
        "                     side by side, each as multiples of BASE; with runs an\n"
        "                     interval of 95 % on every multiple\n"
        "  --sort TEST        order the sets after BASE by that test's multiple\n"
        "  --no-history       keep nothing of this run in the run history\n"
        "  --history          list the runs kept in the run history, newest first\n"
        "  --history-import F keep benchmark files in the run history, one run each\n"
        "  --check            say whether the machine is ready for a run, and what to fix;\n"
        "                     exit status 0 when ready, 2 when not\n"
        "  --json             print the result as one JSON object (--history: an array)\n"
        "  --csv, --markdown  print the comparison's table (--history: the list) as CSV or\n"
        "                     Markdown\n"
        "  --export OUT       write the comparison to OUT: .csv, .md, .html or .svg\n"
        "  --history-db URL   keep the runs in a lab's history on a PostgreSQL server,\n"
        "                     postgresql://USER@HOST[:PORT]/DB; the password, where the\n"
        "                     server asks for one, comes from ~/.pgpass, never from here\n"
        "  -h, --help         show this text\n"
        "  -v, --version      show the program's name and version\n"
        "\n"
        "Options take their value as --opt value or --opt=value.\n"
        "\n"
        "Report bugs to: <https://github.com/tkwbench/tkwbench/issues>\n"
        "TKW-Windows-Benchmark home page: <https://github.com/tkwbench/tkwbench>\n");
}

QString commandLineVersion()
{
    return QStringLiteral(
        "tkwbench (TKW-Windows-Benchmark) 3.0\n"
        "Copyright (C) 2026 The TKW Benchmark developers\n"
        "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n");
}
