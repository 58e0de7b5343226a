#pragma once

#include "app/menutable.h"
#include "app/startup.h"
#include "common/fakewindows.h"
#include "platform/ui/drawingsurface.h"
#include "results/showresults.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QWidget>

// The program on fake services without its main window: the state, the results and the
// fake windows under this widget, which stands where the main window would, and the menu's
// commands, chosen by their items' names. Shown only where a test shows it.
class FakeApp : public QWidget, public FakeWindows, public MenuHost
{
public:
    explicit FakeApp(FakePlatform &fake) : FakeApp(fake.platform()) {}
    explicit FakeApp(Platform &platform)
        : FakeWindows(platform, m_state, this), m_context{platform, m_state, m_results, *this}
    {
        // The main window's text on its results.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(9.75);
        font.setBold(true);
        surface().setFont(font);
        surface().setBackColour(fromQColor(palette().color(QPalette::Window)));
        // The main window's results area at its design size.
        resize(525, 270);
        // A click or key on the results ends a burn-in, as on the main window.
        surface().installEventFilter(this);
    }

    // The start-up sequence, as the main window runs it before it is first shown.
    void startUp() { ::startUp(m_context); }

    // What choosing the menu item of that name does.
    void choose(const QString &item)
    {
        for (const MenuRow &row : menuTable()) {
            if (row.kind == MenuRow::Item && item == QLatin1String(row.name)) {
                row.command(*this);
                return;
            }
        }
        qFatal("No menu item %s", qPrintable(item));
    }

    AppContext &context() override { return m_context; }
    Platform &platform() { return m_context.platform; }
    AppState &state() { return m_state; }
    BenchResults &results() { return m_results; }
    DrawingSurface &surface() { return resultsSurface(); }
    ComputerForm &currentForm() { return computerForm(CURRENT); }
    ComputerForm &referenceForm() { return computerForm(REFERENCE); }
    FrmMenus &frmMenus() { return systemInfo(); }

    void setGraphType(int graphType) override
    {
        m_state.graphType = graphType;
        redrawIfShown();
    }

    void exitProgram() override
    {
        m_state.burnInActive = 0;
        hide();
        exited = true;
    }

    bool exited = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            m_state.burnInActive = 0;
        return QWidget::eventFilter(watched, event);
    }

    // Keys the test window hands over, as it hands them to the main window.
    void keyPressEvent(QKeyEvent *event) override
    {
        m_state.burnInActive = 0;
        QWidget::keyPressEvent(event);
    }

    // The results fill the window, as they fill the main window's client area.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        surface().setGeometry(rect());
        redrawIfShown();
    }

private:
    void redrawIfShown()
    {
        if (m_state.resultsOnScreen || m_state.currentLoaded)
            showResults(m_context);
    }

    AppState m_state;
    BenchResults m_results;
    AppContext m_context;
};
