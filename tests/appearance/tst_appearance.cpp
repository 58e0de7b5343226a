#include "app/tkwbench.h"
#include "bench/test_video.h"
#include "common/programwindow.h"
#include "compare/comparecomputers.h"
#include "dialogs/drivesel.h"
#include "dialogs/kleurset.h"
#include "help/help_frame.h"
#include "output/fileform.h"
#include "platform/system/displaysession.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/dialogservice.h"
#include "records/computerform.h"
#include "records/invoer.h"
#include "sysinfo/frmmenus.h"
#include "tools/form1.h"
#include "tools/form2.h"
#include "tools/viewer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// The desktop the suite starts on: Qt's qt6ct theme with an 11-pt interface font, as many
// desktops set it. Made before the application, which reads it as it starts.
struct ThemeDesktop
{
    ThemeDesktop()
    {
        installed = QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                      "/platformthemes/libqt6ct.so");
        QDir().mkpath(config.filePath("qt6ct"));
        QFile file(config.filePath("qt6ct/qt6ct.conf"));
        if (file.open(QIODevice::WriteOnly))
            file.write("[Appearance]\nstyle=Fusion\n\n[Fonts]\n"
                       "fixed=\"DejaVu Sans Mono,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n"
                       "general=\"DejaVu Sans,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        if (installed)
            qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    }
    QTemporaryDir config;
    bool installed = false;
};
ThemeDesktop *desktop = nullptr;
constexpr double ThemePointSize = 11;

// Every window of the program, made as its command makes it, in a main window of its own.
struct ProgramWindows
{
    explicit ProgramWindows(const QString &name)
    {
        fake.writeHostFile("C:\\TKW\\REF486.TKW", "TKW Benchmark 3.0\r\n 300  300  300 \r\n");
        fake.writeHostFile("C:\\TKW\\WINDOWS\\TADA.WAV", "RIFF");
        app.startUp();
        window = programWindow(name, app, fake);
    }

    FakePlatform fake{QStringLiteral("CDZ")};
    TKWBench app{fake.platform()};
    QWidget *window = nullptr;
};

void addWindowRows()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"TKWBench", "frmMenus", "CurrentForm", "ReferenceForm", "Invoer",
                             "FileForm", "DriveSel", "KleurSet", "Viewer", "Form1", "Form2 grid",
                             "Form2 colours", "Help_Frame", "Test_Video", "CompareComputers"})
        QTest::newRow(name) << QString(name);
}

// The width a label's text needs, line by line, to the right edge of its last letter's ink.
int textWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('&'));
        if (line.isEmpty())
            continue;
        widest = qMax(widest,
                      metrics.horizontalAdvance(line) - qMax(0, metrics.rightBearing(line.back())));
    }
    return widest;
}

QString describe(const QWidget *w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(),
                                         QString::fromLatin1(w->metaObject()->className()));
}
} // namespace

// The windows as the user's desktop shows them and as a screen reader reads them.
class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void themeFontsStayOutOfTheWindows_data() { addWindowRows(); }
    void themeFontsStayOutOfTheWindows();
    void fontsComeBackAfterTheDesktopChangesThem();
    void everyFocusableControlIsNamed_data() { addWindowRows(); }
    void everyFocusableControlIsNamed();
    void titleIsNeverCut_data();
    void titleIsNeverCut();
};

void TestAppearance::initTestCase()
{
    if (!desktop->installed)
        qWarning("qt6ct is missing (scripts/tkw.sh test installs it): the windows are seen "
                 "without a platform theme");
}

// The theme sets its font after the program has set its own (an event queued at start):
// the menu bar still holds every title and no label or list text is cut.
void TestAppearance::themeFontsStayOutOfTheWindows()
{
    QFETCH(QString, name);
    ProgramWindows w(name);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QStringList cut;
    if (name == "TKWBench") {
        QMenuBar *bar = w.app.menuBar();
        for (QAction *title : bar->actions()) {
            if (!bar->rect().contains(bar->actionGeometry(title)))
                cut << "menu title " + title->text();
        }
        QWidget *more = bar->findChild<QWidget *>("qt_menubar_ext_button");
        if (more && more->isVisible())
            cut << "menu bar's overflow button";
    }
    for (const QLabel *label : w.window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(w.window) || label->text().isEmpty() || label->wordWrap() ||
            Qt::mightBeRichText(label->text()))
            continue;
        const int needed = textWidth(label->fontMetrics(), label->text());
        const int room = label->contentsRect().width() - 2 * label->margin() -
                         (label->indent() > 0 ? label->indent() : 0);
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\": %3 of %4 px")
                       .arg(describe(label), label->text())
                       .arg(needed)
                       .arg(room);
    }
    // A closed drive list may be narrower than its entries; open, it shows them whole.
    for (QComboBox *box : w.window->findChildren<QComboBox *>()) {
        if (!box->isVisibleTo(w.window))
            continue;
        box->showPopup();
        QAbstractItemView *view = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        for (int i = 0; i < box->count(); ++i) {
            const QModelIndex item = view->model()->index(i, 0);
            const int needed = view->fontMetrics().horizontalAdvance(box->itemText(i)) + 2 * margin;
            const int room = view->visualRect(item).intersected(view->viewport()->rect()).width();
            if (needed > room)
                cut << QStringLiteral("%1 entry \"%2\": %3 of %4 px")
                           .arg(describe(box), box->itemText(i))
                           .arg(needed)
                           .arg(room);
        }
        box->hidePopup();
    }
    // No list takes the theme's font: their rows are sized for the program's.
    for (const QAbstractItemView *list : w.window->findChildren<QAbstractItemView *>()) {
        if (list->isVisibleTo(w.window) && list->font().pointSizeF() == ThemePointSize)
            cut << QStringLiteral("%1 in the theme's font").arg(describe(list));
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

// A desktop whose settings change while the program runs sets its font again.
void TestAppearance::fontsComeBackAfterTheDesktopChangesThem()
{
    ProgramWindows w("TKWBench");
    w.app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.app));
    QFont desktopFont(QStringLiteral("DejaVu Sans"));
    desktopFont.setPointSizeF(14);
    QApplication::setFont(desktopFont);
    QApplication::setFont(desktopFont, "QMenuBar");
    // MS Sans Serif 8.25 pt's stand-in.
    QTRY_COMPARE(QApplication::font().pointSizeF(), 8.25);
    QCOMPARE(w.app.menuBar()->font().pointSizeF(), 8.25);
    QCOMPARE(QApplication::font("QLabel").pointSizeF(), 8.25);
    QCOMPARE(w.app.menuBar()->font().family(), QString("DejaVu Sans"));
}

// What a screen reader (AT-SPI) reads of each window: every control that takes the focus
// has a name.
void TestAppearance::everyFocusableControlIsNamed()
{
    QFETCH(QString, name);
    ProgramWindows w(name);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));

    QStringList unnamed;
    const std::function<void(QAccessibleInterface *, const QString &)> walk =
        [&](QAccessibleInterface *node, const QString &path) {
            if (!node || !node->isValid())
                return;
            const QAccessible::State state = node->state();
            const QString here = path + "/" + QString::number(node->role(), 16);
            QString label = node->text(QAccessible::Name);
            if (state.focusable && !state.invisible && label.trimmed().isEmpty()) {
                QObject *object = node->object();
                unnamed << here + " " +
                               (object ? QString("%1 (%2)").arg(object->objectName(),
                                                                object->metaObject()->className())
                                       : QString("item"));
            }
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), here);
        };
    walk(QAccessible::queryAccessibleInterface(w.window), QString());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("; ")));
}

void TestAppearance::titleIsNeverCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");

    QTest::newRow("the application's title over a short text")
        << "Could not find c:\\Config.sys" << QString() << "TKWBENCH 3.0";
    QTest::newRow("a long title over a one-word text") << "Ready."
                                                       << "Testing CD-Rom or read-only device"
                                                       << "Testing CD-Rom or read-only device";
}

// However short the text, the box is wide enough for its whole title in an 11-pt bold
// title font, the window's icon and its three buttons.
void TestAppearance::titleIsNeverCut()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, shown);

    QtDialogService dialogs;
    int width = 0;
    QString seen;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        width = box->width();
        seen = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(dialogs.messageBox(text, MsgButtons::Ok, MsgIcon::Exclamation, title, nullptr),
             MsgAnswer::Ok);
    QCOMPARE(seen, shown);
    QVERIFY2(width >= messageBoxTitleWidth(shown),
             qPrintable(QString("%1 of %2 px").arg(width).arg(messageBoxTitleWidth(shown))));
    QVERIFY(messageBoxTitleWidth(shown) >
            QFontMetrics(QApplication::font()).horizontalAdvance(shown));
}

int main(int argc, char **argv)
{
    ThemeDesktop theme;
    desktop = &theme;
    QApplication application(argc, argv);
    // As the program starts: its fonts at once, before the theme's queued settings.
    useProgramFonts();
    TestAppearance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appearance.moc"
