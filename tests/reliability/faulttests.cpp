/*
 * Drives the program over a fake disk that fails in a chosen way and compares the host file, the
 * last message box and the program's state with what must be left. Writer and Reader hold one
 * command each as a set of closures, so a single test body serves every command in its table, and
 * the data functions cross the commands with the faults. The table-driven tests put files in
 * place, start the program, install a local copy of the faults by address, run the command and
 * take the faults away before they check the result.
 */
#include "reliability.h"

#include "bench/disktest.h"
#include "common/testclasses.h"
#include "output/fileform.h"
#include "records/computerform.h"
#include "sysinfo/systemquery.h"
#include "tools/viewer.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

namespace {
// The faults of one table row, and a drive flag of C:.
struct Fault
{
    FileFaults faults;
    // Empty when the row works through the file faults instead; a failing row must then also show
    // that its fault was hit.
    QString flag; // "read-only" or "not ready"

    // Any other text, an empty one included, makes both comparisons false and clears both flags,
    // so the tests call it for each row without a check.
    void setFlag(Machine &m) const
    {
        m.fake.fs.setDriveFlags('C', flag == "read-only", flag == "not ready");
    }
};

// One file the program writes: where, how it is written, and what the user is told.
struct Writer
{
    QString file;
    // Runs after the start and before the directory is listed, so a file it leaves behind counts
    // as having been there already.
    std::function<void(Machine &)> prepare; // before the fault
    // Queues the answers to the dialogs before it triggers the command, because the dialog opens
    // and closes inside that call.
    std::function<void(Machine &)> save;
    // Receives the error number of the row; a command whose message shows no number ignores it.
    std::function<QString(int error)> failure;
    // Compared as a prefix, so it may stop where the checked part of the message ends.
    QString success; // the last box after a good save
};

// Returns null while no viewer is open, which the viewer's Reader uses as its state.
Viewer *viewerOf(Machine &m)
{
    return m.app.findChild<Viewer *>("Viewer");
}

// Looks a command up by its row name. A name without a branch of its own, such as "config", gets
// the last Writer, which saves AUTOEXEC.BAT from the viewer.
Writer writer(const QString &name)
{
    if (name == "benchmark") {
        return {"C:\\TKW\\OLD.TKW",
                [](Machine &m) {
                    // Gives the new file a name and a score of its own, so that a good save cannot
                    // leave the bytes of the old file.
                    m.app.results().computerName[CURRENT] = "Tested PC";
                    m.app.results().cpu[CURRENT] = 310;
                    m.app.state().resultsOnScreen = 1;
                },
                [](Machine &m) {
                    // The typed "old" has neither directory nor extension; the command must turn
                    // it into the path above.
                    m.fake.dialogs.modalScripts.enqueue(typeFileName("old"));
                    m.trigger("MNU_File_Save");
                },
                [](int) { return QString(" | exclamation | Could not save file!"); }, QString()};
    }
    if (name == "setup") {
        return {
            "C:\\TKW\\TKWBENCH.INI", [](Machine &) {},
            [](Machine &m) { m.trigger("MNU_Opties_BewaarInst"); },
            [](int error) {
                return QString("Disk Error nr: %1 | exclamation | Could not save file!").arg(error);
            },
            "Save Setup | none | "};
    }
    if (name == "bitmap") {
        return {"C:\\OLD.BMP", [](Machine &m) { m.app.state().resultsOnScreen = 1; },
                [](Machine &m) {
                    m.fake.dialogs.inputs.enqueue("old");
                    m.trigger("MNU_File_BMP");
                },
                [](int error) {
                    return QString("Disk Error nr: %1 | exclamation | File could not be saved!\r"
                                   " -Disk 'write-protected?\r -Not enough free diskspace?")
                        .arg(error);
                },
                " | none | BMP-picture: OLD.BMP is saved with success."};
    }
    return {"C:\\AUTOEXEC.BAT",
            [](Machine &m) {
                m.trigger("Autoexec_Bat");
                // Forgets the boxes of opening the viewer, so that the last box can only come from
                // the save.
                m.fake.dialogs.boxes.clear();
            },
            [](Machine &m) { viewerOf(m)->findChild<QAction *>("save")->trigger(); },
            [](int) {
                return QString("Error Saving File | exclamation | File could not be saved! \r"
                               "The file has been copied to the\rWindows Clipboard. Try again "
                               "or\rleave the program and run Clipboard.");
            },
            " | none | AUTOEXEC.BAT is successfully saved!"};
}

// One file the program reads: its good content, how it is read, and what is kept.
struct Reader
{
    QString file;
    // Must differ from what the program has without the file, or the test's own check on that
    // fails.
    QByteArray content;
    std::function<void(Machine &)> read;
    // The program's state that a failed read must leave alone, as text.
    std::function<QString(Machine &)> state;
    QString failure; // the last box of a failed read; empty: no box
};

// Puts both sets into one text, so one comparison covers them: a loaded current set reads "310 220
// 130 Old PC", followed by " / " and the reference set.
QString setsOf(Machine &m)
{
    const BenchResults &r = m.app.results();
    QStringList sets;
    for (int set : {CURRENT, REFERENCE})
        sets << QString("%1 %2 %3 %4")
                    .arg(r.cpu[set])
                    .arg(r.disk[set])
                    .arg(r.video[set])
                    .arg(r.computerName[set]);
    return sets.join(" / ");
}

Reader reader(const QString &name)
{
    if (name == "benchmark load") {
        return {"C:\\TKW\\OLD.TKW", benchmarkFile(" 310  220  130 ", "Old PC\r\n"),
                [](Machine &m) {
                    m.fake.dialogs.modalScripts.enqueue(typeFileName("old"));
                    m.trigger("MNU_File_Open");
                },
                [](Machine &m) {
                    // The drawn texts are part of the state, so a failed load that redraws the
                    // window with other numbers is noticed too.
                    return setsOf(m) + " | " + m.app.state().benchmarkDir + " | " +
                           m.app.state().computerNotes + " | " + m.app.currentForm().info(7) +
                           " | " + m.drawnTexts().join(",");
                },
                "Disk Error | exclamation | "};
    }
    if (name == "setup at start") {
        // The start of the program is itself the read here, so the test must not call start()
        // first.
        return {"C:\\TKW\\TKWBENCH.INI", "REF.TKW\r\nD:\r\n 255 \r\n 3 \r\n",
                [](Machine &m) { m.app.startUp(); },
                [](Machine &m) {
                    // Beeps are counted with the settings: a failed read may not beep more often
                    // than a start without the file.
                    const AppState &s = m.app.state();
                    return QString("%1 %2 %3 %4 beeps %5")
                        .arg(s.testDrive)
                        .arg(s.screenColour)
                        .arg(s.graphType)
                        .arg(setsOf(m))
                        .arg(m.fake.dialogs.beeps);
                },
                QString()};
    }
    if (name == "system.ini") {
        return {"C:\\TKW\\WINDOWS\\SYSTEM.INI", "[boot.description]\r\ndisplay.drv=From file\r\n",
                [](Machine &m) {
                    // The value goes straight into the Machine's answer, as this read leaves no
                    // other trace that the test could compare.
                    m.answer = systemIniValue(m.fake.platform(), "boot.description", "display.drv");
                },
                [](Machine &m) { return m.answer; }, QString()};
    }
    return {"C:\\AUTOEXEC.BAT", "PATH C:\\DOS\r\n", [](Machine &m) { m.trigger("Autoexec_Bat"); },
            [](Machine &m) { return QString(viewerOf(m) ? "viewer open" : "no viewer"); },
            " | none | Could not find c:\\Autoexec.bat"};
}

// Keeps the last backslash: "C:\TKW\OLD.TKW" gives "C:\TKW\" and "C:\OLD.BMP" gives "C:\". Without
// it the second would be "C:", which in DOS is the drive's current directory and not its root.
QString directoryOf(const QString &dosPath)
{
    return dosPath.left(dosPath.lastIndexOf('\\') + 1);
}
} // namespace

// Lets a Fault travel through the test tables, which store their cells as QVariant. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

// The disk failing under the program: a failed save keeps the old file, a failed read
// changes nothing, an unlistable directory and faults in the middle of the disk test.
class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void failedReadChangesNothing_data();
    void failedReadChangesNothing();
    void unlistableDirectory();
    void diskTestFaults_data();
    void diskTestFaults();
};

// Crosses four commands with ten disk conditions, forty rows in all. The expected number follows
// the injected error: DeviceIo is reported as 57, PathFileAccess as 75, and a full disk without an
// error of its own as 61.
void TestFaults::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error"); // 0: the save succeeds

    Fault diskFull;
    diskFull.faults.spaceLeft = 0;
    // Stops the write part of the way. The old file is longer than ten bytes, so writing directly
    // over it would show.
    Fault tenBytes;
    tenBytes.faults.spaceLeft = 10;
    tenBytes.faults.spaceError = DosError::DeviceIo;
    Fault readOnlyVolume;
    readOnlyVolume.faults.createError = DosError::PathFileAccess;
    // The refusal comes from the drive's flag and not from a file fault, yet the message must
    // carry the same 75.
    Fault readOnlyDrive;
    readOnlyDrive.flag = "read-only";
    Fault notReady;
    notReady.flag = "not ready";
    // Everything is written by now and just the last step fails; the old file must stay and the
    // temporary one must go.
    Fault renameFails;
    renameFails.faults.renameError = DosError::DeviceIo;
    Fault syncFails;
    syncFails.faults.syncError = DosError::DeviceIo;
    // Where the host makes no unnamed files the temporary file has a name from the start.
    Fault namedSyncFails = syncFails;
    namedSyncFails.faults.noUnnamed = true;
    Fault namedRenameFails = renameFails;
    namedRenameFails.faults.noUnnamed = true;

    for (const char *name : {"benchmark", "setup", "bitmap", "config"}) {
        const QString row = QString(name) + ": ";
        // The control row: without a fault the same command must replace the file, or the failing
        // rows could pass with a command that writes nothing.
        QTest::newRow(qPrintable(row + "no fault")) << name << Fault() << 0;
        QTest::newRow(qPrintable(row + "disk full")) << name << diskFull << 61;
        QTest::newRow(qPrintable(row + "write fails after 10 bytes")) << name << tenBytes << 57;
        QTest::newRow(qPrintable(row + "read-only volume")) << name << readOnlyVolume << 75;
        QTest::newRow(qPrintable(row + "read-only drive")) << name << readOnlyDrive << 75;
        QTest::newRow(qPrintable(row + "drive not ready")) << name << notReady << 71;
        QTest::newRow(qPrintable(row + "rename fails")) << name << renameFails << 57;
        QTest::newRow(qPrintable(row + "sync fails")) << name << syncFails << 57;
        QTest::newRow(qPrintable(row + "named temporary: rename fails"))
            << name << namedRenameFails << 57;
        QTest::newRow(qPrintable(row + "named temporary: sync fails"))
            << name << namedSyncFails << 57;
    }
}

void TestFaults::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, writer);
    QFETCH(Fault, fault);
    QFETCH(int, error);

    // The fetched row name hides the function of the same name, hence the leading colons.
    const Writer w = ::writer(writer);
    const QByteArray old = "The old file, with more than ten bytes.\r\n";
    Machine m;
    m.fake.writeHostFile(w.file, old);
    m.start();
    w.prepare(m);
    // Taken after prepare() and before the fault, as the picture of the directory that the save
    // must leave.
    const QStringList entries = m.hostEntries(directoryOf(w.file));

    // A copy of its own for this run: the fake works on it through the pointer, and its hit count
    // is read at the end.
    FileFaults faults = fault.faults;
    m.fake.files.setFaults(&faults);
    fault.setFlag(m);
    w.save(m);
    // Taken away before the checks, and because the fake would otherwise keep a pointer to a local
    // that is destroyed before the Machine.
    m.fake.files.setFaults(nullptr);
    m.fake.fs.setDriveFlags('C', false, false);

    QCOMPARE(m.hostEntries(directoryOf(w.file)), entries); // no temporary file left
    if (error == 0) {
        QVERIFY(m.hostBytes(w.file) != old);
        QVERIFY2(m.lastBox().startsWith(w.success), qPrintable(m.lastBox()));
        return;
    }
    QCOMPARE(m.hostBytes(w.file), old);
    QCOMPARE(m.lastBox(), w.failure(error));
    // Proves that the save really ran into the injected fault. A drive flag leaves the file faults
    // untouched, so those rows have no hits to ask for.
    if (fault.flag.isEmpty())
        QVERIFY(faults.hits > 0);
}

// Crosses four reads with three conditions. A read error and a drive that is not ready must give
// the same text.
void TestFaults::failedReadChangesNothing_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("text"); // of the benchmark reader's box

    // The file is there when the program starts and disappears just before it is read, so a check
    // for its existence does not help the command.
    Fault removed;
    removed.faults.removeBeforeRead = true;
    Fault badSector;
    badSector.faults.readError = DosError::DeviceIo;
    Fault notReady;
    notReady.flag = "not ready";

    for (const char *name : {"benchmark load", "setup at start", "system.ini", "viewer"}) {
        const QString row = QString(name) + ": ";
        QTest::newRow(qPrintable(row + "removed before the open"))
            << name << removed << "File 'OLD.TKW' not found!";
        QTest::newRow(qPrintable(row + "read error"))
            << name << badSector << "Diskdrive not ready!";
        QTest::newRow(qPrintable(row + "drive not ready"))
            << name << notReady << "Diskdrive not ready!";
    }
}

// A failed read gives the command's message and leaves the state as a missing file
// leaves it; the same read without the fault does change it.
void TestFaults::failedReadChangesNothing()
{
    QFETCH(QString, reader);
    QFETCH(Fault, fault);
    QFETCH(QString, text);

    const Reader r = ::reader(reader);
    // For this reader start() would already perform the read, before the fault is in place.
    const bool atStart = reader == "setup at start";
    // Three runs in fresh Machines: without the file, with it, and with it under the fault. The
    // third must end in the state of the first.
    QString withoutFile;
    {
        Machine m;
        if (!atStart)
            m.start();
        m.fake.dialogs.beeps = 0;
        r.read(m);
        withoutFile = r.state(m);
    }
    QString withFile;
    {
        Machine m;
        m.fake.writeHostFile(r.file, r.content);
        if (!atStart)
            m.start();
        r.read(m);
        withFile = r.state(m);
    }
    // Without this a command that reads nothing at all would pass, since its state would be the
    // same in each run.
    QVERIFY(withFile != withoutFile);

    Machine m;
    m.fake.writeHostFile(r.file, r.content);
    if (!atStart)
        m.start();
    m.fake.dialogs.beeps = 0;
    FileFaults faults = fault.faults;
    // Installed after the start, so that the files read by start() do not meet the fault.
    m.fake.files.setFaults(&faults);
    fault.setFlag(m);
    r.read(m);
    m.fake.files.setFaults(nullptr);
    m.fake.fs.setDriveFlags('C', false, false);

    QCOMPARE(r.state(m), withoutFile);
    // The benchmark reader's text is completed from the row, as in "Disk Error | exclamation |
    // File 'OLD.TKW' not found!". A reader without a text expects that no box was shown.
    QString expected = r.failure;
    if (reader == "benchmark load")
        expected += text;
    QCOMPARE(m.lastBox(), expected);
    if (fault.flag.isEmpty())
        QVERIFY(faults.hits > 0);
}

// A directory that cannot be listed leaves the lists empty, not the commands lost.
void TestFaults::unlistableDirectory()
{
    Machine m;
    m.fake.writeHostFile("C:\\TKW\\OLD.TKW", benchmarkFile(" 310  220  130 ", "Old PC\r\n"));
    m.start();
    FileFaults faults;
    faults.listError = DosError::PermissionDenied;
    m.fake.files.setFaults(&faults);

    // Stays -1 when the dialog never opens, which the comparison with 0 then reports.
    int listed = -1;
    // Runs while the file dialog is open: it counts the listed files, tries to change the drive
    // and then types a name as a user would.
    m.fake.dialogs.modalScripts.enqueue([&listed](QDialog *dialog) {
        listed = dialog->findChild<QAbstractItemView *>("FIL_Files")->model()->rowCount();
        auto *drives = dialog->findChild<QComboBox *>("DRV_Drives");
        // Drive D: cannot be listed, so the dialog must go back to C: within this call; the next
        // line already looks for that.
        drives->setCurrentIndex(drives->findData(QVariant(QChar('D'))));
        QCOMPARE(drives->currentData().toChar(), QChar('C'));
        typeFileName("old")(dialog);
    });
    m.trigger("MNU_File_Open");
    QCOMPARE(listed, 0);
    // The box is the one from the failed change of drive. It is still the last, so the load that
    // followed showed none.
    QCOMPARE(m.lastBox(), "Diskerror nr: 70 | exclamation | Disk not ready.");
    QCOMPARE(m.app.results().computerName[CURRENT], "Old PC");
    QCOMPARE(m.app.state().benchmarkDir, "C:\\TKW");

    // The same listing fault now meets the CD-ROM test, which must ask for a disc when it cannot
    // list the drive.
    m.app.state().readOnlyDrive = "D:";
    m.app.state().testDrive = "D:";
    m.trigger("MNU_Benchselectie(3)");
    QCOMPARE(m.lastBox(), "Test CDROM | exclamation | You must put a CDROM in your CD-DRIVE!");
    QVERIFY(faults.hits > 0);
    // Left in place until here because both commands run under the fault; the pointer must still
    // go before the local does.
    m.fake.files.setFaults(nullptr);
}

void TestFaults::diskTestFaults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("text");

    Fault fills;
    fills.faults.spaceLeft = 400000; // the 0.5 and 2 kb phases fit, the 20 kb phase does not
    Fault readOnlyVolume;
    readOnlyVolume.faults.createError = DosError::PathFileAccess;
    // Writing works in this row and reading back fails, so the scratch file already exists when
    // the test has to give up.
    Fault badSector;
    badSector.faults.readError = DosError::DeviceIo;
    QTest::newRow("disk fills up") << fills << "Diskdrive C: is full!";
    QTest::newRow("read-only volume") << readOnlyVolume << "Diskdrive C: is write-protected!";
    QTest::newRow("bad sector") << badSector << "Diskdrive C: Device I/O error!";
}

// The disk test on a failing disk: its message, the old score, and no scratch file,
// not even one written in part.
void TestFaults::diskTestFaults()
{
    QFETCH(Fault, fault);
    QFETCH(QString, text);

    Machine m;
    m.start();
    m.fake.clock.setStep(0.01);
    // A recognisable score from before: a broken-off test may neither clear it nor replace it by a
    // partial result.
    m.app.results().disk[CURRENT] = 123;
    FileFaults faults = fault.faults;
    m.fake.files.setFaults(&faults);
    diskTest(m.app.context());
    m.fake.files.setFaults(nullptr);

    QVERIFY(faults.hits > 0);
    QCOMPARE(m.lastBox(), "Disk Error | exclamation | " + text);
    QCOMPARE(m.app.results().disk[CURRENT], 123.0);
    // Listed after the faults are gone, so that a failing disk cannot hide a file that was left
    // behind.
    QStringList scratch;
    m.fake.fs.listFiles("C:\\TKW", "TKW&#*", scratch);
    QCOMPARE(scratch, QStringList());
}

TKW_TEST_CLASS(TestFaults)

#include "faulttests.moc"
