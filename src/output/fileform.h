#pragma once

#include <QDialog>

class TKWBench;

// The program's own modal dialog for choosing a benchmark file.
class FileForm : public QDialog
{
    Q_OBJECT

public:
    explicit FileForm(TKWBench &app);

private:
    TKWBench &m_app;
};
