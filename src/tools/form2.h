#pragma once

#include <QList>
#include <QWidget>

class DrawingSurface;
class QLabel;

// Line spacing of the grid test, in twips, on a screen that many twips wide.
double gridSpacing(double screenWidthTwips);
// 0, spacing, 2 x spacing, ... as long as they stay within extent.
QList<double> gridPositions(double extent, double spacing);

// The monitor test, maximised: the line grid with the test picture (mode 0) or
// white, red, green and blue on successive clicks (mode 1), or on Space or Return; Escape
// ends it. Closing it unloads it.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    Form2(int monitorMode, QWidget *parent);

    int monitorMode() const { return m_monitorMode; }
    void setMonitorMode(int mode) { m_monitorMode = mode; }
    int monitorStep() const { return m_monitorStep; }
    DrawingSurface &surface() { return *m_surface; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadGridTest();
    void loadColourTest();
    void clickWindow();
    void centrePicture();

    int m_monitorMode;
    int m_monitorStep = 0;
    DrawingSurface *m_surface;
    QLabel *m_image1;
};
