/*
 * Tests how chooseProgramDirectory picks and fills the folder the program works in, and what an
 * install of the build puts on disk. The folder tests lay out a portable folder, or a prefix with
 * bin and share/tkwbench, in a temporary folder, call chooseProgramDirectory with a user folder
 * beside it, and then look at the files themselves. HostFileOperations runs the call on the disk
 * as it is; FaultyFileOperations first takes a FileFaults that refuses write access or runs out of
 * space. The other tests install into a temporary prefix and run outside checkers over the result,
 * or compare two files of the source tree.
 */
#include "platform/dos/fileoperations.h"
#include "platform/dos/programdirectory.h"
#include "platform/testing/faultyfileoperations.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes over what is there, which the seeding test uses to play a user's save. QVERIFY returns
// only from this helper: a file that cannot be opened marks the test as failed, but the caller
// goes on.
void writeFile(const QString &path, const QByteArray &data)
{
    // QFile creates no folders, so a path such as WINDOWS/SYSTEM/TADA.WAV needs its parents made
    // first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A file that cannot be opened reads as empty, the same as an empty one, so tests for absence ask
// QFileInfo::exists instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs the private slots as tests, in the order declared here. The class has no fields and
// the tests that write do so in temporary folders of their own, so each can also be run alone by
// name.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void writablePortableFolderIsKept();
    void readOnlyInstallSeedsTheUserDataDirectoryOnce();
    void copiesOfReadOnlyShippedFilesAreTheUsers();
    void seedingCopiesDataOnly();
    void seedingWritesThroughNoPlantedLink();
    void copyTheDiskCannotTakeLeavesNoPart();
    void installedFilesAreCompleteAndValid();
    void releaseDateIsTheChangelogs();
};

// A program folder that can be written is returned unchanged, although a user folder is offered
// too.
void TestInstall::writablePortableFolderIsKept()
{
    QTemporaryDir root;
    const QString portable = root.filePath("program");
    writeFile(portable + "/WINDOWS/TADA.WAV", "RIFF");
    HostFileOperations files;
    const QString chosen = chooseProgramDirectory(files, portable, root.filePath("user"));
    QCOMPARE(chosen, portable);
    // Not even an empty user folder may be left behind.
    QVERIFY(!QFileInfo::exists(root.filePath("user")));
}

// Three calls with the same arguments stand for three starts of the program. The first fills the
// user folder; the second and third must leave it as the user has made it.
void TestInstall::readOnlyInstallSeedsTheUserDataDirectoryOnce()
{
    QTemporaryDir root;
    const QString prefix = root.filePath("usr");
    writeFile(prefix + "/share/tkwbench/REF486.TKW", "shipped reference");
    writeFile(prefix + "/share/tkwbench/TKWBENCH.INI", "shipped setup");
    writeFile(prefix + "/share/tkwbench/WINDOWS/TADA.WAV", "RIFF");
    // Only bin is passed to the call, so the shipped files have to be found from there, in
    // share/tkwbench of the same prefix.
    QDir().mkpath(prefix + "/bin");
    const QString user = root.filePath("home/.local/share/tkwbench");
    HostFileOperations files;

    QCOMPARE(chooseProgramDirectory(files, prefix + "/bin", user), user);
    QCOMPARE(readFile(user + "/REF486.TKW"), QByteArray("shipped reference"));
    QCOMPARE(readFile(user + "/WINDOWS/TADA.WAV"), QByteArray("RIFF"));

    // The user's own setup survives the next start.
    writeFile(user + "/TKWBENCH.INI", "saved by the user");
    QCOMPARE(chooseProgramDirectory(files, prefix + "/bin", user), user);
    QCOMPARE(readFile(user + "/TKWBENCH.INI"), QByteArray("saved by the user"));

    // What the user deletes stays deleted, also the setup file.
    QVERIFY(QFile::remove(user + "/REF486.TKW"));
    QVERIFY(QFile::remove(user + "/TKWBENCH.INI"));
    // A missing file is no sign that the folder still needs seeding; if it were, this start would
    // bring both files back.
    QCOMPARE(chooseProgramDirectory(files, prefix + "/bin", user), user);
    QVERIFY(!QFileInfo::exists(user + "/REF486.TKW"));
    QVERIFY(!QFileInfo::exists(user + "/TKWBENCH.INI"));
}

// A portable folder made read-only is seeded from itself: its executable and other
// program files stay where they are.
void TestInstall::seedingCopiesDataOnly()
{
    QTemporaryDir root;
    const QString program = root.filePath("program");
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the E
    // of ELF would become part of the number.
    writeFile(program + "/tkwbench", "\x7f"
                                     "ELF executable");
    writeFile(program + "/libtkw.so", "\x7f"
                                      "ELF library");
    writeFile(program + "/io.github.tkwbench.desktop", "[Desktop Entry]");
    writeFile(program + "/TKWBENCH.INI", "shipped setup");
    writeFile(program + "/REF486.TKW", "shipped reference");
    // The extension counts in lower case too, and the copy keeps its spelling.
    writeFile(program + "/mine.tkw", "lower-case benchmark");
    writeFile(program + "/WINDOWS/SYSTEM.INI", "[boot.description]");
    writeFile(program + "/WINDOWS/SYSTEM/TADA.WAV", "RIFF");
    // Unlike WINDOWS, this folder must not turn up in the user folder.
    writeFile(program + "/plugins/platforms/libq.so", "plugin");
    const QString user = root.filePath("data/tkwbench");

    // Read-only for root too.
    FaultyFileOperations files;
    FileFaults readOnly;
    // Permission bits do not hold root back, so the refusal comes from the fault, whoever runs the
    // test. The copies below still succeed under it: it touches the question of write access, not
    // the writing.
    readOnly.writeAccessErrno = EACCES;
    files.setFaults(&readOnly);
    QCOMPARE(chooseProgramDirectory(files, program, user), user);
    QDir seeded(user);
    // The whole list is compared, so one entry too many fails as well. Sorting by name puts
    // capitals before small letters, hence mine.tkw last, and hidden names such as .seeded are not
    // listed without QDir::Hidden.
    QCOMPARE(seeded.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({"REF486.TKW", "TKWBENCH.INI", "WINDOWS", "mine.tkw"}));
    QCOMPARE(readFile(user + "/WINDOWS/SYSTEM/TADA.WAV"), QByteArray("RIFF"));
    QCOMPARE(readFile(user + "/WINDOWS/SYSTEM.INI"), QByteArray("[boot.description]"));
}

// The user folder exists before the first start and already holds links under two names that the
// seeding uses: its marker and a shipped file.
void TestInstall::seedingWritesThroughNoPlantedLink()
{
    QTemporaryDir root;
    const QString prefix = root.filePath("usr");
    writeFile(prefix + "/share/tkwbench/REF486.TKW", "shipped reference");
    writeFile(prefix + "/share/tkwbench/WINDOWS/TADA.WAV", "RIFF");
    QDir().mkpath(prefix + "/bin");
    const QString user = root.filePath("home/.local/share/tkwbench");
    QDir().mkpath(user);
    // Links to files that do not exist yet: following one would create its target.
    QVERIFY(QFile::link(root.filePath("marker-target"), user + "/.seeded"));
    QVERIFY(QFile::link(root.filePath("copy-target"), user + "/REF486.TKW"));

    HostFileOperations files;
    // The returned path is not compared; what counts here is what the call creates.
    chooseProgramDirectory(files, prefix + "/bin", user);
    QVERIFY(!QFileInfo::exists(root.filePath("marker-target")));
    QVERIFY(!QFileInfo::exists(root.filePath("copy-target")));
    // The marker's link must also stay a link, not be replaced by a plain file.
    QVERIFY(QFileInfo(user + "/.seeded").isSymLink());
}

// Neither file fits: one has 17 bytes, the other 4, and the disk takes 2. The user folder is
// chosen all the same, without them.
void TestInstall::copyTheDiskCannotTakeLeavesNoPart()
{
    QTemporaryDir root;
    const QString prefix = root.filePath("usr");
    writeFile(prefix + "/share/tkwbench/REF486.TKW", "shipped reference");
    writeFile(prefix + "/share/tkwbench/WINDOWS/TADA.WAV", "RIFF");
    QDir().mkpath(prefix + "/bin");
    const QString user = root.filePath("data/tkwbench");
    FaultyFileOperations files;
    FileFaults full;
    full.spaceLeft = 2; // the first copy gets part of its bytes on disk
    // The faults are passed by pointer, so the object must outlive the call, and its hit count can
    // be read afterwards.
    files.setFaults(&full);

    QCOMPARE(chooseProgramDirectory(files, prefix + "/bin", user), user);
    // Proves that the disk did refuse. Missing files alone would also fit a seeding that never
    // tried to copy.
    QCOMPARE(full.hits, 2);
    QVERIFY(QFileInfo(user + "/WINDOWS").isDir());
    // A file cut off after two bytes would exist, so its absence shows that the part was removed
    // again.
    QVERIFY(!QFileInfo::exists(user + "/REF486.TKW"));
    QVERIFY(!QFileInfo::exists(user + "/WINDOWS/TADA.WAV"));
}

// A copy that takes over its source's permissions would leave the user with files that cannot be
// saved.
void TestInstall::copiesOfReadOnlyShippedFilesAreTheUsers()
{
    QTemporaryDir root;
    const QString prefix = root.filePath("usr");
    const QString shipped = prefix + "/share/tkwbench";
    writeFile(shipped + "/REF486.TKW", "shipped reference");
    writeFile(shipped + "/WINDOWS/SYSTEM.INI", "[boot.description]");
    // Read permission alone for owner, group and others, mode 0444.
    for (const QString &file : {shipped + "/REF486.TKW", shipped + "/WINDOWS/SYSTEM.INI"})
        QVERIFY(
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QDir().mkpath(prefix + "/bin");
    const QString user = root.filePath("data/tkwbench");

    HostFileOperations files;
    QCOMPARE(chooseProgramDirectory(files, prefix + "/bin", user), user);
    for (const QString &file : {user + "/REF486.TKW", user + "/WINDOWS/SYSTEM.INI"}) {
        QFile copy(file);
        // Needs read and write permission at once, which an ordinary user would not have on a copy
        // still at 0444.
        QVERIFY2(copy.open(QIODevice::ReadWrite), qPrintable(file));
    }
}

// Installs the build into an empty prefix, then checks in turn that the files are there, that the
// desktop and metainfo files pass their validators, that the MIME package compiles, and that the
// man page renders.
void TestInstall::installedFilesAreCompleteAndValid()
{
    // The checkers come with the test extras; a build from "run" alone has none of them.
    for (const char *tool :
         {"desktop-file-validate", "appstreamcli", "update-mime-database", "groff"}) {
        // One missing tool skips the whole test, before anything is installed.
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("%1 is missing: scripts/tkw.sh test installs it").arg(tool)));
    }
    QTemporaryDir prefix;
    QProcess install;
    install.start("cmake", {"--install", TKW_BUILD_DIR, "--prefix", prefix.path()});
    // False after 60 seconds, and also when cmake could not be started, so the exit code is read
    // only from a process that ended.
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    const QStringList expected = {
        "bin/tkwbench",
        "share/tkwbench/REF486.TKW",
        "share/tkwbench/TKWBENCH.INI",
        "share/tkwbench/WINDOWS",
        "share/applications/io.github.tkwbench.desktop",
        "share/mime/packages/io.github.tkwbench.xml",
        "share/doc/tkwbench/COPYING",
        "share/metainfo/io.github.tkwbench.metainfo.xml",
        "share/man/man1/tkwbench.1",
        "share/icons/hicolor/32x32/apps/tkwbench.png",
        "share/icons/hicolor/48x48/apps/tkwbench.png",
        "share/icons/hicolor/256x256/apps/tkwbench.png",
    };
    // Paths are relative to the prefix. An entry may be a folder, as WINDOWS is, so this asks only
    // whether it exists.
    for (const QString &file : expected)
        QVERIFY2(QFileInfo::exists(prefix.filePath(file)), qPrintable(file));
    // The printer and sound module, where the installed executable looks for it.
    QDirIterator lib(prefix.path(), {"tkwbench-devices.so"}, QDir::Files,
                     QDirIterator::Subdirectories);
    QVERIFY(lib.hasNext());
    const QString module = lib.next();
    // The search leaves open which library folder the system uses; only the last folder's name is
    // fixed.
    QCOMPARE(QFileInfo(module).dir().dirName(), QString("tkwbench"));
    // The macro is a string literal joined to bin/, so the path it holds counts from the
    // executable's folder.
    QVERIFY(QFileInfo(prefix.filePath("bin/" TKW_DEVICES_DIR "/tkwbench-devices.so")).isFile());
    // The trend chart's module beside it.
    QVERIFY(QFileInfo(prefix.filePath("bin/" TKW_DEVICES_DIR "/tkwbench-charts.so")).isFile());

    // The validator's name is also the message when it does not finish. With --no-net, the result
    // of appstreamcli does not depend on a connection.
    const struct
    {
        const char *validator;
        QStringList arguments;
    } checks[] = {
        {"desktop-file-validate",
         {prefix.filePath("share/applications/io.github.tkwbench.desktop")}},
        {"appstreamcli",
         {"validate", "--no-net",
          prefix.filePath("share/metainfo/io.github.tkwbench.metainfo.xml")}},
    };
    for (const auto &check : checks) {
        QProcess validator;
        validator.start(check.validator, check.arguments);
        QVERIFY2(validator.waitForFinished(60000), check.validator);
        QVERIFY2(validator.exitCode() == 0, validator.readAllStandardOutput().constData());
    }

    // The MIME database built from the package knows benchmark files by name and content.
    QProcess mime;
    // The tool takes the folder above packages and writes globs2 and magic into it, the files read
    // below.
    mime.start("update-mime-database", {prefix.filePath("share/mime")});
    QVERIFY(mime.waitForFinished(60000));
    QVERIFY2(mime.exitCode() == 0, mime.readAllStandardError().constData());
    QCOMPARE(mime.readAllStandardError(), QByteArray());
    // A line in globs2 starts with a weight, as in 50:application/x-tkw-benchmark:*.tkw; the
    // search leaves the weight open.
    QVERIFY(readFile(prefix.filePath("share/mime/globs2"))
                .contains("application/x-tkw-benchmark:*.tkw"));
    QVERIFY(readFile(prefix.filePath("share/mime/magic")).contains("TKW Benchmark 3.0"));
    // The desktop entry must name the very type the MIME package defines, or benchmark files would
    // not lead to the program.
    QVERIFY(readFile(prefix.filePath("share/applications/io.github.tkwbench.desktop"))
                .contains("MimeType=application/x-tkw-benchmark;"));

    // The man page renders without a warning and names the licence.
    QProcess man;
    // With -ww groff gives all its warnings, and with -z it formats the page without printing it.
    man.start("groff",
              {"-man", "-ww", "-z", "-Tutf8", prefix.filePath("share/man/man1/tkwbench.1")});
    QVERIFY(man.waitForFinished(60000));
    QCOMPARE(man.exitCode(), 0);
    // Warnings leave the exit code at 0, so only silence here shows that there were none.
    QCOMPARE(man.readAllStandardError(), QByteArray());
    // The page's source is searched, not the rendered text, hence the .SH requests.
    const QByteArray page = readFile(prefix.filePath("share/man/man1/tkwbench.1"));
    for (const char *section : {".SH ENVIRONMENT", ".SH FILES", ".SH SEE ALSO", "XDG_DATA_HOME",
                                "QT_QPA_PLATFORM", "GNU General Public License"})
        QVERIFY2(page.contains(section), section);
    QVERIFY(readFile(prefix.filePath("share/doc/tkwbench/COPYING"))
                .contains("GNU GENERAL PUBLIC LICENSE"));
}

// The AppStream release is the one the Debian changelog names, on the same day.
void TestInstall::releaseDateIsTheChangelogs()
{
    const QByteArray changelog = readFile(TKW_TEST_DATA "/../../debian/changelog");
    // Takes day, month and year from the line that closes an entry, without weekday and time. The
    // multiline option lets ^ match at each line, and the first match belongs to the newest entry,
    // which stands at the top.
    const QRegularExpressionMatch entry =
        QRegularExpression("^ -- .*>  \\w+, (\\d+ \\w+ \\d+) ", QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(changelog));
    QVERIFY(entry.hasMatch());
    // The C locale reads the English month names whatever locale the tests run in.
    const QDate date = QLocale::c().toDate(entry.captured(1), "d MMM yyyy");
    QVERIFY(date.isValid());
    // The version stands in the first parentheses of the changelog: from "name (1.2) stable" this
    // keeps "1.2) stable" and what follows, and the next statement cuts at the closing one.
    const QByteArray version = changelog.mid(changelog.indexOf('(') + 1);
    // Searched for as plain text, so the metainfo file must write the version before the date,
    // with this spacing, and close the element at once.
    const QByteArray release = "<release version=\"" + version.left(version.indexOf(')')) +
                               "\" date=\"" + date.toString(Qt::ISODate).toLatin1() + "\"/>";
    QVERIFY2(readFile(TKW_TEST_DATA "/../../data/desktop/io.github.tkwbench.metainfo.xml")
                 .contains(release),
             release.constData());
}

// Needs no display: the tests run on a QCoreApplication.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
