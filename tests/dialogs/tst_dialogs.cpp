/*
 * Drives the test drive dialog and the screen colour dialog through their menu items, on a fake
 * platform, and checks what they leave in the application state. A test first queues a script in
 * modalScripts; choosing the menu item then shows the dialog and runs the next script on it. The
 * helpers turn short texts such as "D OK_AndereDrive" or "swatch 3" into such scripts, so the data
 * tables can spell out whole sessions. Checks on state mostly follow once the dialog has returned.
 * Scripts must therefore be queued before the menu item is chosen, one for each showing.
 */
#include "app/startup.h"
#include "common/fakeapp.h"
#include "dialogs/drivesel.h"
#include "dialogs/kleurset.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {
// Relative luminance as WCAG defines it, from 0 for black to 1 for white; the three weights add up
// to 1. A grey of 53 is 53 / 255 = 0.208 per channel, which comes out at about 0.036.
double luminance(const QColor &colour)
{
    // Undoes the sRGB gamma for one channel in the range 0 to 1. The weights only hold for linear
    // light, so this has to come before the sum.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The WCAG contrast ratio, from 1 for equal luminance to 21 for black on white: (1 + 0.05) / (0 +
// 0.05). The order of the arguments does not matter, as the lighter colour goes on top of the
// fraction.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Script = std::function<void(QDialog *)>;

// The label must exist under this object name, since the result of findChild is used directly.
QString labelText(QDialog *dialog, const char *name)
{
    return dialog->findChild<QLabel *>(name)->text();
}

// A button, or "Escape" for that key; a dialog that is gone takes nothing more.
void press(QDialog *dialog, const QString &button)
{
    if (!dialog->isVisible())
        return;
    if (button == "Escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
}

// One showing of DriveSel: "D OK_AndereDrive" picks d: and presses OK; "E close" picks e:
// and leaves the dialog open, so it is closed as a window.
Script driveStep(const QString &step)
{
    // Copies the step, because the script runs later, when the dialog is shown.
    return [step](QDialog *dialog) {
        auto *drives = dialog->findChild<QComboBox *>("Drives");
        // The list entries look like "d: [DRIVE_D]", so the letter is put in lower case and
        // matched as a prefix. A letter that is not in the list would give index -1 and clear the
        // selection.
        drives->setCurrentIndex(
            drives->findText(step.left(1).toLower() + ":", Qt::MatchStartsWith));
        // Skips the drive letter and the space after it: "D OK_AndereDrive" leaves
        // "OK_AndereDrive". Setting the index first matters, as the buttons act on the drive
        // picked by then.
        for (const QString &button : step.mid(2).split(' ')) {
            if (button != "close")
                press(dialog, button);
        }
    };
}

// Moves to the user point (twips) of the colour dialog and clicks there.
void clickAt(QDialog *dialog, double x, double y)
{
    auto *surface = dialog->findChild<DrawingSurface *>("KleurSet_Surface");
    const QPoint pixel = surface->toPixels(x, y).toPoint();
    // A move to where the pointer already is would not count as one.
    QTest::mouseMove(surface, pixel + QPoint(1, 1));
    QTest::mouseMove(surface, pixel);
    QTest::mouseClick(surface, Qt::LeftButton, {}, pixel);
}

// The middle of swatch n (1 to 15) from the left.
QPointF swatchCentre(int n)
{
    // Neighbouring swatches are 201 twips apart. For n = 3 this gives x = 403 and the point (603,
    // 950). One step past the last swatch, n = 16, falls on bare dialog, which
    // swatchesInPaletteOrder uses.
    const int x = 1 + 201 * (n - 1);
    return QPointF(x + 200, 950);
}

// "swatch 3", "bare", "KleurDefault", "OKKleur", "ExitKleur", "Escape" or "close"; keys on
// the swatches after Tab has reached them: "Right", "Left", "Home", "End", "Return", "Space".
Script colourActions(const QStringList &actions)
{
    // This table also decides which actions count as keys for the swatches. "Escape" is not in it,
    // so it goes through press() to the dialog itself.
    static const QHash<QString, Qt::Key> keys{{"Right", Qt::Key_Right},   {"Left", Qt::Key_Left},
                                              {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
                                              {"Return", Qt::Key_Return}, {"Space", Qt::Key_Space},
                                              {"Down", Qt::Key_Down}};
    // The list is copied into the script, since callers often pass a temporary one that is gone
    // before the dialog is shown.
    return [actions](QDialog *dialog) {
        for (const QString &action : actions) {
            // The number starts after the seven characters of "swatch ", so "swatch 15" gives 15.
            if (action.startsWith("swatch ")) {
                const QPointF at = swatchCentre(action.mid(7).toInt());
                clickAt(dialog, at.x(), at.y());
            } else if (action == "bare") {
                clickAt(dialog, 2000, 1450);
            } else if (keys.contains(action)) {
                auto *surface = dialog->findChild<DrawingSurface *>("KleurSet_Surface");
                // Focus is given once, with the reason Tab would give, and later keys go on from
                // where the frame then stands. setFocus() works whatever the focus policy is, so
                // the policy is checked separately to prove that Tab can get there. A failed
                // QVERIFY here ends only the script, though the test still counts as failed.
                if (!surface->hasFocus()) {
                    QVERIFY(surface->focusPolicy() & Qt::TabFocus);
                    surface->setFocus(Qt::TabFocusReason);
                }
                QTest::keyClick(surface, keys.value(action));
            } else if (action != "close") {
                press(dialog, action);
            }
        }
    };
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Every test builds its own fake platform, so the dialogs and the state
// start afresh for each row.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void driveListAndLabel();
    void driveChoice_data();
    void driveChoice();
    void colourChoice_data();
    void colourChoice();
    void swatchesInPaletteOrder();
    void okKeepsTheColourDialogLoaded();
    void colourDialogOpensOnItsButtons();
    void redrawOnlyWithSomethingOnDisplay_data();
    void redrawOnlyWithSomethingOnDisplay();
    void textStaysReadableUnderADarkTheme_data();
    void textStaysReadableUnderADarkTheme();
};

// Shows the dialog twice in one application to see what carries over. The label starts with the
// bare drive "C:" and takes the text of the list entry once the selection changes, which is why
// three different forms are expected.
void TestDialogs::driveListAndLabel()
{
    FakePlatform fake(QStringLiteral("CDE"));
    FakeApp app(fake);
    app.startUp();
    QStringList entries;
    QStringList labels;
    fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Select Other TestDrive"));
        auto *drives = dialog->findChild<QComboBox *>("Drives");
        for (int i = 0; i < drives->count(); ++i)
            entries << drives->itemText(i);
        labels << labelText(dialog, "Drive_Text");
        drives->setCurrentIndex(1);
        labels << labelText(dialog, "Drive_Text");
        // Picking a drive changes the state at once, before any button is pressed. DriveExit then
        // has to put C: back, and the second script relies on that.
        QCOMPARE(app.state().testDrive, QString("D:"));
        press(dialog, "DriveExit");
    });
    fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        // The list still shows d: from last time; selecting C: again counts as a change.
        labels << labelText(dialog, "Drive_Text");
        QCOMPARE(qobject_cast<DriveSel *>(dialog)->savedTestDrive(), QString("C:"));
    });
    // Each choice takes the next queued script, so the first showing ends with DriveExit and the
    // second starts from what that left behind.
    app.choose("MNU_Opties_AndereDrive");
    app.choose("MNU_Opties_AndereDrive");

    QCOMPARE(entries, QStringList({"c: [DRIVE_C]", "d: [DRIVE_D]", "e: [DRIVE_E]"}));
    QCOMPARE(labels, QStringList({"Current TestDrive = C:", "Current TestDrive = d: [DRIVE_D]",
                                  "Current TestDrive = c: [DRIVE_C]"}));
    QVERIFY(fake.dialogs.boxes.isEmpty());
}

// Each step is one showing of the dialog. readOnlyDrive and the menu caption reveal whether the
// drive was probed: they name a read-only drive only after OK has looked at it.
void TestDialogs::driveChoice_data()
{
    QTest::addColumn<QString>("readOnly"); // flagged after start-up, so only OK can find it
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("testDrive");
    QTest::addColumn<QString>("readOnlyDrive");
    QTest::addColumn<QString>("caption");

    QTest::newRow("pick D: and Exit restores C:") << "" << QStringList{"D DriveExit"} << "C:"
                                                  << ""
                                                  << "&Diskdrive C:";
    // OK makes D: the drive that a later Exit returns to, so leaving the second showing gives D:
    // and not the C: from start-up.
    QTest::newRow("D: with OK, then E: and Exit leaves D:")
        << "" << QStringList{"D OK_AndereDrive", "E DriveExit"} << "D:"
        << ""
        << "&Diskdrive D:";
    QTest::newRow("read-only D: with OK") << "D" << QStringList{"D OK_AndereDrive"} << "D:"
                                          << "D:"
                                          << "&Read-Only device D:";
    QTest::newRow("the last drive is probed too") << "E" << QStringList{"E OK_AndereDrive"} << "E:"
                                                  << "E:"
                                                  << "&Read-Only device E:";
    // D: is flagged read-only here as well, but since only OK probes, readOnlyDrive stays empty
    // and the caption is the ordinary one.
    QTest::newRow("Exit does not probe") << "D" << QStringList{"D DriveExit"} << "C:"
                                         << ""
                                         << "&Diskdrive C:";
    // Closing the window and pressing Escape differ on purpose in this table: closing leaves the
    // picked E: in force, while Escape restores C: as the Exit button does.
    QTest::newRow("closing keeps the pick") << "" << QStringList{"E close"} << "E:"
                                            << ""
                                            << "&Diskdrive E:";
    QTest::newRow("Escape acts as Exit") << "" << QStringList{"E Escape"} << "C:"
                                         << ""
                                         << "&Diskdrive C:";
    QTest::newRow("D: with OK, then E: and Escape leaves D:")
        << "" << QStringList{"D OK_AndereDrive", "E Escape"} << "D:"
        << ""
        << "&Diskdrive D:";
}

void TestDialogs::driveChoice()
{
    QFETCH(QString, readOnly);
    QFETCH(QStringList, steps);
    QFETCH(QString, testDrive);
    QFETCH(QString, readOnlyDrive);
    QFETCH(QString, caption);

    FakePlatform fake(QStringLiteral("CDE"));
    FakeApp app(fake);
    app.startUp();
    // Must come after startUp(), or start-up could already have found the flag. The loop also
    // covers the rows without a read-only drive, where it does nothing.
    for (QChar letter : readOnly)
        fake.fs.setDriveFlags(letter, true, false);
    for (const QString &step : steps) {
        fake.dialogs.modalScripts.enqueue(driveStep(step));
        app.choose("MNU_Opties_AndereDrive");
    }

    QCOMPARE(app.state().testDrive, testDrive);
    QCOMPARE(app.state().readOnlyDrive, readOnlyDrive);
    QCOMPARE(app.diskItemCaption, caption);
    // No drive may be left with this file in its root, whether it was probed, read-only or never
    // picked.
    for (QChar letter : QString("CDE"))
        QVERIFY(!QFile::exists(fake.drives.root(letter) + "/-c-d-r-m.300"));
}

// The colour column is what the application keeps, the number column what the label shows last.
// They can differ: Exit restores the colour but leaves the number of the last pick on the label.
void TestDialogs::colourChoice_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<qint64>("colour");
    QTest::addColumn<QString>("number");

    // The label shows the last three digits of the colour value: 8388608 gives "Nr:608", and the
    // default grey 12632256 gives "Nr:256".
    const qint64 navy = palette16(1); // 8388608
    QTest::newRow("OK at once") << navy << QStringList{"OKKleur"} << navy << "Nr:608";
    QTest::newRow("swatch then Exit")
        << navy << QStringList{"swatch 3", "ExitKleur"} << navy << "Nr:376";
    QTest::newRow("third swatch and OK")
        << navy << QStringList{"swatch 3", "OKKleur"} << qint64(palette16(3)) << "Nr:376";
    QTest::newRow("Default and OK")
        << navy << QStringList{"KleurDefault", "OKKleur"} << qint64(12632256) << "Nr:256";
    QTest::newRow("black swatch shows a blank")
        << navy << QStringList{"bare", "swatch 8", "OKKleur"} << qint64(0) << "Nr: 0";
    QTest::newRow("bare dialog picks its grey")
        << navy << QStringList{"bare", "OKKleur"} << qint64(LightGrey) << "Nr:256";
    QTest::newRow("close at once keeps the colour")
        << navy << QStringList{"close"} << navy << "Nr:608";
    QTest::newRow("swatch then close keeps the swatch")
        << navy << QStringList{"swatch 15", "close"} << qint64(palette16(15)) << "Nr:215";
    QTest::newRow("Escape acts as Exit")
        << navy << QStringList{"swatch 3", "Escape"} << navy << "Nr:376";
    // Keys beside the clicks: the first swatch under the frame when Tab reaches them.
    QTest::newRow("Return on the first swatch")
        << navy << QStringList{"Return", "OKKleur"} << qint64(palette16(1)) << "Nr:608";
    // Down moves the frame one swatch on, just as Right does, so the two keys together go from the
    // first swatch to the third.
    QTest::newRow("two to the right and Space is the third swatch")
        << navy << QStringList{"Right", "Down", "Space", "OKKleur"} << qint64(palette16(3))
        << "Nr:376";
    // End goes to the fifteenth swatch and Left to the fourteenth, which holds palette number 6;
    // swatchesInPaletteOrder has the full order.
    QTest::newRow("End, Left and Return is the fourteenth")
        << navy << QStringList{"End", "Left", "Return", "OKKleur"} << qint64(palette16(6))
        << "Nr:896";
    QTest::newRow("Left stops at the first swatch")
        << navy << QStringList{"Right", "Home", "Left", "Return", "OKKleur"} << qint64(palette16(1))
        << "Nr:608";
    // Moving the frame changes neither the colour nor the number; a swatch is chosen only by
    // Return, Space or a click.
    QTest::newRow("arrows alone choose nothing")
        << navy << QStringList{"Right", "Right", "OKKleur"} << navy << "Nr:608";
    QTest::newRow("a swatch by key, then Exit")
        << navy << QStringList{"Right", "Return", "ExitKleur"} << navy << "Nr:280";
}

void TestDialogs::colourChoice()
{
    QFETCH(qint64, start);
    QFETCH(QStringList, actions);
    QFETCH(qint64, colour);
    QFETCH(QString, number);

    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    app.state().screenColour = start;
    QString title;
    fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        title = dialog->windowTitle();
        colourActions(actions)(dialog);
    });
    app.choose("MNU_Opties_KleurScherm");

    QCOMPARE(title, QString("Schermkleur instellen"));
    QCOMPARE(app.state().screenColour, colour);
    // The dialog is hidden after use but still exists under the application, so its label can be
    // read once the menu item has returned.
    auto *dialog = app.findChild<KleurSet *>();
    QCOMPARE(labelText(dialog, "KleurNr"), number);
    QVERIFY(!dialog->isVisible());
}

// Reads the colours back from the drawn surface and looks each one up in the palette. Odd places n
// hold palette number n, even places up to 14 hold (n + 8) mod 16: place 2 gives 10 and place 8
// gives 0.
void TestDialogs::swatchesInPaletteOrder()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    QList<int> numbers;
    fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        const DrawingSurface &surface = qobject_cast<KleurSet *>(dialog)->surface();
        for (int n = 1; n <= 16; ++n) {
            const QPointF at = swatchCentre(n);
            const Colour c = surface.pointColour(at.x(), at.y());
            // A drawn colour that is not in the palette adds nothing, so the list comes out short
            // and the comparison below fails.
            for (int i = 0; i < 16; ++i) {
                if (palette16(i) == c)
                    numbers << i;
            }
        }
        QCOMPARE(surface.pointColour(100, 950), Colour(0)); // the first outline
    });
    app.choose("MNU_Opties_KleurScherm");

    // The sixteenth place is bare dialog: light grey, palette number 7.
    QCOMPARE(numbers, QList<int>({1, 10, 3, 12, 5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 7}));
}

// The dialog opens with the focus on "&OK", so Return at once keeps the colour, and Tab
// goes round the three buttons to the swatches.
void TestDialogs::colourDialogOpensOnItsButtons()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    app.state().screenColour = palette16(1);
    QStringList order;
    fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        dialog->show();
        dialog->activateWindow();
        // Focus and key handling depend on the window being active, so the script waits for that
        // before it looks at the focus widget.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget *at = dialog->focusWidget();
        // Follows the focus chain without moving the focus, and passes over widgets that Tab does
        // not stop at, such as labels. The chain is a ring, so the count of four is what ends the
        // walk.
        for (int i = 0; i < 4 && at; ++i) {
            order << at->objectName();
            at = at->nextInFocusChain();
            while (at && !(at->focusPolicy() & Qt::TabFocus))
                at = at->nextInFocusChain();
        }
        // The focus is still where the dialog put it, so this Return tests the opening state and
        // not the end of the walk.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    app.choose("MNU_Opties_KleurScherm");
    QCOMPARE(order, QStringList({"OKKleur", "ExitKleur", "KleurDefault", "KleurSet_Surface"}));
    QCOMPARE(app.state().screenColour, qint64(palette16(1)));
}

// Three showings in a row: OK leaves the choice in the dialog for the next time, while Exit clears
// it. The last OK, with nothing chosen, must leave the stored colour alone.
void TestDialogs::okKeepsTheColourDialogLoaded()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    fake.dialogs.modalScripts.enqueue(colourActions({"swatch 3", "OKKleur"}));
    fake.dialogs.modalScripts.enqueue([](QDialog *dialog) {
        auto *kleurSet = qobject_cast<KleurSet *>(dialog);
        QCOMPARE(kleurSet->chosenColour(), qint64(palette16(3)));
        QCOMPARE(kleurSet->pickedColour(), palette16(3));
        press(dialog, "ExitKleur");
    });
    fake.dialogs.modalScripts.enqueue([](QDialog *dialog) {
        auto *kleurSet = qobject_cast<KleurSet *>(dialog);
        // -1 means that nothing is chosen. It has to differ from 0, which is black and a valid
        // choice.
        QCOMPARE(kleurSet->chosenColour(), qint64(-1));
        QCOMPARE(kleurSet->pickedColour(), Colour(0));
        QCOMPARE(dialog->findChild<DrawingSurface *>("Activecolor")->backColour(), palette16(3));
        press(dialog, "OKKleur");
    });
    for (int i = 0; i < 3; ++i)
        app.choose("MNU_Opties_KleurScherm");

    QCOMPARE(app.state().screenColour, qint64(palette16(3)));
    QCOMPARE(fake.dialogs.modalShows, 3);
}

void TestDialogs::redrawOnlyWithSomethingOnDisplay_data()
{
    QTest::addColumn<int>("currentFromFile");
    QTest::addColumn<int>("resultsOnScreen");

    QTest::newRow("nothing on display") << 0 << 0;
    QTest::newRow("current set from a file") << 1 << 1;
}

// Works on a FakeContext and calls startUp() and chooseScreenColour() directly, without the menu.
// The colour must be stored in both rows, but the results surface may only be touched when there
// is something to show on it.
void TestDialogs::redrawOnlyWithSomethingOnDisplay()
{
    QFETCH(int, currentFromFile);
    QFETCH(int, resultsOnScreen);

    FakePlatform fake;
    FakeContext c(fake);
    startUp(c.context);
    c.state.currentFromFile = currentFromFile;
    // Taken after start-up and before the choice, so any difference later on comes from the colour
    // change.
    const QImage before = c.windows.resultsSurface().picture();
    fake.dialogs.modalScripts.enqueue(colourActions({"swatch 3", "OKKleur"}));
    chooseScreenColour(c.context);

    QCOMPARE(c.state.screenColour, qint64(palette16(3)));
    QCOMPARE(c.state.resultsOnScreen, resultsOnScreen);
    QCOMPARE(c.windows.startupPictureHidden, resultsOnScreen);
    if (!resultsOnScreen)
        QVERIFY(c.windows.resultsSurface().picture() == before);
    else
        QCOMPARE(c.windows.resultsSurface().backColour(), palette16(3));
    QVERIFY(c.windows.owner()->findChild<KleurSet *>());
}

void TestDialogs::textStaysReadableUnderADarkTheme_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::newRow("drive dialog") << "MNU_Opties_AndereDrive";
    QTest::newRow("colour dialog") << "MNU_Opties_KleurScherm";
}

// The dark palette is set before the application and its dialogs are built, so they start under
// it. Labels are judged by the pixels behind their text, other widgets by the colour pairs in
// their palettes.
void TestDialogs::textStaysReadableUnderADarkTheme()
{
    QFETCH(QString, menuItem);
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(224, 224, 224));
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(224, 224, 224));
    QApplication::setPalette(dark);

    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    QStringList faults;
    int labels = 0;
    fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        // What is behind a label's text: a pixel just inside its border, as drawn.
        const QImage drawn = dialog->grab().toImage();
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            ++labels;
            // The label's position is used directly in the picture of the dialog, which holds for
            // labels placed on the dialog itself.
            const QColor background = drawn.pixelColor(label->geometry().topLeft() + QPoint(2, 2));
            const double ratio =
                contrast(label->palette().color(label->foregroundRole()), background);
            // 4.5 is the WCAG AA minimum for normal text. Black text on the dark window grey of 53
            // reaches only (0.036 + 0.05) / 0.05, about 1.7, while the palette's own light grey of
            // 224 reaches about 9.3.
            if (ratio < 4.5)
                faults << QString("%1 %2:1").arg(label->objectName()).arg(ratio, 0, 'f', 1);
        }
        for (const QWidget *widget : dialog->findChildren<QWidget *>()) {
            const QPalette &p = widget->palette();
            if (contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)) < 4.5 ||
                contrast(p.color(QPalette::Text), p.color(QPalette::Base)) < 4.5)
                faults << widget->objectName() + " buttons or entries";
        }
        press(dialog, menuItem == "MNU_Opties_AndereDrive" ? "DriveExit" : "ExitKleur");
    });
    app.choose(menuItem);
    // The palette belongs to the whole application, so it is restored before the checks: a failing
    // check returns at once and would leave later tests in the dark theme.
    QApplication::setPalette(before);

    // Guards against an empty pass, for instance when the script did not run or found no labels
    // with text.
    QVERIFY(labels >= 1);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
