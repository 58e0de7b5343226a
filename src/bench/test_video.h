#pragma once

#include <QDialog>

class DrawingSurface;
class TKWBench;

// The small test window the three tests print their progress on and draw in.
class Test_Video : public QDialog
{
    Q_OBJECT

public:
    explicit Test_Video(TKWBench &app);
    DrawingSurface &surface() { return *m_surface; }

private:
    DrawingSurface *m_surface;
};
