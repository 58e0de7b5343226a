/*
 * Tests the view that DosFileSystem gives of host folders as DOS drives: resolving paths, a
 * current directory for each drive, creating, reading, deleting and listing files, atomic saves,
 * error numbers, and the drive list built from a mount table. The usual course is to lay out files
 * on the host, act through DOS paths and then look at the host folder directly, so that a wrong
 * effect shows even when the returned number is right. A result of 0 is success; the other numbers
 * appear with their texts in errorTexts_data. Where a host call has to fail or end the process, a
 * FaultyFileOperations or KillingFileOperations takes the place of the ordinary host calls under
 * the same class.
 */
#include "common/testclasses.h"
#include "core/dostextfile.h"
#include "hostfiles.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/fileoperations.h"
#include "platform/testing/fakeplatform.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"
#include "savetests.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// C:\TKW\REF486.TKW, C:\Data\Report.Txt, C:\Data\Sub\deep.txt, D:\readme.txt;
// C: stands in C:\TKW, D: in its root.
void makeTree(FakePlatform &fake)
{
    // The names mix upper and lower case so that a path asked for in another case can be told from
    // the spelling on the host.
    fake.writeHostFile(QStringLiteral("C:\\TKW\\REF486.TKW"), "ref");
    fake.writeHostFile(QStringLiteral("C:\\Data\\Report.Txt"), "report");
    fake.writeHostFile(QStringLiteral("C:\\Data\\Sub\\deep.txt"), "deep");
    fake.writeHostFile(QStringLiteral("D:\\readme.txt"), "readme");
    // QCOMPARE returns from this helper alone. A failure is recorded, but the calling test runs
    // on.
    QCOMPARE(fake.fs.changeDirectory(QStringLiteral("C:\\TKW")), 0);
}

} // namespace

// The test slots build their own folders and views or need none, so they do not depend on each
// other's order. hostDrivesOfThisMachine is the one that reads the real mounts, and its checks
// have to hold for whatever machine runs it.
class TestDosView : public QObject
{
    Q_OBJECT

private slots:
    void paths_data();
    void paths();
    void eachDriveKeepsItsDirectory();
    void changeDirectoryErrors_data();
    void changeDirectoryErrors();
    void createReadDeleteCycles();
    void createMatchesAnExistingSpelling();
    void createSeesOtherProgramsAtOnce_data();
    void createSeesOtherProgramsAtOnce();
    void rootDriveOverSlash();
    void toDosPath_data();
    void toDosPath();
    void listings();
    void patterns_data();
    void patterns();
    void atomicWrite();
    void atomicWriteFailureKeepsOldFile_data();
    void atomicWriteFailureKeepsOldFile();
    void readsOnlyPlainFiles_data();
    void readsOnlyPlainFiles();
    void atomicWriteTargets_data();
    void atomicWriteTargets();
    void killedSaveLeavesNoTemporary_data();
    void killedSaveLeavesNoTemporary();
    void readOnlyDriveTouchesNothing();
    void errorTexts_data();
    void errorTexts();
    void errnoTable_data();
    void errnoTable();
    void hostDrivesOfThisMachine();
    void drivesFromMountTable_data();
    void drivesFromMountTable();
    void drivesWhereTheHostFails();
};

// op: "read" (resolveExisting + readFile), "create" (createFile "new"), "delete";
// flags: "ro" / "nr" put C: read-only / not ready. host: the host file reached, relative
// to the drives' parent folder, when the operation succeeds.
void TestDosView::paths_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("host");

    QTest::newRow("drive-relative name") << "read"
                                         << ""
                                         << "C:REF486.TKW" << 0 << "C/TKW/REF486.TKW";
    QTest::newRow("name in the current directory") << "read"
                                                   << ""
                                                   << "REF486.TKW" << 0 << "C/TKW/REF486.TKW";
    QTest::newRow("root of the current drive") << "read"
                                               << ""
                                               << "\\Data\\Report.Txt" << 0 << "C/Data/Report.Txt";
    QTest::newRow("case-insensitive components")
        << "read"
        << ""
        << "c:\\DATA\\report.TXT" << 0 << "C/Data/Report.Txt";
    // Starts from C:\TKW, the current directory: ".." leads to the root, and the rest goes down
    // from there.
    QTest::newRow("dot dot from the current directory")
        << "read"
        << ""
        << "C:..\\data\\sub\\DEEP.TXT" << 0 << "C/Data/Sub/deep.txt";
    // Both ".." are spent at the root without an error, and "." is skipped, which leaves
    // C:\Data\Report.Txt.
    QTest::newRow("dot dot at the root stays there")
        << "read"
        << ""
        << "C:\\..\\..\\Data\\.\\Report.Txt" << 0 << "C/Data/Report.Txt";
    // D: stands in its root and C: is the current drive, so the name must be looked up in D:'s
    // directory and not in C:\TKW.
    QTest::newRow("other drive, its own directory") << "read"
                                                    << ""
                                                    << "d:README.TXT" << 0 << "D/readme.txt";
    QTest::newRow("missing file") << "read"
                                  << ""
                                  << "C:\\Data\\nothing.txt" << 53 << "";
    // The number tells which part of the path failed: 53 for a missing last name, 76 for a folder
    // on the way that is missing or, as in the next row, is a file.
    QTest::newRow("missing directory") << "read"
                                       << ""
                                       << "C:\\NoDir\\Report.Txt" << 76 << "";
    QTest::newRow("file used as directory") << "read"
                                            << ""
                                            << "C:\\Data\\Report.Txt\\x" << 76 << "";
    // Wildcards belong to listings. In the path of a single file they make the name bad, whether
    // or not some file would match.
    QTest::newRow("star") << "read"
                          << ""
                          << "C:\\Data\\*.Txt" << 64 << "";
    QTest::newRow("question mark") << "read"
                                   << ""
                                   << "C:\\Data\\Report.Tx?" << 64 << "";
    QTest::newRow("double quote") << "read"
                                  << ""
                                  << "C:\\\"Data\"\\Report.Txt" << 64 << "";
    QTest::newRow("angle bracket") << "read"
                                   << ""
                                   << "C:\\Data\\<Report.Txt" << 64 << "";
    QTest::newRow("bar") << "create"
                         << ""
                         << "C:\\Data\\a|b" << 64 << "";
    // On the host the slash would separate folders, so letting it through would reach a file by a
    // path that is not a DOS one.
    QTest::newRow("slash is no separator") << "read"
                                           << ""
                                           << "C:\\Data/Report.Txt" << 64 << "";
    // A colon is accepted after the drive letter only; further on it makes the name bad.
    QTest::newRow("colon inside") << "read"
                                  << ""
                                  << "C:\\Data\\C:Report.Txt" << 64 << "";
    // An empty path is a bad name and does not stand for the current directory.
    QTest::newRow("empty path") << "read"
                                << ""
                                << "" << 64 << "";
    QTest::newRow("unknown drive") << "read"
                                   << ""
                                   << "Q:\\Data\\Report.Txt" << 68 << "";
    QTest::newRow("unknown drive, create") << "create"
                                           << ""
                                           << "Q:\\new.txt" << 68 << "";
    QTest::newRow("directory read as a file") << "read"
                                              << ""
                                              << "C:\\Data" << 75 << "";
    // The existing folder is found in its host spelling, Data, while the new name keeps the case
    // it was given.
    QTest::newRow("create with the given case")
        << "create"
        << ""
        << "C:\\DATA\\NewFile.Txt" << 0 << "C/Data/NewFile.Txt";
    // Blank, "&" and "#" are allowed in names. Without a backslash after the colon the file lands
    // in C:\TKW.
    QTest::newRow("create drive-relative") << "create"
                                           << ""
                                           << "C:TKW&# 1" << 0 << "C/TKW/TKW&# 1";
    // The disk test's files are made new: an existing one is never written over.
    QTest::newRow("create over another spelling")
        << "create"
        << ""
        << "C:\\data\\REPORT.TXT" << 58 << "C/Data/Report.Txt";
    QTest::newRow("create in a missing directory") << "create"
                                                   << ""
                                                   << "C:\\NoDir\\new.txt" << 76 << "";
    // A directory holding the name gives 75, unlike the 58 for an existing file.
    QTest::newRow("create a directory's name") << "create"
                                               << ""
                                               << "C:\\Data\\Sub" << 75 << "";
    QTest::newRow("delete another spelling") << "delete"
                                             << ""
                                             << "C:\\DATA\\report.txt" << 0 << "C/Data/Report.Txt";
    QTest::newRow("delete missing file") << "delete"
                                         << ""
                                         << "C:\\Data\\nothing.txt" << 53 << "";
    QTest::newRow("delete in missing directory") << "delete"
                                                 << ""
                                                 << "C:\\NoDir\\x" << 76 << "";
    // The read-only flag stops create and delete with 75, as the next rows show, but not reading.
    // A drive that is not ready refuses all three with 71.
    QTest::newRow("read-only drive reads") << "read"
                                           << "ro"
                                           << "C:\\Data\\Report.Txt" << 0 << "C/Data/Report.Txt";
    QTest::newRow("read-only drive, create") << "create"
                                             << "ro"
                                             << "C:\\Data\\new.txt" << 75 << "";
    QTest::newRow("read-only drive, delete") << "delete"
                                             << "ro"
                                             << "C:\\Data\\Report.Txt" << 75 << "";
    QTest::newRow("not ready, read") << "read"
                                     << "nr"
                                     << "C:\\Data\\Report.Txt" << 71 << "";
    QTest::newRow("not ready, create") << "create"
                                       << "nr"
                                       << "C:\\Data\\new.txt" << 71 << "";
    QTest::newRow("not ready, delete") << "delete"
                                       << "nr"
                                       << "C:\\Data\\Report.Txt" << 71 << "";
    // The name is checked before the state of the drive, so 64 wins over 71.
    QTest::newRow("bad name before not ready") << "read"
                                               << "nr"
                                               << "C:\\a*b" << 64 << "";
}

void TestDosView::paths()
{
    QFETCH(QString, op);
    QFETCH(QString, flags);
    QFETCH(QString, path);
    QFETCH(int, error);
    QFETCH(QString, host);

    FakePlatform fake;
    makeTree(fake);
    // The flags are set after makeTree, whose changeDirectory on C: has to succeed.
    fake.fs.setDriveFlags(QLatin1Char('C'), flags == "ro", flags == "nr");
    // The parent folder of the drive roots, so that a row can write "C/..." or "D/..." for its
    // host file.
    const QString base = QFileInfo(fake.drives.root('C')).path() + QLatin1Char('/');
    const QStringList before = hostEntries(base + "C/Data");

    if (op == "read") {
        QString hostPath;
        // Among the read rows, 75 stands for a directory: the path resolves, and only reading it
        // fails.
        QCOMPARE(fake.fs.resolveExisting(path, hostPath), error == 75 ? 0 : error);
        QByteArray data;
        QCOMPARE(fake.fs.readFile(path, data, 1024), error);
        if (error == 0) {
            QCOMPARE(hostPath, base + host);
            QCOMPARE(data, hostBytes(base + host));
        }
        // Existence as a file agrees with the read: a directory, a bad name and a drive that is
        // not ready count as no file.
        QCOMPARE(fake.fs.fileExists(path), error == 0);
    } else if (op == "create") {
        QCOMPARE(fake.fs.createFile(path, "new"), error);
        if (error == 0)
            QCOMPARE(hostBytes(base + host), QByteArray("new"));
        // The refused create leaves the contents made by makeTree in place.
        if (error == 58)
            QCOMPARE(hostBytes(base + host), QByteArray("report"));
        // Data starts with Report.Txt and Sub. NewFile.Txt makes them three, while the refused
        // REPORT.TXT leaves two; a second spelling next to the first would raise the count.
        if (host.startsWith("C/Data/"))
            QCOMPARE(hostEntries(base + "C/Data").size(),
                     before.size() + (before.contains(QFileInfo(host).fileName()) ? 0 : 1));
    } else {
        QCOMPARE(fake.fs.deleteFile(path), error);
        if (error == 0)
            QVERIFY(!QFile::exists(base + host));
    }
    // Failed operations must leave the folder as it was. The row with error 58 names a host file
    // and was checked by its count above.
    if (error != 0 && !host.startsWith("C/Data/"))
        QCOMPARE(hostEntries(base + "C/Data"), before);
}

void TestDosView::eachDriveKeepsItsDirectory()
{
    FakePlatform fake;
    makeTree(fake);
    QDir().mkpath(fake.drives.root('D') + "/Games/Old");
    // The process's own working directory is never moved: two views in one program would
    // fight over it.
    const QString processDir = QDir::currentPath();

    // Changing the directory of D: does not make D: current. The path is reported later in the
    // host's spelling, Games\Old, whatever case was typed.
    QCOMPARE(fake.fs.changeDirectory(QStringLiteral("d:\\GAMES\\old")), 0);
    QCOMPARE(fake.fs.currentDrive(), QLatin1Char('C'));
    QCOMPARE(fake.fs.currentDirectory(), QStringLiteral("C:\\TKW"));
    QCOMPARE(fake.fs.currentDirectory(QLatin1Char('d')), QStringLiteral("D:\\Games\\Old"));
    QCOMPARE(QDir::currentPath(), processDir);

    // A drive-relative name lives in that drive's directory, whichever drive is current.
    QCOMPARE(fake.fs.createFile(QStringLiteral("D:TKW&# 1"), "x"), 0);
    QVERIFY(QFile::exists(fake.drives.root('D') + "/Games/Old/TKW&# 1"));
    // ".." after a drive letter counts from that drive's directory: D:\Games\Old becomes D:\Games
    // while C: is still current.
    QCOMPARE(fake.fs.changeDirectory(QStringLiteral("D:..")), 0);
    QCOMPARE(fake.fs.currentDirectory(QLatin1Char('D')), QStringLiteral("D:\\Games"));

    QCOMPARE(fake.fs.changeDrive(QStringLiteral("d:")), 0);
    QCOMPARE(fake.fs.currentDirectory(), QStringLiteral("D:\\Games"));
    QCOMPARE(QDir::currentPath(), processDir);
    // A lone backslash is the root of the current drive, which is D: by now.
    QCOMPARE(fake.fs.changeDirectory(QStringLiteral("\\")), 0);
    QCOMPARE(fake.fs.currentDirectory(), QStringLiteral("D:\\"));

    // changeDrive takes the letter and ignores the rest: C: comes back to C:\TKW, the directory it
    // had before.
    QCOMPARE(fake.fs.changeDrive(QStringLiteral("C:\\whatever")), 0);
    QCOMPARE(fake.fs.currentDirectory(), QStringLiteral("C:\\TKW"));
    QCOMPARE(QDir::currentPath(), processDir);
    // C:\TKW is one level deep, so the surplus ".." stay at the root.
    QCOMPARE(fake.fs.changeDirectory(QStringLiteral("..\\..\\..")), 0);
    QCOMPARE(fake.fs.currentDirectory(), QStringLiteral("C:\\"));
}

void TestDosView::changeDirectoryErrors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("error");

    QTest::newRow("missing directory") << "cd"
                                       << "C:\\Nothing" << 76;
    // A file gives 76 here, not the 75 for reading a directory as a file: as the target of a
    // directory change it is simply no path.
    QTest::newRow("a file") << "cd"
                            << "C:\\Data\\Report.Txt" << 76;
    QTest::newRow("bad name") << "cd"
                              << "C:\\Da?a" << 64;
    QTest::newRow("unknown drive") << "cd"
                                   << "Q:\\" << 68;
    QTest::newRow("not-ready drive") << "cd"
                                     << "D:\\" << 71;
    QTest::newRow("change to unknown drive") << "drive"
                                             << "q:" << 68;
    // The letter is accepted without a colon.
    QTest::newRow("change to not-ready drive") << "drive"
                                               << "D" << 71;
    // No letter at all counts as an unknown drive, 68, and not as a bad name, 64.
    QTest::newRow("change to nothing") << "drive"
                                       << "" << 68;
}

void TestDosView::changeDirectoryErrors()
{
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(int, error);

    FakePlatform fake;
    makeTree(fake);
    // Set after makeTree has written to D:, as its file has to be there first.
    fake.fs.setDriveFlags(QLatin1Char('D'), false, true);
    const int result =
        command == "cd" ? fake.fs.changeDirectory(argument) : fake.fs.changeDrive(argument);
    QCOMPARE(result, error);
    // A failed change moves neither the current drive nor a directory. D:'s directory can be asked
    // for even while the drive is not ready.
    QCOMPARE(fake.fs.currentDirectory(), QStringLiteral("C:\\TKW"));
    QCOMPARE(fake.fs.currentDirectory(QLatin1Char('D')), QStringLiteral("D:\\"));
}

void TestDosView::createReadDeleteCycles()
{
    FakePlatform fake;
    QCOMPARE(fake.fs.changeDirectory(QStringLiteral("C:\\TKW")), 0);
    const QString name = QStringLiteral("C:TKW&# 2");
    const QByteArray line = QByteArray(1024, ' ') + "\r\n";
    // The name is made and deleted again and again, so a remembered state that lagged behind the
    // disk would show as 58 on a create or 53 on a read.
    for (int cycle = 0; cycle < 50; ++cycle) {
        QCOMPARE(fake.fs.createFile(name, line), 0);
        QByteArray data;
        QCOMPARE(fake.fs.readFile(name, data, 65536), 0);
        QCOMPARE(data, line);
        QCOMPARE(fake.fs.deleteFile(name), 0);
    }
    // WINDOWS comes with FakePlatform; nothing of the fifty cycles may stay beside it.
    QCOMPARE(hostEntries(fake.drives.root('C') + "/TKW"), QStringList{"WINDOWS"});
    QCOMPARE(fake.fs.deleteFile(name), 53);
}

void TestDosView::createMatchesAnExistingSpelling()
{
    FakePlatform fake;
    const QString dir = fake.drives.root('C') + "/TKW";
    QCOMPARE(fake.fs.createFile(QStringLiteral("C:\\TKW\\First.Dat"), "1"), 0);
    // Another program makes a name in the same directory right after our own create:
    // it is seen, and not written over.
    fake.writeHostFile(QStringLiteral("C:\\TKW\\tkw&# 1"), "old");
    // Both the folder and the file are asked for in another case than the host's, so the clash
    // must be found without regard to case.
    QCOMPARE(fake.fs.createFile(QStringLiteral("C:\\tkw\\TKW&# 1"), "new"), 58);
    QCOMPARE(hostBytes(dir + "/tkw&# 1"), QByteArray("old"));
    // Bytes a killed run of the disk test cannot have written are someone's: they stay.
    QCOMPARE(fake.fs.removeLeftover(QStringLiteral("C:\\TKW\\TKW&# 1"), "TKW\r\n"), 58);
    QCOMPARE(hostBytes(dir + "/tkw&# 1"), QByteArray("old"));
    // "TKW" is the beginning of the expected "TKW\r\n", as a write cut short would leave it, so it
    // may be removed. "old" above is no such beginning and was kept with 58.
    fake.writeHostFile(QStringLiteral("C:\\TKW\\tkw&# 1"), "TKW");
    QCOMPARE(fake.fs.removeLeftover(QStringLiteral("C:\\TKW\\TKW&# 1"), "TKW\r\n"), 0);
    QCOMPARE(hostEntries(dir), (QStringList{"First.Dat", "WINDOWS"}));
    QCOMPARE(fake.fs.createFile(QStringLiteral("C:\\TKW\\TKW&# 1"), "again"), 0);
    // With the other program's spelling gone, the new file gets the case asked for.
    QCOMPARE(hostEntries(dir), (QStringList{"First.Dat", "TKW&# 1", "WINDOWS"}));

    QString host;
    // Resolving for a create does not refuse a taken name, as createFile does; it returns the
    // host's spelling of it.
    QCOMPARE(fake.fs.resolveForCreate(QStringLiteral("c:\\tkw\\FIRST.DAT"), host), 0);
    QCOMPARE(host, dir + "/First.Dat");
    // The folder in which to create must exist: 76, as for a create in a missing directory.
    QCOMPARE(fake.fs.resolveForCreate(QStringLiteral("c:\\windows.new\\x"), host), 76);
}

void TestDosView::createSeesOtherProgramsAtOnce_data()
{
    QTest::addColumn<bool>("held");      // another program's "tkw&# 1" is there at the start
    QTest::addColumn<QString>("change"); // what it does right after the program's create
    QTest::addColumn<int>("error");      // the program's next create of "TKW&# 1"

    QTest::newRow("creates the name") << false << "create" << 58;
    QTest::newRow("renames another name to it") << false << "rename in" << 58;
    QTest::newRow("creates it through a second DOS view") << false << "second view" << 58;
    // The path stays the same but leads to another folder on the host. A view that held on to the
    // old folder would miss the name in the new one.
    QTest::newRow("puts a new directory in its place") << false << "new directory" << 58;
    QTest::newRow("deletes it") << true << "delete" << 0;
    QTest::newRow("renames it away") << true << "rename away" << 0;
}

// Another program changes C:\TKW between two creates of the program, within the same
// clock tick of the file system: the second create sees the change. Each change is made
// a few times over, so that a listing trusted for a while would miss some.
void TestDosView::createSeesOtherProgramsAtOnce()
{
    QFETCH(bool, held);
    QFETCH(QString, change);
    QFETCH(int, error);

    FakePlatform fake;
    const QString scratch = QStringLiteral("C:\\TKW\\TKW&# 1");
    const QByteArray dir = QFile::encodeName(fake.drives.root('C') + "/TKW");
    const QByteArray theirs = dir + "/tkw&# 1";
    // O_EXCL makes the helper fail if the name is still there from an earlier round. Its QVERIFY
    // leaves the lambda, not the test.
    const auto put = [](const QByteArray &path) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
    };
    HostFileOperations host;
    // Another view of the same drives with file operations of its own, standing for another
    // program.
    DosFileSystem second(fake.drives.drives(), QLatin1Char('C'), host);
    for (int round = 0; round < 5; ++round) {
        if (held)
            put(theirs);
        // createFile reports through this flag whether the call itself made the file. Deleting on
        // that condition spares the other program's file in the rows where it is there from the
        // start.
        bool made = false;
        QCOMPARE(fake.fs.createFile(scratch, "ours", &made), held ? 58 : 0);
        if (made)
            QCOMPARE(fake.fs.deleteFile(scratch), 0);
        if (change == "create") {
            put(theirs);
        } else if (change == "rename in") {
            put(dir + "/other");
            QCOMPARE(::rename((dir + "/other").constData(), theirs.constData()), 0);
        } else if (change == "second view") {
            QCOMPARE(second.createFile(QStringLiteral("C:\\TKW\\tkw&# 1"), "theirs"), 0);
        } else if (change == "new directory") {
            // The old folder is moved aside before the new one takes its path, and removed at the
            // end so that the next round can use the ".old" name again.
            QCOMPARE(::rename(dir.constData(), (dir + ".old").constData()), 0);
            QCOMPARE(::mkdir(dir.constData(), 0700), 0);
            put(theirs);
            QDir(QFile::decodeName(dir + ".old")).removeRecursively();
        } else if (change == "delete") {
            QCOMPARE(::unlink(theirs.constData()), 0);
        } else {
            // The name is moved away and then deleted, so that "other" is free in the next round.
            QCOMPARE(::rename(theirs.constData(), (dir + "/other").constData()), 0);
            QCOMPARE(::unlink((dir + "/other").constData()), 0);
        }
        made = false;
        QCOMPARE(fake.fs.createFile(scratch, "ours", &made), error);
        QCOMPARE(made, error == 0);
        // The filter keeps the scratch names and drops WINDOWS, which is gone once the folder has
        // been replaced. What stays must be one spelling: the program's own or the other's.
        QCOMPARE(hostEntries(QFile::decodeName(dir)).filter("&#"),
                 QStringList{error == 0 ? "TKW&# 1" : "tkw&# 1"});
        // Takes away whichever file won, so the next round starts without the name.
        QCOMPARE(::unlink((error == 0 ? dir + "/TKW&# 1" : theirs).constData()), 0);
    }
}

void TestDosView::rootDriveOverSlash()
{
    QTemporaryDir temp;
    QDir().mkpath(temp.path() + "/Sub");
    HostFileOperations host;
    // The root "/" ends in a slash already, unlike the folder roots of other drives, so joining
    // names to it and cutting it off a path are cases of their own.
    DosFileSystem fs({{QLatin1Char('Z'), QStringLiteral("/"), QStringLiteral("ROOT")}},
                     QLatin1Char('Z'), host);
    QString dos = fs.toDosPath(temp.path() + "/Sub");
    // The leading slash becomes the backslash after the drive: /tmp/x/Sub is Z:\tmp\x\Sub.
    QCOMPARE(dos, "Z:" + QString(temp.path() + "/Sub").replace('/', '\\'));
    // Upper case for the whole path makes the lookup match folder by folder from the root of the
    // host. The next line expects the host's spelling back.
    QCOMPARE(fs.changeDirectory(dos.toUpper()), 0);
    QCOMPARE(fs.currentDirectory(), dos);
    // Goes into the Sub folder that has just become Z:'s directory.
    QCOMPARE(fs.createFile(QStringLiteral("Z:A.TXT"), "a"), 0);
    QCOMPARE(hostBytes(temp.path() + "/Sub/A.TXT"), QByteArray("a"));
    QByteArray data;
    QCOMPARE(fs.readFile(QStringLiteral("a.txt"), data, 1024), 0);
    QCOMPARE(data, QByteArray("a"));
    // From Sub up and down again, with both names in another case.
    QCOMPARE(fs.deleteFile(QStringLiteral("..\\SUB\\a.txt")), 0);
    QCOMPARE(fs.changeDirectory(QStringLiteral("Z:\\..")), 0);
    QCOMPARE(fs.currentDirectory(), QStringLiteral("Z:\\"));
    QVERIFY(fs.isDirectory(QStringLiteral("z:\\")));
}

void TestDosView::toDosPath_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("dos");

    QTest::newRow("inside C:") << "home/TKW/REF486.TKW"
                               << "C:\\TKW\\REF486.TKW";
    QTest::newRow("root of C:") << "home"
                                << "C:\\";
    // The path lies under the roots of C:, D: and Z:. The deepest root wins, which gives the
    // shortest DOS path.
    QTest::newRow("nested drive wins") << "home/media/disk/x"
                                       << "D:\\x";
    QTest::newRow("only the whole file system") << "other/y"
                                                << "Z:\\other\\y";
    // "homework" begins with "home" but is not inside it. The comparison must stop at a whole
    // folder name, or C: would get the path.
    QTest::newRow("a prefix is no parent") << "homework/z"
                                           << "Z:\\homework\\z";
    // The path is cleaned before a drive is chosen: home/./TKW/../TKW//f is home/TKW/f.
    QTest::newRow("unclean path") << "home/./TKW/../TKW//f"
                                  << "C:\\TKW\\f";
}

void TestDosView::toDosPath()
{
    QFETCH(QString, host);
    QFETCH(QString, dos);

    QTemporaryDir temp;
    HostFileOperations files;
    // C: comes ahead of D:, whose root lies inside C:'s. Taking the first drive that fits would
    // therefore give the wrong answer for media/disk.
    DosFileSystem fs({{QLatin1Char('C'), temp.path() + "/home", QStringLiteral("HOME")},
                      {QLatin1Char('D'), temp.path() + "/home/media/disk", QStringLiteral("D")},
                      {QLatin1Char('Z'), temp.path(), QStringLiteral("ROOT")}},
                     QLatin1Char('C'), files);
    QCOMPARE(fs.toDosPath(temp.path() + "/" + host), dos);
}

void TestDosView::listings()
{
    FakePlatform fake;
    const QString c = fake.drives.root('C');
    for (const char *dir : {"gamma", "Alpha", "beta", "ALPHA2", ".hidden"})
        QDir().mkpath(c + "/Work/" + dir);
    for (const char *file : {"b.TKW", "A.tkw", "c.txt", "README", ".profile", "x.tkw.bak"})
        fake.writeHostFile("C:\\Work\\" + QString::fromLatin1(file), "x");
    // A link to a folder is expected among the subdirectories and must not appear as a file.
    QFile::link(c + "/Work/gamma", c + "/Work/Link");

    QStringList names;
    QCOMPARE(fake.fs.listSubdirectories(QStringLiteral("c:\\work"), names), 0);
    // Sorted without regard to case; by plain character codes ALPHA2 would come before Alpha. The
    // dot folder is left out, as are the "." and ".." of the host.
    QCOMPARE(names, (QStringList{"Alpha", "ALPHA2", "beta", "gamma", "Link"}));
    QCOMPARE(fake.fs.listFiles(QStringLiteral("C:\\WORK"), QStringLiteral("*.*"), names), 0);
    // "*.*" takes README too, although it has no dot. The dot file stays hidden.
    QCOMPARE(names, (QStringList{"A.tkw", "b.TKW", "c.txt", "README", "x.tkw.bak"}));
    QCOMPARE(fake.fs.listFiles(QStringLiteral("C:\\WORK"), QStringLiteral("*.TKW"), names), 0);
    QCOMPARE(names, (QStringList{"A.tkw", "b.TKW"}));

    QCOMPARE(fake.fs.changeDirectory(QStringLiteral("C:\\Work\\Alpha")), 0);
    // Listed from C:\Work\Alpha, so ".." is C:\Work. "?" takes one character, which fits c.txt.
    QCOMPARE(fake.fs.listFiles(QStringLiteral(".."), QStringLiteral("?.txt"), names), 0);
    QCOMPARE(names, QStringList{"c.txt"});
    QCOMPARE(fake.fs.listSubdirectories(QStringLiteral("."), names), 0);
    // Alpha is empty, so the names of the previous listing must have been cleared.
    QVERIFY(names.isEmpty());
    QVERIFY(fake.fs.isDirectory(QStringLiteral("..\\LINK")));
    QVERIFY(!fake.fs.isDirectory(QStringLiteral("..\\README")));
    QVERIFY(!fake.fs.fileExists(QStringLiteral("..\\Beta")));

    // A file given as the folder to list is 76, the same as a missing folder.
    QCOMPARE(fake.fs.listFiles(QStringLiteral("C:\\Work\\README"), QString(), names), 76);
    QCOMPARE(fake.fs.listSubdirectories(QStringLiteral("C:\\None"), names), 76);
    // Read-only leaves listing alone, not ready stops it. The successful call in between fills the
    // list, so the check after 71 shows that a failure empties it.
    fake.fs.setDriveFlags(QLatin1Char('C'), true, false);
    QCOMPARE(fake.fs.listSubdirectories(QStringLiteral("C:\\Work"), names), 0);
    fake.fs.setDriveFlags(QLatin1Char('C'), false, true);
    QCOMPARE(fake.fs.listSubdirectories(QStringLiteral("C:\\Work"), names), 71);
    QVERIFY(names.isEmpty());
    QVERIFY(!fake.fs.isDirectory(QStringLiteral("C:\\Work")));
}

void TestDosView::patterns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension, other case") << "ref486.tkw"
                                           << "*.TKW" << true;
    QTest::newRow("other extension") << "ref486.tkx"
                                     << "*.TKW" << false;
    // The pattern has to cover the whole name; ".tkw" in the middle is not enough.
    QTest::newRow("extension must end the name") << "ref.tkw.bak"
                                                 << "*.TKW" << false;
    // The DOS meaning differs from a plain wildcard match, which would ask for a dot: "*.*" takes
    // any name, and "AUTOEXEC.*" below takes the name without an extension.
    QTest::newRow("star dot star, no dot") << "README"
                                           << "*.*" << true;
    QTest::newRow("star dot star, two dots") << "a.b.c"
                                             << "*.*" << true;
    QTest::newRow("star") << "anything"
                          << "*" << true;
    QTest::newRow("question mark is one character") << "ab.txt"
                                                    << "a?.txt" << true;
    // "?" needs a character: after "a" the name goes on with the dot, so nothing is left for it.
    QTest::newRow("question mark is not zero") << "a.txt"
                                               << "a?.txt" << false;
    QTest::newRow("star in the middle") << "TKWBENCH.INI"
                                        << "tkw*.ini" << true;
    QTest::newRow("name dot star without extension") << "AUTOEXEC"
                                                     << "AUTOEXEC.*" << true;
    QTest::newRow("exact name") << "Config.Sys"
                                << "CONFIG.SYS" << true;
    // Folding case must reach beyond ASCII: "É" and "é" count as the same letter.
    QTest::newRow("non-ASCII case") << "ÉTÉ.TXT"
                                    << "été.*" << true;
    QTest::newRow("empty pattern takes all") << "x"
                                             << "" << true;
}

void TestDosView::patterns()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(DosFileSystem::matchesPattern(name, pattern), matches);
}

void TestDosView::atomicWrite()
{
    FakePlatform fake;
    const QString dir = fake.drives.root('C') + "/TKW";
    fake.writeHostFile(QStringLiteral("C:\\TKW\\Bench.Tkw"), "old contents");
    // Mode 0600 differs from the usual default for new files, so a mode that was not carried over
    // shows below.
    QFile::setPermissions(dir + "/Bench.Tkw", QFile::ReadOwner | QFile::WriteOwner);

    // Saving under another spelling must replace Bench.Tkw and keep its name on the host, not add
    // a second file.
    QCOMPARE(fake.fs.writeFileAtomically(QStringLiteral("C:\\tkw\\BENCH.TKW"), "new"), 0);
    QCOMPARE(hostBytes(dir + "/Bench.Tkw"), QByteArray("new"));
    // The old file's mode carries over (a temporary file would get the default one).
    QCOMPARE(QFile::permissions(dir + "/Bench.Tkw") &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFileDevice::Permissions());
    // A save without an old file makes a new one, and no bytes at all are valid contents.
    QCOMPARE(fake.fs.writeFileAtomically(QStringLiteral("C:\\TKW\\Fresh.Txt"), ""), 0);
    // The full listing shows that neither save left a temporary file.
    QCOMPARE(hostEntries(dir), (QStringList{"Bench.Tkw", "Fresh.Txt", "WINDOWS"}));
    QCOMPARE(hostBytes(dir + "/Fresh.Txt"), QByteArray());
}

void TestDosView::atomicWriteFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("error");

    QTest::newRow("read-only drive") << "C:\\TKW\\Bench.Tkw"
                                     << "ro" << 75;
    QTest::newRow("not-ready drive") << "C:\\TKW\\Bench.Tkw"
                                     << "nr" << 71;
    // Written in lower case, the name still finds the WINDOWS folder and is refused with 75.
    // WIN.INI is checked afterwards, as the folder's contents must survive.
    QTest::newRow("target is a directory") << "C:\\TKW\\windows"
                                           << "" << 75;
    QTest::newRow("missing directory") << "C:\\TKW\\Gone\\Bench.Tkw"
                                       << "" << 76;
    QTest::newRow("bad name") << "C:\\TKW\\Bench?.Tkw"
                              << "" << 64;
}

void TestDosView::atomicWriteFailureKeepsOldFile()
{
    QFETCH(QString, path);
    QFETCH(QString, flags);
    QFETCH(int, error);

    FakePlatform fake;
    const QString dir = fake.drives.root('C') + "/TKW";
    fake.writeHostFile(QStringLiteral("C:\\TKW\\Bench.Tkw"), "old\r\ncontents\r\n");
    fake.writeHostFile(QStringLiteral("C:\\TKW\\WINDOWS\\WIN.INI"), "[windows]");
    // The flags come after the files are laid out. The row without flags sets both to false.
    fake.fs.setDriveFlags(QLatin1Char('C'), flags == "ro", flags == "nr");

    QCOMPARE(fake.fs.writeFileAtomically(path, "replacement"), error);
    QCOMPARE(hostBytes(dir + "/Bench.Tkw"), QByteArray("old\r\ncontents\r\n"));
    // No replacement and no temporary file may show up, whether the save failed on its name, its
    // drive or its folder.
    QCOMPARE(hostEntries(dir), (QStringList{"Bench.Tkw", "WINDOWS"}));
    QCOMPARE(hostEntries(dir + "/WINDOWS"), QStringList{"WIN.INI"});
}

// The two readers differ by design of the table: readFile follows a link to a plain file and
// refuses a FIFO, while readBack refuses a link with 76 and accepts the FIFO, getting no bytes
// from it.
void TestDosView::readsOnlyPlainFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");     // readFile's
    QTest::addColumn<int>("backError"); // readBack's, for a file the program made itself

    QTest::newRow("plain file") << "file" << 0 << 0;
    QTest::newRow("link to a plain file") << "link" << 0 << 76;
    QTest::newRow("FIFO") << "fifo" << 75 << 0;
    QTest::newRow("link to /dev/zero") << "zero" << 75 << 76;
    QTest::newRow("directory") << "directory" << 75 << 75;
    // The file has 4097 bytes and the bound passed is 4096, so both readers give 7 and not a
    // shortened text.
    QTest::newRow("one byte over the bound") << "large" << 7 << 7;
}

// Whatever holds the name, a read returns at once with at most its bound in memory.
void TestDosView::readsOnlyPlainFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QFETCH(int, backError);

    FakePlatform fake;
    const QString path = fake.drives.root('C') + "/TKW/NAME.TXT";
    fake.writeHostFile(QStringLiteral("C:\\TKW\\REAL.TXT"), "real");
    if (kind == "file")
        fake.writeHostFile(QStringLiteral("C:\\TKW\\NAME.TXT"), "real");
    else if (kind == "link")
        QVERIFY(QFile::link("REAL.TXT", path));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", path));
    else if (kind == "directory")
        QVERIFY(QDir().mkpath(path));
    else
        fake.writeHostFile(QStringLiteral("C:\\TKW\\NAME.TXT"), QByteArray(4097, 'x'));

    // Old bytes in the buffer show that a failed read empties it: the caller cannot take them for
    // the file's contents.
    QByteArray data("stale");
    QCOMPARE(fake.fs.readFile(QStringLiteral("C:\\TKW\\NAME.TXT"), data, 4096), error);
    QCOMPARE(data, error == 0 ? QByteArray("real") : QByteArray());
    data = "stale";
    QCOMPARE(fake.fs.readBack(QStringLiteral("C:\\TKW\\NAME.TXT"), data, 4096), backError);
    // The FIFO is the case where readBack succeeds with nothing: no writer has it open, so there
    // is nothing to read.
    QCOMPARE(data, backError == 0 && kind != "fifo" ? QByteArray("real") : QByteArray());
}

void TestDosView::atomicWriteTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("written"); // what C:\Data\Real.Sys holds afterwards

    QTest::newRow("link to a file") << "link" << 0 << QByteArray("new");
    QTest::newRow("relative link to a link") << "chain" << 0 << QByteArray("new");
    // The link leads to a name that does not exist yet; the save makes the target and keeps the
    // link.
    QTest::newRow("link to a missing file") << "dangling" << 0 << QByteArray("new");
    // A rename needs write permission on the folder, not on the file it replaces. The save must
    // therefore look at the file's own mode, or a read-only file would be replaced without
    // complaint.
    QTest::newRow("file of mode 0444") << "0444" << 70 << QByteArray("old");
    QTest::newRow("link to a file of mode 0444") << "link 0444" << 70 << QByteArray("old");
    QTest::newRow("disk full after part was written") << "full" << 61 << QByteArray("old");
    // A device is no target for a replacement: 75, and the link to it stays.
    QTest::newRow("link to /dev/null") << "device" << 75 << QByteArray("old");
}

// C:\TKW\CONFIG.SYS saved in place or through a link to C:\Data\Real.Sys: the link stays,
// the target gets the bytes and keeps its mode, and no temporary file stays anywhere.
void TestDosView::atomicWriteTargets()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QFETCH(QByteArray, written);

    // Root passes the permission check whatever the mode, so the expected 70 would not come.
    if (kind.contains("0444") && ::geteuid() == 0)
        QSKIP("root may write a file of mode 0444; run the tests as a user to see the refusal");
    FakePlatform fake;
    const QString tkw = fake.drives.root('C') + "/TKW";
    const QString data = fake.drives.root('C') + "/Data";
    const QString real = data + "/Real.Sys";
    // Two kinds save Real.Sys directly; the others go through CONFIG.SYS in the other folder.
    const QString config = kind == "0444" || kind == "full" ? real : tkw + "/CONFIG.SYS";
    if (kind != "dangling")
        fake.writeHostFile(QStringLiteral("C:\\Data\\Real.Sys"), "old");
    else
        QDir().mkpath(data);
    // The modes are 0444 or 0640. In the dangling case there is no file yet and the call changes
    // nothing.
    QFile::setPermissions(real, kind.contains("0444")
                                    ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // CONFIG.SYS leads to Middle.Sys and that to ../Data/Real.Sys. Both texts are relative and are
    // resolved from TKW, the folder the links stand in.
    if (kind == "chain") {
        QVERIFY(QFile::link("../Data/Real.Sys", data + "/../TKW/Middle.Sys"));
        QVERIFY(::symlink("Middle.Sys", QFile::encodeName(config).constData()) == 0);
    } else if (kind == "device") {
        QVERIFY(QFile::link("/dev/null", config));
    } else if (config != real) {
        QVERIFY(QFile::link(real, config));
    }
    FileFaults faults;
    // Room for one of the three bytes of "new", so the disk fills in the middle of the contents.
    faults.spaceLeft = 1;
    if (kind == "full")
        fake.files.setFaults(&faults);

    const QString dosName = config == real ? "C:\\Data\\REAL.SYS" : "C:\\TKW\\CONFIG.SYS";
    QCOMPARE(fake.fs.writeFileAtomically(dosName, "new"), error);

    QCOMPARE(hostBytes(real), kind == "dangling" && error != 0 ? QByteArray("<missing>") : written);
    if (config != real)
        QVERIFY(QFileInfo(config).isSymLink());
    struct stat st;
    // A dangling link had no old file whose mode could be kept, so its new file is not checked.
    if (kind != "dangling" && kind != "device") {
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, kind.contains("0444") ? 0444u : 0640u);
    }
    // The temporary file belongs to the target's folder or the link's; this line and the last one
    // show that it is gone from both.
    QCOMPARE(hostEntries(data), QStringList{"Real.Sys"});
    QStringList links = {"CONFIG.SYS", "WINDOWS"};
    if (kind == "chain")
        links = QStringList{"CONFIG.SYS", "Middle.Sys", "WINDOWS"};
    else if (config == real)
        links = QStringList{"WINDOWS"};
    QCOMPARE(hostEntries(tkw), links);
}

// The host's calls that end the process, as a kill does, when it comes to the call
// numbered killAt among those that change a file, its name or its lock.
class KillingFileOperations final : public HostFileOperations
{
public:
    // -1 matches no call, since the count starts at 0. An object left like this just counts.
    int killAt = -1;
    // Goes up with each step and is not reset here; a test sets it to 0 before a run it wants to
    // kill.
    int calls = 0;
    // The host makes no unnamed files (O_TMPFILE).
    bool noUnnamed = false;

    int open(int dir, const char *path, int flags, mode_t mode) override
    {
        // Counted ahead of the real call, here and in the other overrides, so the call numbered
        // killAt does not take place.
        step();
        // O_TMPFILE is made of several bits and shares one with O_DIRECTORY. The whole mask has to
        // match, or opening a folder would be refused as well.
        if (noUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return HostFileOperations::open(dir, path, flags, mode);
    }
    ssize_t write(int fd, const void *data, size_t size) override
    {
        step();
        return HostFileOperations::write(fd, data, size);
    }
    // The comma operator runs step() first and returns the result of the host call.
    int close(int fd) override { return step(), HostFileOperations::close(fd); }
    int unlink(int dir, const char *path) override
    {
        step();
        return HostFileOperations::unlink(dir, path);
    }
    int link(int fromDir, const char *from, int toDir, const char *to, int flags) override
    {
        step();
        return HostFileOperations::link(fromDir, from, toDir, to, flags);
    }
    int rename(int fromDir, const char *from, int toDir, const char *to) override
    {
        step();
        return HostFileOperations::rename(fromDir, from, toDir, to);
    }
    int changeMode(int fd, mode_t mode) override
    {
        step();
        return HostFileOperations::changeMode(fd, mode);
    }
    int changeOwner(int fd, uid_t owner, gid_t group) override
    {
        step();
        return HostFileOperations::changeOwner(fd, owner, group);
    }
    int sync(int fd) override { return step(), HostFileOperations::sync(fd); }
    int lock(int fd, int operation) override
    {
        step();
        return HostFileOperations::lock(fd, operation);
    }

private:
    void step()
    {
        // Compares the number before the increment, so the first call is 0. SIGKILL cannot be
        // caught: no destructor or cleanup runs, and the kernel closes the files and drops their
        // locks.
        if (calls++ == killAt)
            ::raise(SIGKILL);
    }
};

void TestDosView::killedSaveLeavesNoTemporary_data()
{
    QTest::addColumn<bool>("noUnnamed");
    QTest::newRow("unnamed temporary file") << false;
    QTest::newRow("named temporary file") << true;
}

// A save killed before any of its calls that change the disk leaves the old file or the
// new one; a temporary name it leaves is gone after the next save, but not one a live
// save holds locked.
void TestDosView::killedSaveLeavesNoTemporary()
{
    QFETCH(bool, noUnnamed);
    FakePlatform fake;
    const QString dir = fake.drives.root('C') + "/TKW";
    const QString target = QStringLiteral("C:\\TKW\\BENCH.TKW");
    // The old and the new contents differ in letter and length, so a mixed or shortened file
    // equals neither.
    const QByteArray old(100000, 'o');
    const QByteArray replacement(300000, 'n');
    fake.writeHostFile(target, old);
    // Left by a save that no longer runs (no lock), and one that still does (locked).
    fake.writeHostFile(QStringLiteral("C:\\TKW\\BENCH.TKW.~tkw00000000000000aa"), "dead");
    const QString mine = QStringLiteral("C:\\TKW\\BENCH.TKW.~tkw00000000000000bb");
    fake.writeHostFile(mine, "running");
    {
        // flock belongs to the open file, not to the process. The save in this same process
        // therefore finds the lock taken, as it would with another program's.
        QFile live(fake.hostPath(mine));
        QVERIFY(live.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(live.handle(), LOCK_EX | LOCK_NB), 0);
        // The save sweeps up the name ending in aa, which nobody holds, and leaves the locked one
        // ending in bb.
        QCOMPARE(fake.fs.writeFileAtomically(target, old), 0);
        QCOMPARE(hostEntries(dir),
                 (QStringList{"BENCH.TKW", QFileInfo(fake.hostPath(mine)).fileName(), "WINDOWS"}));
    }
    // The block has ended and closed the file, which releases the lock, so this save may remove
    // the name.
    QCOMPARE(fake.fs.writeFileAtomically(target, old), 0);
    QCOMPARE(hostEntries(dir), (QStringList{"BENCH.TKW", "WINDOWS"}));

    KillingFileOperations files;
    files.noUnnamed = noUnnamed;
    DosFileSystem killed(fake.fs.drives(), QLatin1Char('C'), files);
    // A run that counts, with killAt still -1. Its number of calls gives the points at which the
    // later runs are killed.
    QCOMPARE(killed.writeFileAtomically(target, old), 0);
    const int steps = files.calls;
    // Guards against a loop over next to nothing, as would happen if the save went past the
    // counted calls.
    QVERIFY(steps > 3);
    for (int step = 0; step < steps; ++step) {
        // Set before the fork, so the child starts with these values in its own copy of memory.
        // Its counting does not reach the parent.
        files.calls = 0;
        files.killAt = step;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // _exit skips the exit handlers and buffered output that the child has copied from the
        // test program.
        if (child == 0)
            ::_exit(killed.writeFileAtomically(target, replacement));
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The child must have died at its step. An ordinary exit would mean that the save of the
        // larger contents made fewer calls than the counted run.
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                 qPrintable(QString::number(step)));
        const QByteArray now = hostBytes(dir + "/BENCH.TKW");
        // Whatever the point of death, the name holds one complete file.
        QVERIFY2(now == old || now == replacement, qPrintable(QString::number(step)));
        // An ordinary save clears what the killed one left, whose lock ended with its process, and
        // puts the old contents back for the next step.
        QCOMPARE(fake.fs.writeFileAtomically(target, old), 0);
        QCOMPARE(hostEntries(dir), (QStringList{"BENCH.TKW", "WINDOWS"}));
    }
}

void TestDosView::readOnlyDriveTouchesNothing()
{
    FakePlatform fake;
    makeTree(fake);
    fake.fs.setDriveFlags(QLatin1Char('D'), true, false);
    const QStringList before = hostEntries(fake.drives.root('D'));
    QString host;
    // An empty file is a change to the drive as well, so it is refused like the others.
    QCOMPARE(fake.fs.createFile(QStringLiteral("D:\\-c-d-r-m.300"), QByteArray()), 75);
    QCOMPARE(fake.fs.writeFileAtomically(QStringLiteral("D:\\x.txt"), "x"), 75);
    QCOMPARE(fake.fs.deleteFile(QStringLiteral("D:\\readme.txt")), 75);
    // The refusal comes while the name is resolved, before anything is opened for writing.
    QCOMPARE(fake.fs.resolveForCreate(QStringLiteral("D:\\x.txt"), host), 75);
    QCOMPARE(hostEntries(fake.drives.root('D')), before);
    QByteArray data;
    // Reading, and below it changing to the drive, still work, so read-only is not treated as not
    // ready.
    QCOMPARE(fake.fs.readFile(QStringLiteral("D:\\README.TXT"), data, 1024), 0);
    QCOMPARE(data, QByteArray("readme"));
    QCOMPARE(fake.fs.changeDrive(QStringLiteral("D:")), 0);
}

void TestDosView::errorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");

    QTest::newRow("53") << 53 << "File not found";
    QTest::newRow("64") << 64 << "Bad file name";
    QTest::newRow("76") << 76 << "Path not found";
    QTest::newRow("70") << 70 << "Permission denied";
    QTest::newRow("75") << 75 << "Path/File access error";
    QTest::newRow("61") << 61 << "Disk full";
    QTest::newRow("71") << 71 << "Disk not ready";
    QTest::newRow("68") << 68 << "Device unavailable";
    QTest::newRow("57") << 57 << "Device I/O error";
    QTest::newRow("62") << 62 << "Input past end of file";
    QTest::newRow("55") << 55 << "File already open";
    QTest::newRow("58") << 58 << "File already exists";
    QTest::newRow("13") << 13 << "Type mismatch";
    // A number without a text of its own is shown as the number.
    QTest::newRow("other") << 99 << "Error 99";
}

void TestDosView::errorTexts()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(DosError::text(error), text);
}

void TestDosView::errnoTable_data()
{
    QTest::addColumn<int>("hostErrno");
    QTest::addColumn<int>("error");

    QTest::newRow("none") << 0 << 0;
    QTest::newRow("ENOENT") << ENOENT << 53;
    QTest::newRow("ENOTDIR") << ENOTDIR << 76;
    // Several host errors share one DOS number: a refusal by permission is 70, while a read-only
    // file system and a directory in a file's place are 75.
    QTest::newRow("EACCES") << EACCES << 70;
    QTest::newRow("EPERM") << EPERM << 70;
    QTest::newRow("EROFS") << EROFS << 75;
    QTest::newRow("EISDIR") << EISDIR << 75;
    QTest::newRow("ENOSPC") << ENOSPC << 61;
    // A used-up quota is told to the user as a full disk.
    QTest::newRow("EDQUOT") << EDQUOT << 61;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << 64;
    QTest::newRow("ENOMEDIUM") << ENOMEDIUM << 71;
    QTest::newRow("EIO") << EIO << 57;
}

void TestDosView::errnoTable()
{
    QFETCH(int, hostErrno);
    QFETCH(int, error);
    QCOMPARE(DosError::fromErrno(hostErrno), error);
}

void TestDosView::hostDrivesOfThisMachine()
{
    HostFileOperations files;
    const QList<Drive> drives = DosFileSystem::hostDrives(files);
    // The home as C: and the root as Z: are there on any machine; volumes between them are
    // optional.
    QVERIFY(drives.size() >= 2);
    QCOMPARE(drives.first().letter, QLatin1Char('C'));
    // The home path is compared in its cleaned form, so a slash at its end makes no difference.
    QCOMPARE(drives.first().root, QDir::cleanPath(QDir::homePath()));
    QCOMPARE(drives.last().letter, QLatin1Char('Z'));
    QCOMPARE(drives.last().root, QStringLiteral("/"));

    QStringList roots;
    for (qsizetype i = 0; i < drives.size(); ++i) {
        const Drive &d = drives.at(i);
        QVERIFY2(QFileInfo(d.root).isDir(), qPrintable(d.root));
        QVERIFY(!d.label.isEmpty());
        QVERIFY(!d.notReady);
        QVERIFY(!roots.contains(d.root));
        roots.append(d.root);
        if (i > 0)
            QVERIFY(d.letter > drives.at(i - 1).letter);
        // The drives between C: and Z: get letters without gaps: index 1 is D:, index 2 is E:.
        // Their roots ascend, except that the first is not compared with the home, which stands
        // outside that order.
        if (i > 0 && i + 1 < drives.size()) {
            QCOMPARE(d.letter, QChar(char16_t(u'D' + (i - 1))));
            QVERIFY(d.root > drives.at(i - 1).root || i == 1);
            for (const char *pseudo : {"/proc", "/sys", "/run", "/snap"})
                QVERIFY2(!d.root.startsWith(QLatin1String(pseudo)), qPrintable(d.root));
            // Under /dev the shared-memory folder alone may be a drive.
            if (d.root.startsWith(QLatin1String("/dev")))
                QCOMPARE(d.root, QStringLiteral("/dev/shm"));
        }
    }
    // Every host path has a DOS name.
    DosFileSystem fs(drives, QLatin1Char('C'), files);
    // /proc is no drive, so the path falls to Z:, whose root takes in the whole host.
    QVERIFY(fs.toDosPath(QStringLiteral("/proc/self")).startsWith(QLatin1String("Z:\\")));
    QCOMPARE(fs.toDosPath(QDir::homePath()), QStringLiteral("C:\\"));
}

// Mount lines use T for a temporary folder holding the mount points; the result lists
// each drive as letter, root, label and "ro" when read-only.
void TestDosView::drivesFromMountTable_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");

    // The home and the root frame the list in each row; a row adds what its mounts contribute
    // between them.
    const QString c = QStringLiteral("C:T/home/user[HOME]");
    const QString z = QStringLiteral("Z:/[ROOT]");
    QTest::newRow("pseudo and system mounts are no drives")
        << QStringList{"22 28 0:21 / /proc rw,relatime - proc proc rw",
                       "23 28 0:22 / /sys rw - sysfs sysfs rw",
                       "24 23 0:23 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw",
                       "25 28 0:6 / /dev rw - devtmpfs devtmpfs rw",
                       "26 25 0:24 / /dev/pts rw - devpts devpts rw",
                       "27 28 0:25 / /run rw - tmpfs tmpfs rw",
                       "30 27 0:26 / /run/user/1000 rw - tmpfs tmpfs rw",
                       "31 30 0:27 / /run/user/1000/doc rw - fuse.portal portal rw",
                       "32 28 7:1 / /snap/core22/1380 ro shared:9 - squashfs /dev/loop1 ro",
                       "33 28 0:28 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw",
                       "34 28 0:29 / T/scratch rw - tmpfs tmpfs rw",
                       "35 28 0:30 / /boot/efi rw - vfat /dev/sda1 rw"}
        << c + " | " + z;
    // The table's order does not count: sorted by mount point, cdrom comes before media/usb and
    // mnt/data. A volume is read-only if either options field says so: usb has "ro" in the mount's
    // own options, cdrom in those after the device.
    QTest::newRow("volumes in mount-point order, read-only flags")
        << QStringList{"40 28 8:17 / T/mnt/data rw,relatime shared:2 - ext4 /dev/sdb1 rw",
                       "41 28 8:33 / T/media/usb ro,nosuid - vfat /dev/sdc1 rw",
                       "42 28 11:0 / T/cdrom rw - iso9660 /dev/sr0 ro"}
        << c + " | D:T/cdrom[cdrom]ro | E:T/media/usb[usb]ro | F:T/mnt/data[data] | " + z;
    // A tmpfs is a drive at these two places, while the one at T/scratch above is not. The ext4
    // volume holds the home, which is C: already.
    QTest::newRow("RAM disk at /tmp and /dev/shm only")
        << QStringList{"50 28 0:40 / /tmp rw - tmpfs tmpfs rw",
                       "51 25 0:41 / /dev/shm rw - tmpfs tmpfs rw",
                       "52 28 0:42 / /home/elsewhere rw - ext4 /dev/sdb1 rw"}
        << "C:/home/elsewhere/user[HOME] | D:/dev/shm[shm] | E:/tmp[tmp] | " + z;
    // The volume that holds the home gets no second letter, and its read-only flag goes to C:. The
    // second line shows a part of the same device elsewhere.
    QTest::newRow("the home volume is C: only")
        << QStringList{"60 28 8:2 / T/home ro - ext4 /dev/sda2 rw",
                       "61 28 8:2 /user T/mnt/bind rw - ext4 /dev/sda2 rw"}
        << "C:T/home/user[HOME]ro | " + z;
    // The first line mounts /srv, a folder inside its volume, and not the volume's root. The
    // second has a plain file as its mount point.
    QTest::newRow("bind mounts and files are no drives")
        << QStringList{"70 28 8:0 /srv T/mnt/data rw - ext4 /dev/vda rw",
                       "71 28 8:5 / T/hostsfile rw - ext4 /dev/sda5 rw"}
        << c + " | " + z;
    // Both lines name the same mount point; device, flag and the one letter come from the later
    // line.
    QTest::newRow("a later mount hides an earlier one")
        << QStringList{"80 28 8:17 / T/mnt/data rw - ext4 /dev/sdb1 rw",
                       "81 80 8:18 / T/mnt/data ro - ext4 /dev/sdb2 rw"}
        << c + " | D:T/mnt/data[data]ro | " + z;
    // The mount table writes a blank as the octal \040, since blanks separate its fields. Root and
    // label must have it decoded.
    QTest::newRow("escaped blank in a mount point")
        << QStringList{"90 28 8:49 / T/media/my\\040disk rw - exfat /dev/sdd1 rw"}
        << c + " | D:T/media/my disk[my disk] | " + z;
    // Without other mounts the home lies on the root volume, so both drives take over its
    // read-only flag.
    QTest::newRow("read-only root") << QStringList{} << c + "ro | Z:/[ROOT]ro";
}

void TestDosView::drivesFromMountTable()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);

    QTemporaryDir temp;
    // The mount points have to exist as folders, because those that are not are left out.
    for (const char *dir :
         {"home/user", "mnt/data", "mnt/bind", "media/usb", "media/my disk", "cdrom", "scratch"})
        QDir().mkpath(temp.path() + "/" + dir);
    // The temporary QFile closes at once and leaves an empty file, the mount point that is no
    // folder.
    QFile(temp.path() + "/hostsfile").open(QIODevice::WriteOnly);
    // A home outside the temporary folder lets a /tmp mount be a drive of its own.
    const QString home = expected.startsWith(QLatin1String("C:T/"))
                             ? temp.path() + QStringLiteral("/home/user/")
                             : QStringLiteral("/home/elsewhere/user");

    // Chosen by the row's name, so renaming that row would quietly give it the writable root.
    const QString root = QString::fromLatin1(QTest::currentDataTag()) == "read-only root"
                             ? QStringLiteral("28 1 8:0 / / ro,relatime - ext4 /dev/vda ro")
                             : QStringLiteral("28 1 8:0 / / rw,relatime - ext4 /dev/vda rw");
    QByteArray table = root.toUtf8() + '\n';
    // Each line is a copy, since replace changes it in place. The blank before "T/" ties the match
    // to the start of the mount-point field.
    for (QString line : lines)
        table += line.replace(QStringLiteral(" T/"), " " + temp.path() + "/").toUtf8() + '\n';

    HostFileOperations files;
    QStringList drives;
    for (const Drive &d : DosFileSystem::drivesFromMountInfo(files, table, home)) {
        QString root = d.root;
        // Turns the temporary path back into T, so the expected text does not depend on where the
        // folder was made.
        if (root.startsWith(temp.path() + "/"))
            root.replace(0, temp.path().size(), QStringLiteral("T"));
        drives.append(QString(d.letter) + ':' + root + '[' + d.label + ']' +
                      (d.readOnly ? "ro" : ""));
    }
    QCOMPARE(drives.join(QStringLiteral(" | ")), expected);
}

// What the host cannot tell at start-up leaves out what it concerns: a mount point whose
// status query fails is no drive, an unreadable mount table leaves the home and the root.
void TestDosView::drivesWhereTheHostFails()
{
    QTemporaryDir temp;
    for (const char *dir : {"home/user", "mnt/data", "media/usb"})
        QVERIFY(QDir().mkpath(temp.path() + "/" + dir));
    const QByteArray t = QFile::encodeName(temp.path());
    // The same two volumes serve the first check, one of them with a status query that fails.
    const QByteArray table = "28 1 8:0 / / rw - ext4 /dev/vda rw\n"
                             "40 28 8:17 / " +
                             t + "/mnt/data rw - ext4 /dev/sdb1 rw\n41 28 8:33 / " + t +
                             "/media/usb rw - vfat /dev/sdc1 rw\n";
    // Like the listing in drivesFromMountTable, but without the read-only mark.
    const auto shown = [&](const QList<Drive> &drives) {
        QStringList names;
        for (const Drive &d : drives)
            names.append(QString(d.letter) + ':' + QString(d.root).replace(temp.path(), "T") + '[' +
                         d.label + ']');
        return names.join(QStringLiteral(" | "));
    };
    FaultyFileOperations files;
    FileFaults noStatus;
    noStatus.failingStatusPath = t + "/mnt/data";
    files.setFaults(&noStatus);
    // media/usb becomes D: because the failed mount point is dropped before letters are given out,
    // leaving no gap.
    QCOMPARE(shown(DosFileSystem::drivesFromMountInfo(files, table, temp.path() + "/home/user")),
             QStringLiteral("C:T/home/user[HOME] | D:T/media/usb[usb] | Z:/[ROOT]"));
    // The fault was met once. With 0 the drive would be missing for some other reason, and the
    // check above would prove nothing.
    QCOMPARE(noStatus.hits, 1);

    FileFaults unreadable;
    // The mount table cannot be read, so the list shrinks to the home and the root of the real
    // machine.
    unreadable.readError = DosError::DeviceIo;
    files.setFaults(&unreadable);
    QCOMPARE(shown(DosFileSystem::hostDrives(files)),
             "C:" + QDir::cleanPath(QDir::homePath()) + "[HOME] | Z:/[ROOT]");
    QCOMPARE(unreadable.hits, 1);

    // The label links: the first by name of those that lead to the volume's device. A
    // folder of links that fails part way (EIO) gives the name the drive has without them.
    QVERIFY(QDir().mkpath(temp.path() + "/dev") && QDir().mkpath(temp.path() + "/labels"));
    // An empty file stands in for the device; the links and the mount line name the same path.
    QVERIFY(QFile(temp.path() + "/dev/sdb1").open(QIODevice::WriteOnly));
    // BETA is made first, yet ALPHA is expected, so the choice goes by name and not by the order
    // of creation.
    for (const char *label : {"BETA", "ALPHA"})
        QVERIFY(QFile::link(temp.path() + "/dev/sdb1", temp.path() + "/labels/" + label));
    const QByteArray labelled = "28 1 8:0 / / rw - ext4 /dev/vda rw\n40 28 8:17 / " + t +
                                "/mnt/data rw - ext4 " + t + "/dev/sdb1 rw\n";
    // Takes out the read fault of the previous check, which would otherwise apply to this one.
    files.setFaults(nullptr);
    QCOMPARE(shown(DosFileSystem::drivesFromMountInfo(files, labelled, temp.path() + "/home/user",
                                                      t + "/labels")),
             QStringLiteral("C:T/home/user[HOME] | D:T/mnt/data[ALPHA] | Z:/[ROOT]"));
    FileFaults partWay;
    partWay.entriesBeforeListFault = 2; // "." and "..", then EIO
    files.setFaults(&partWay);
    // The label falls back to "data", the last folder of the mount point. A list broken off part
    // way is not used for what it gave so far.
    QCOMPARE(shown(DosFileSystem::drivesFromMountInfo(files, labelled, temp.path() + "/home/user",
                                                      t + "/labels")),
             QStringLiteral("C:T/home/user[HOME] | D:T/mnt/data[data] | Z:/[ROOT]"));
    files.setFaults(nullptr);
}

TKW_TEST_CLASS(TestDosView)
TKW_TEST_CLASSES_MAIN(QCoreApplication)

#include "tst_platform.moc"
