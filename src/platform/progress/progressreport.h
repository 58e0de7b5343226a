#pragma once

#include <QString>

// How far a run of tests has come, for whoever watches it from outside the windows: a
// terminal's line, the desktop's launcher entry. Told between the tests' timed phases,
// never inside one.
class ProgressReport
{
public:
    virtual ~ProgressReport() = default;
    // done: the part of the run behind it, 0 to 1; line: the run told in one line
    // ("CPU 2/5 · 0:14 of about 0:48").
    virtual void show(double done, const QString &line) = 0;
    // The run is over: nothing of it stays on show.
    virtual void clear() = 0;
};

// Where nobody watches: a pipe, a comparison, a session without a bus.
class NoProgress final : public ProgressReport
{
public:
    void show(double, const QString &) override {}
    void clear() override {}
};
