#pragma once

#include "app/menutable.h"
#include "app/startup.h"
#include "app/windowset.h"
#include "core/appcontext.h"
#include "platform/ui/colour.h"
#include "platform/ui/drawingsurface.h"
#include "results/showresults.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

// What the main window does on an event, on whatever widget stands for it: a key or click
// on the window, or on its results, stops a burn-in; a resize redraws the results
// that are shown; a graph type chosen marks it and redraws; closing or exiting stops a
// burn-in, hides the window and ends the program. It owns the state, the results and the
// context over its window set (Set) and carries the menu's commands. The main window
// (QMainWindow) and the tests' fake program (QWidget) are both made of it; they differ only
// in the outside world, given by the three hooks at the end.
template <class Widget, class Set = WindowSet>
class MainWindowCore : public Widget, public Set, public MenuHost
{
public:
    explicit MainWindowCore(Platform &platform, QWidget *parent = nullptr)
        : Widget(parent),
          Set(platform, m_state, this), m_context{platform, m_state, m_results, *this}
    {
        DrawingSurface &results = this->resultsSurface();
        // "System" 9.75 pt bold does not exist here; a bold sans-serif of that size does.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(9.75);
        font.setBold(true);
        results.setFont(font);
        results.setBackColour(fromQColor(this->palette().color(QPalette::Window)));
        // A click or key on the results ends a burn-in, as one on the window does.
        results.installEventFilter(this);
    }

    // The start-up sequence; runs once, before the window is first shown.
    void startUp()
    {
        ::startUp(m_context);
        markGraphType(m_state.graphType);
    }

    AppContext &context() override { return m_context; }
    Platform &platform() { return m_context.platform; }
    AppState &state() { return m_state; }
    BenchResults &results() { return m_results; }
    DrawingSurface &surface() { return this->resultsSurface(); }

    // What choosing the menu item of that name does, as a click on it would.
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

    void setGraphType(int graphType) override
    {
        m_state.graphType = graphType;
        markGraphType(graphType);
        redrawIfShown();
    }

    void exitProgram() override
    {
        m_state.burnInActive = 0;
        this->hide();
        endProgram();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        exitProgram();
    }

    // Keys the window gets, the test window's handed over among them.
    void keyPressEvent(QKeyEvent *event) override
    {
        m_state.burnInActive = 0;
        Widget::keyPressEvent(event);
    }

    // Clicks the window's own area gets, the test window's handed over among them.
    void mousePressEvent(QMouseEvent *event) override
    {
        m_state.burnInActive = 0;
        Widget::mousePressEvent(event);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        Widget::resizeEvent(event);
        layOutResults();
        redrawIfShown();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &this->resultsSurface() &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
            m_state.burnInActive = 0;
        return Widget::eventFilter(watched, event);
    }

    // The outside world. Ends the program once the window is hidden.
    virtual void endProgram() = 0;
    // Shows which graph type is chosen (the menu's marks); nothing where there is no menu.
    virtual void markGraphType(int graphType) { Q_UNUSED(graphType); }
    // Fits the results to the window after a resize, where no layout does.
    virtual void layOutResults() {}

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
