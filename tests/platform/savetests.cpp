/*
 * Puts writeFileAtomically through host conditions that are hard to arrange for real, by letting a
 * FileFaults object change what the file calls report or refuse. A test first builds its tree on
 * the host, installs the faults with setFaults, saves, takes the faults out again and then
 * inspects the host folder for contents, mode, links and leftover names. The faults go in after
 * the tree stands and come out before the inspection, so they bear on the save alone. The group
 * test works without faults and needs a real second group, or root.
 */
#include "savetests.h"

#include "common/testclasses.h"

#include "hostfiles.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/testing/fakeplatform.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows links, so the result is the target's mode. The mask drops the file type and keeps the
// set-id and sticky bits: 0100640 gives 0640. A failed query gives 0, the same as a file without
// any permission.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// The rule is that of Linux's protected symlinks: in a folder that is both sticky and writable by
// others, a link is followed if it belongs to the user or to the folder's owner. User 5000 meeting
// the link of 7000 in a folder of 6000 is refused with 70.
void TestSaves::linksFollowTheProtectedRule_data()
{
    QTest::addColumn<QString>("through"); // a link to the file, or to a folder on the way
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<int>("linkOwner"); // the user is 5000
    QTest::addColumn<int>("error");

    QTest::newRow("own link in a sticky folder anyone may write")
        << "file" << 01777 << 6000 << 5000 << 0;
    QTest::newRow("another user's link there") << "file" << 01777 << 6000 << 7000 << 70;
    QTest::newRow("the folder owner's link there") << "file" << 01777 << 6000 << 6000 << 0;
    // The folder must meet both conditions for the refusal: 0777 lacks the sticky bit and 01755
    // below lacks write permission for others, so the same foreign link is followed in both rows.
    QTest::newRow("another user's link in a folder anyone may write, not sticky")
        << "file" << 0777 << 6000 << 7000 << 0;
    QTest::newRow("another user's link in a sticky folder only its owner writes")
        << "file" << 01755 << 6000 << 7000 << 0;
    // The rule holds for a link on the way to the file as well as for the last name of the path.
    QTest::newRow("another user's folder link in a sticky folder")
        << "folder" << 01777 << 6000 << 7000 << 70;
    QTest::newRow("own folder link there") << "folder" << 01777 << 6000 << 5000 << 0;
}

// Owners come from the file operations, so that one user can play all three: the saving
// user, the folder's owner and another user who planted the link.
void TestSaves::linksFollowTheProtectedRule()
{
    QFETCH(QString, through);
    QFETCH(int, folderMode);
    QFETCH(int, folderOwner);
    QFETCH(int, linkOwner);
    QFETCH(int, error);

    FakePlatform fake;
    const QString root = fake.drives.root('C');
    fake.writeHostFile(QStringLiteral("C:\\Data\\Notes.txt"), "notes");
    QVERIFY(QDir().mkpath(root + "/Shared"));
    // mkpath's result depends on the umask; chmod sets the exact bits, the sticky one included.
    QCOMPARE(::chmod(QFile::encodeName(root + "/Shared").constData(), mode_t(folderMode)), 0);
    const QByteArray link = through == "file" ? "X.TKW" : "Docs";
    // The relative link text is resolved from Shared, where the link stands, so it leads to Data
    // in the same drive.
    QVERIFY(
        QFile::link(through == "file" ? "../Data/Notes.txt" : "../Data", root + "/Shared/" + link));
    // Taken after the link is made, so the comparison at the end shows a temporary file left next
    // to the link.
    const QStringList shared = hostEntries(root + "/Shared");

    FileFaults faults;
    faults.user = 5000;
    // The hook compares single names, "Shared" and the link's own, so it takes effect only where
    // the save asks for the status of one name relative to an open folder. A query with a full
    // path would see the real owners.
    faults.status = [&](const char *path, struct stat &st) {
        if (std::strcmp(path, "Shared") == 0)
            st.st_uid = uid_t(folderOwner);
        else if (link == path)
            st.st_uid = uid_t(linkOwner);
    };
    fake.files.setFaults(&faults);
    const QString dosPath = through == "file" ? "C:\\Shared\\X.TKW" : "C:\\Shared\\Docs\\Notes.txt";
    QCOMPARE(fake.fs.writeFileAtomically(dosPath, "TKW Benchmark 3.0"), error);
    fake.files.setFaults(nullptr);

    // A followed link passes the bytes on to Data; a refused one must leave the old "notes" there.
    QCOMPARE(hostBytes(root + "/Data/Notes.txt"),
             error == 0 ? QByteArray("TKW Benchmark 3.0") : QByteArray("notes"));
    // The save replaces the target, not the link: a rename over the link's own name would turn it
    // into a plain file.
    QVERIFY(QFileInfo(root + "/Shared/" + link).isSymLink());
    QCOMPARE(hostEntries(root + "/Shared"), shared);
    QCOMPARE(hostEntries(root + "/Data"), QStringList{"Notes.txt"});
}

// ENOSYS, EPERM and EOPNOTSUPP mean that the file system cannot keep the attribute, and the save
// goes on with a stricter mode. EIO is a failure of the device: the save gives up with 57, and the
// old file keeps its 0640.
void TestSaves::attributesWhereTheFileSystemCan_data()
{
    QTest::addColumn<int>("modeErrno");  // fchmod's failure
    QTest::addColumn<int>("ownerErrno"); // fchown's, for a file of another group
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("mode");

    QTest::newRow("mode kept") << 0 << 0 << 0 << 0640;
    // The new file stays as private as it was made.
    QTest::newRow("fchmod: ENOSYS") << ENOSYS << 0 << 0 << 0600;
    QTest::newRow("fchmod: EPERM") << EPERM << 0 << 0 << 0600;
    QTest::newRow("fchmod: EOPNOTSUPP") << EOPNOTSUPP << 0 << 0 << 0600;
    QTest::newRow("fchmod: EIO") << EIO << 0 << 57 << 0640;
    // Without the group, the user's own group gets no more than everybody had.
    QTest::newRow("fchown: ENOSYS") << 0 << ENOSYS << 0 << 0600;
    // From 0640 the group's digit 4 falls to the 0 that others had, which gives 0600.
    QTest::newRow("fchown: EPERM") << 0 << EPERM << 0 << 0600;
    QTest::newRow("fchown: EOPNOTSUPP") << 0 << EOPNOTSUPP << 0 << 0600;
    QTest::newRow("fchown: EIO") << 0 << EIO << 57 << 0640;
}

void TestSaves::attributesWhereTheFileSystemCan()
{
    QFETCH(int, modeErrno);
    QFETCH(int, ownerErrno);
    QFETCH(int, error);
    QFETCH(int, mode);

    FakePlatform fake;
    const QString dir = fake.drives.root('C') + "/TKW";
    fake.writeHostFile(QStringLiteral("C:\\TKW\\X.TKW"), "old");
    QCOMPARE(::chmod(QFile::encodeName(dir + "/X.TKW").constData(), 0640), 0);

    FileFaults faults;
    faults.modeErrno = modeErrno;
    faults.ownerErrno = ownerErrno;
    // The file must appear to belong to a foreign group, or the save would have no group to carry
    // over and might not come to fchown. The offset from the effective group makes the two differ
    // whoever runs the test.
    if (ownerErrno != 0) {
        faults.status = [](const char *path, struct stat &st) {
            if (std::strcmp(path, "X.TKW") == 0)
                st.st_gid = ::getegid() + 54321;
        };
    }
    fake.files.setFaults(&faults);
    QCOMPARE(fake.fs.writeFileAtomically(QStringLiteral("C:\\TKW\\X.TKW"), "new"), error);
    fake.files.setFaults(nullptr);

    QCOMPARE(hostBytes(dir + "/X.TKW"), error == 0 ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(modeOf(dir + "/X.TKW"), mode_t(mode));
    // WINDOWS comes with FakePlatform. The parentheses keep the commas of the braced list from
    // being read as macro arguments.
    QCOMPARE(hostEntries(dir), (QStringList{"WINDOWS", "X.TKW"}));
}

void TestSaves::groupOwnedFileKeepsItsGroup()
{
    gid_t group = 12345;
    // Root may give a file to any group number. Another user may give it only to a group it
    // belongs to, so the first one differing from the effective group is looked for.
    if (::geteuid() != 0) {
        gid_t groups[256];
        const int count = ::getgroups(256, groups);
        group = ::getegid();
        for (int i = 0; i < count && group == ::getegid(); ++i)
            group = groups[i];
        // Also reached when getgroups fails: its -1 keeps the loop from running.
        if (group == ::getegid())
            QSKIP("the user is in no group but its own; run as a member of a second group");
    }
    FakePlatform fake;
    const QByteArray file = QFile::encodeName(fake.drives.root('C') + "/TKW/X.TKW");
    fake.writeHostFile(QStringLiteral("C:\\TKW\\X.TKW"), "old");
    // An owner of -1 leaves the owner as it is.
    QCOMPARE(::chown(file.constData(), uid_t(-1), group), 0);
    // Write permission for the group shows a lost group at once: the save would then cut 0660 down
    // to 0600.
    QCOMPARE(::chmod(file.constData(), 0660), 0);

    QCOMPARE(fake.fs.writeFileAtomically(QStringLiteral("C:\\TKW\\X.TKW"), "new"), 0);

    struct stat st;
    QCOMPARE(::stat(file.constData(), &st), 0);
    QCOMPARE(st.st_gid, group);
    QCOMPARE(st.st_mode & 07777, 0660u);
    QCOMPARE(hostBytes(QFile::decodeName(file)), QByteArray("new"));
}

// Two saves of one file by one process (one process id), the second while the first
// writes its named temporary file: neither takes the other's for a leftover. A leftover
// nobody holds goes; a user's file with a similar name stays.
void TestSaves::liveTemporariesOfOneProcessStay()
{
    FakePlatform fake;
    const QString dir = fake.drives.root('C') + "/TKW";
    fake.writeHostFile(QStringLiteral("C:\\TKW\\X.TKW"), "old");
    // Shares the beginning "X.TKW.~" with the temporary names, but not the "tkw" and the
    // hexadecimal digits after it.
    fake.writeHostFile(QStringLiteral("C:\\TKW\\X.TKW.~backup"), "the user's");
    fake.writeHostFile(QStringLiteral("C:\\TKW\\X.TKW.~tkw0123456789abcdef"), "left");

    // The second save has file operations and faults of its own, without a duringWrite hook.
    // Through fake.files it would run the hook again from inside itself.
    FaultyFileOperations otherFiles;
    FileFaults otherFaults;
    // An unnamed temporary file would not show up in the folder, so both saves are made to use
    // named ones.
    otherFaults.noUnnamed = true;
    otherFiles.setFaults(&otherFaults);
    DosFileSystem other(fake.drives.drives(), QLatin1Char('C'), otherFiles);

    FileFaults faults;
    faults.noUnnamed = true;
    int second = -1;
    QStringList during;
    faults.duringWrite = [&] {
        second = other.writeFileAtomically(QStringLiteral("C:\\TKW\\X.TKW"), "second");
        // Listed after the second save has finished and while the first still writes: the old
        // leftover is gone, the first save's temporary file is there.
        during = hostEntries(dir);
    };
    fake.files.setFaults(&faults);
    QCOMPARE(fake.fs.writeFileAtomically(QStringLiteral("C:\\TKW\\X.TKW"), "first"), 0);
    fake.files.setFaults(nullptr);

    QCOMPARE(second, 0);
    // WINDOWS, X.TKW, the user's backup and the live temporary file, which sorts last. The count
    // is checked before at(3) is used.
    QCOMPARE(during.size(), 4);
    QVERIFY(during.at(3).startsWith("X.TKW.~tkw"));
    QVERIFY(during.at(3) != "X.TKW.~tkw0123456789abcdef");
    // The first save began earlier but renames last, so its bytes stay.
    QCOMPARE(hostBytes(dir + "/X.TKW"), QByteArray("first"));
    QCOMPARE(hostBytes(dir + "/X.TKW.~backup"), QByteArray("the user's"));
    QCOMPARE(hostEntries(dir), (QStringList{"WINDOWS", "X.TKW", "X.TKW.~backup"}));
}

void TestSaves::folderIsSyncedAfterTheRename_data()
{
    QTest::addColumn<bool>("noUnnamed");
    QTest::addColumn<QList<QByteArray>>("calls");

    // The extra "link" gives the unnamed file a name, because link cannot replace an existing
    // name; the rename then puts it over the old file.
    QTest::newRow("unnamed temporary")
        << false << QList<QByteArray>{"sync file", "link", "rename", "sync directory"};
    QTest::newRow("named temporary")
        << true << QList<QByteArray>{"sync file", "rename", "sync directory"};
}

// The bytes are on the disk before the rename, the new name after it, and only then is
// the save done.
void TestSaves::folderIsSyncedAfterTheRename()
{
    QFETCH(bool, noUnnamed);
    QFETCH(QList<QByteArray>, calls);

    FakePlatform fake;
    fake.writeHostFile(QStringLiteral("C:\\TKW\\X.TKW"), "old");
    FileFaults faults;
    faults.noUnnamed = noUnnamed;
    fake.files.setFaults(&faults);
    QCOMPARE(fake.fs.writeFileAtomically(QStringLiteral("C:\\TKW\\X.TKW"), "new"), 0);
    fake.files.setFaults(nullptr);
    QCOMPARE(faults.calls, calls);
}

TKW_TEST_CLASS(TestSaves)
