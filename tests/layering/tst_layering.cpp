/*
 * Runs the layering script against trees that break one rule each. A row of guard_data() gives the
 * files to plant and the message expected; guard() copies src/ into a temporary folder, writes the
 * files into the copy and starts the script on it with the compiler to use. The source tree itself
 * is never written to, so no row can affect another. An empty message asks for exit code 0, any
 * other for exit code 1 and that text in the error output.
 */
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using PlantedFiles = QMap<QString, QByteArray>;

// The layering guard (scripts/layering.sh) on a scratch copy of src/ with one violation
// planted: each spelling of a forbidden include or name, and each file call past the file
// operations seam, must fail; the unchanged tree must pass.
class TestLayering : public QObject
{
    Q_OBJECT

private slots:
    void guard_data();
    void guard();
};

// Keys are paths below src/, in folders the tree already has, and values are whole file contents.
void TestLayering::guard_data()
{
    QTest::addColumn<PlantedFiles>("planted");
    QTest::addColumn<QString>("message"); // empty: the guard passes

    QTest::newRow("unchanged tree") << PlantedFiles{} << QString();
    QTest::newRow("dos/ includes ui/")
        << PlantedFiles{{"platform/dos/planted.h", "#include \"platform/ui/colour.h\"\n"}}
        << "platform/dos/planted.h: includes platform/ui/colour.h";
    // The message names the resolved path: ../dos/ seen from platform/devices/ is platform/dos/.
    QTest::newRow("devices/ includes dos/ by ../")
        << PlantedFiles{{"platform/devices/planted.h", "#include \"../dos/doserror.h\"\n"}}
        << "platform/devices/planted.h: includes platform/dos/doserror.h";
    QTest::newRow("core/ includes app/ in <...>")
        << PlantedFiles{{"core/planted.h", "#include <app/tkwbench.h>\n"}}
        << "core/planted.h: includes app/tkwbench.h";
    QTest::newRow("core/ includes app/ by ../")
        << PlantedFiles{{"core/planted.h", "#include \"../app/tkwbench.h\"\n"}}
        << "core/planted.h: includes app/tkwbench.h";
    // The class is planted in app/ as well, with final between its name and the brace, so the name
    // has to be picked out correctly there.
    QTest::newRow("core/ declares a final class of app/")
        << PlantedFiles{{"app/plantedfinal.h", "#pragma once\nclass PlantedFinal final\n{\n};\n"},
                        {"core/planted.h", "class PlantedFinal;\n"}}
        << "core/planted.h: names PlantedFinal of app/";
    QTest::newRow("core/ declares an app/ class inside a namespace on one line")
        << PlantedFiles{{"core/planted.h", "namespace n { class TKWBench; }\n"}}
        << "core/planted.h: names TKWBench of app/";
    QTest::newRow("core/ names an app/ class in a parameter")
        << PlantedFiles{{"core/planted.h", "void f(class TKWBench *);\n"}}
        << "core/planted.h: names TKWBench of app/";
    QTest::newRow("compare/ includes app/")
        << PlantedFiles{{"compare/planted.cpp", "#include \"app/comparerun.h\"\n"}}
        << "compare/planted.cpp: includes app/comparerun.h";
    QTest::newRow("records/ includes compare/, which stands above it")
        << PlantedFiles{{"records/planted.h", "#include \"compare/comparisonset.h\"\n"}}
        << "records/planted.h: includes compare/comparisonset.h";
    // Neither room is included directly, so the message says "reaches". It is matched as a part of
    // the output and may go on after platform/.
    QTest::newRow("a room reaches another room through a root header")
        << PlantedFiles{{"platform/time/planted.h", "#include \"platform/realplatform.h\"\n"}}
        << "platform/time/planted.h: reaches platform/";
    QTest::newRow("the program includes a test double")
        << PlantedFiles{{"app/planted.cpp", "#include \"platform/testing/fakeclock.h\"\n"}}
        << "app/planted.cpp: includes platform/testing/fakeclock.h";
    // The text stops at core/planted, which fits both headers, so the row does not depend on where
    // the circle is entered. The second header names the first without a folder, which resolves
    // beside itself.
    QTest::newRow("two headers include each other")
        << PlantedFiles{{"core/plantedone.h", "#pragma once\n#include \"core/plantedtwo.h\"\n"},
                        {"core/plantedtwo.h", "#pragma once\n#include \"plantedone.h\"\n"}}
        << "includes go round in a circle: core/planted";
    QTest::newRow("dos/ reads a folder past the file operations")
        << PlantedFiles{{"platform/dos/planted.cpp", "#include <dirent.h>\nbool more(DIR *d)\n{\n  "
                                                     "  return ::readdir(d);\n}\n"}}
        << "platform/dos/planted.cpp:4: calls the file system past the file operations seam";
    // No file call is spelt out here, but making a relative path absolute needs the working
    // directory.
    QTest::newRow("dos/ asks Qt for the working directory")
        << PlantedFiles{{"platform/dos/planted.cpp", "#include <QFileInfo>\nQString f() { return "
                                                     "QFileInfo(\"x\").absoluteFilePath(); }\n"}}
        << "platform/dos/planted.cpp:2: calls the file system past the file operations seam";
    QTest::newRow("core/ uses std::filesystem")
        << PlantedFiles{{"core/planted.cpp", "#include <filesystem>\nbool e() { return "
                                             "std::filesystem::exists(\"x\"); }\n"}}
        << "core/planted.cpp:2: calls the file system past the file operations seam";
}

void TestLayering::guard()
{
    // QFETCH is a macro, and a comma in the type would split its arguments, which is why the map
    // has an alias.
    QFETCH(PlantedFiles, planted);
    QFETCH(QString, message);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString src = scratch.filePath("src");
    // As src does not exist yet, cp makes it the copy itself; in an existing folder the tree would
    // land one level deeper. A cp that cannot start gives a negative number and fails here too.
    QCOMPARE(QProcess::execute("cp", {"-R", TKW_SOURCE_DIR "/src", src}), 0);
    for (auto it = planted.cbegin(); it != planted.cend(); ++it) {
        // A planted file replaces one of the same name. It is closed at the end of each round, so
        // its bytes are on disk before the script starts.
        QFile file(src + '/' + it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }

    QProcess guard;
    guard.start("bash", {TKW_SOURCE_DIR "/scripts/layering.sh", src, TKW_CXX});
    QVERIFY(guard.waitForFinished(120000));
    const QString errors = QString::fromUtf8(guard.readAllStandardError());
    if (message.isEmpty()) {
        QVERIFY2(guard.exitCode() == 0, qPrintable(errors));
    } else {
        // Exactly 1: a script that bash cannot find or run ends with another code and must not
        // pass for a violation found.
        QCOMPARE(guard.exitCode(), 1);
        QVERIFY2(errors.contains(message), qPrintable(errors));
    }
}

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
