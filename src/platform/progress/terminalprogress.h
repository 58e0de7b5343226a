#pragma once

#include "progressreport.h"

#include <memory>

// The run's line on a terminal, rewritten in place and cut to the terminal's width so that
// it never wraps; cleared before the results are printed.
class TerminalProgress final : public ProgressReport
{
public:
    // Writes to fd, which must be a terminal.
    explicit TerminalProgress(int fd);
    ~TerminalProgress() override;

    void show(double done, const QString &line) override;
    void clear() override;

    // The line on standard error when it is a terminal; nothing when it is a pipe or a
    // file, nor when JSON goes to the same terminal on standard output.
    static std::unique_ptr<ProgressReport> forStandardError(bool jsonOnStandardOutput);

private:
    int m_fd;
    bool m_shown = false;
};
