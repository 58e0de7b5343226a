#include "common/testclasses.h"

#include "platform/dos/directoryindex.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/testing/countingfileoperations.h"
#include "platform/testing/fakeplatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

class TestDirectoryIndex : public QObject
{
    Q_OBJECT

private slots:
    void oneScanPerChange_data();
    void oneScanPerChange();
    void changeInTheSameTickIsSeen_data();
    void changeInTheSameTickIsSeen();
    void lookupsThroughTheDosView();
    void exactNameNeedsNoListing_data();
    void exactNameNeedsNoListing();
    void listingThatFailsPartWay();
};

void touch(const QString &path)
{
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));
}

// What another program does to the folder between two rounds of lookups.
void change(const QString &dir, const QString &what)
{
    if (what == "remove") {
        QVERIFY(QFile::remove(dir + "/Report.Txt"));
    } else if (what == "rename") {
        QVERIFY(QFile::rename(dir + "/Report.Txt", dir + "/report.TXT"));
    } else if (what == "exact") {
        touch(dir + "/REPORT.TXT");
    } else if (what == "earlier spelling") {
        // Now two entries match and neither is exact. 'E' (69) sorts before 'e' (101), so
        // REPORT.txt is the one to be found, not Report.Txt.
        touch(dir + "/REPORT.txt");
    } else if (what == "replace folder") {
        QVERIFY(QDir().rename(dir, dir + ".old"));
        QVERIFY(QDir().mkpath(dir));
        touch(dir + "/REPORT.txt");
    } else if (what != "nothing") {
        QFAIL("unknown change");
    }
}

void TestDirectoryIndex::oneScanPerChange_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QByteArray>("found"); // for "REPORT.TXT" after the change
    QTest::addColumn<int>("scans");

    QTest::newRow("nothing changes") << "nothing" << QByteArray("Report.Txt") << 1;
    QTest::newRow("another program removes it") << "remove" << QByteArray() << 2;
    QTest::newRow("renames it") << "rename" << QByteArray("report.TXT") << 2;
    // Then found by its own status, without a listing.
    QTest::newRow("makes the exact spelling") << "exact" << QByteArray("REPORT.TXT") << 1;
    QTest::newRow("makes one that sorts first")
        << "earlier spelling" << QByteArray("REPORT.txt") << 2;
    QTest::newRow("puts another folder in its place")
        << "replace folder" << QByteArray("REPORT.txt") << 2;
}

// Without any change notes, lookups stay exact and a folder is listed once per change,
// however many lookups come between; each lookup first asks for the exact name's status.
void TestDirectoryIndex::oneScanPerChange()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, found);
    QFETCH(int, scans);

    QTemporaryDir temp;
    const QString dir = temp.path() + "/Data";
    QVERIFY(QDir().mkpath(dir));
    touch(dir + "/Report.Txt");
    for (int i = 0; i < 100; ++i)
        touch(dir + QString("/other%1").arg(i));
    CountingFileOperations files;
    files.countedDirectoryTimes = true;
    DirectoryIndex index(files);
    const QByteArray host = QFile::encodeName(dir);
    QByteArray result;
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(index.find(host, "REPORT.TXT", result), 0);
        QCOMPARE(result, QByteArray("Report.Txt"));
        QCOMPARE(index.find(host, "missing.txt", result), 0);
        QCOMPARE(result, QByteArray());
    }
    change(dir, what);
    if (what != "nothing")
        ++files.directoryChanges;
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(index.find(host, "REPORT.TXT", result), 0);
        QCOMPARE(result, found);
    }
    QCOMPARE(files.calls.value("openDirectory"), scans);
    // One for the exact name of each lookup, one for the folder of each lookup that
    // misses it, one for each listing.
    const int folderLookups = 10 + (what == "exact" ? 0 : 5);
    QCOMPARE(files.calls.value("status"), 15 + folderLookups + scans);
}

void TestDirectoryIndex::changeInTheSameTickIsSeen_data()
{
    // The scans column is filled too but not fetched, since with the real clock the number of
    // listings may vary.
    oneScanPerChange_data();
}

// The real clock: a listing read in the same tick as the folder's last change is not
// trusted, so a change right after it is seen.
void TestDirectoryIndex::changeInTheSameTickIsSeen()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, found);

    QTemporaryDir temp;
    const QString dir = temp.path() + "/Data";
    QVERIFY(QDir().mkpath(dir));
    CountingFileOperations files;
    DirectoryIndex index(files);
    const QByteArray host = QFile::encodeName(dir);
    // The index lives through all rounds, so a listing kept from the folder deleted in the last
    // round must not answer for the new one.
    for (int round = 0; round < 5; ++round) {
        touch(dir + "/Report.Txt");
        QByteArray result;
        QCOMPARE(index.find(host, "REPORT.TXT", result), 0);
        QCOMPARE(result, QByteArray("Report.Txt"));
        change(dir, what);
        QCOMPARE(index.find(host, "REPORT.TXT", result), 0);
        QCOMPARE(result, found);
        QDir(dir).removeRecursively();
        // Only "replace folder" makes this one. If it stayed, the rename in the next round would
        // find its target taken.
        QDir(dir + ".old").removeRecursively();
        QVERIFY(QDir().mkpath(dir));
    }
}

// A load's or a save's name lookup goes by the same listings: each folder on the path is
// listed once, and again only after it changed.
void TestDirectoryIndex::lookupsThroughTheDosView()
{
    TempDrives drives(QStringLiteral("C"));
    QVERIFY(QDir().mkpath(drives.root('C') + "/Data"));
    touch(drives.root('C') + "/Data/Report.Txt");
    CountingFileOperations files;
    files.countedDirectoryTimes = true;
    DosFileSystem fs(drives.drives(), 'C', files);
    QString host;
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(fs.resolveExisting("C:\\DATA\\REPORT.TXT", host), 0);
        QCOMPARE(host, drives.root('C') + "/Data/Report.Txt");
        QCOMPARE(fs.resolveForCreate("C:\\data\\NEW.TKW", host), 0);
        QCOMPARE(host, drives.root('C') + "/Data/NEW.TKW");
    }
    QCOMPARE(files.calls.value("openDirectory"), 2);

    touch(drives.root('C') + "/Data/new.tkw");
    ++files.directoryChanges;
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(fs.resolveForCreate("C:\\data\\NEW.TKW", host), 0);
        QCOMPARE(host, drives.root('C') + "/Data/new.tkw");
    }
    // The drive's root and Data, each listed again once.
    QCOMPARE(files.calls.value("openDirectory"), 4);
}

void TestDirectoryIndex::exactNameNeedsNoListing_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("found");
    QTest::addColumn<int>("scans");

    QTest::newRow("exact") << QByteArray("BENCH7.TKW") << QByteArray("BENCH7.TKW") << 0;
    QTest::newRow("other case") << QByteArray("bench7.tkw") << QByteArray("BENCH7.TKW") << 1;
    QTest::newRow("missing") << QByteArray("BENCH.TKW") << QByteArray() << 1;
    QTest::newRow("dangling link") << QByteArray("LINK.TKW") << QByteArray("LINK.TKW") << 0;
}

// A name spelt as it is on the disk (a save over a file) is found in a folder of any
// size without reading its names.
void TestDirectoryIndex::exactNameNeedsNoListing()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, found);
    QFETCH(int, scans);

    QTemporaryDir temp;
    for (int i = 0; i < 300; ++i)
        touch(temp.path() + QString("/BENCH%1.TKW").arg(i));
    QVERIFY(QFile::link(temp.path() + "/gone", temp.path() + "/LINK.TKW"));
    CountingFileOperations files;
    DirectoryIndex index(files);
    QByteArray result;
    QCOMPARE(index.find(QFile::encodeName(temp.path()), name, result), 0);
    QCOMPARE(result, found);
    QCOMPARE(files.calls.value("openDirectory"), scans);
}

// A folder whose listing fails part way (EIO from a network or FUSE drive) is a drive
// that cannot be read, 71, and nothing of the part read is kept: once the folder reads
// again, every name is found.
void TestDirectoryIndex::listingThatFailsPartWay()
{
    TempDrives drives(QStringLiteral("C"));
    const QString data = drives.root('C') + "/Data";
    QVERIFY(QDir().mkpath(data));
    for (const char *name : {"Alpha.Txt", "Beta.Txt", "Gamma.Txt", "Delta.Txt"})
        touch(data + "/" + name);
    FaultyFileOperations files;
    FileFaults faults;
    faults.entriesBeforeListFault = 3;
    files.setFaults(&faults);
    DosFileSystem fs(drives.drives(), 'C', files);
    QString host;
    QCOMPARE(fs.resolveExisting("C:\\Data\\GAMMA.TXT", host), int(DosError::DiskNotReady));

    files.setFaults(nullptr);
    for (const char *name : {"ALPHA.TXT", "BETA.TXT", "GAMMA.TXT", "DELTA.TXT"}) {
        QCOMPARE(fs.resolveExisting("C:\\Data\\" + QString::fromLatin1(name), host), 0);
        QCOMPARE(host.toUpper(), (data + "/" + name).toUpper());
    }
}

} // namespace

TKW_TEST_CLASS(TestDirectoryIndex)

#include "directoryindextests.moc"
