// Qt's own first tutorial program, one button in one window: the baseline of the start-up
// measures, built by the same CMake with the same flags as the program.
#include <QApplication>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QPushButton window(QStringLiteral("Hello world!"));
    window.resize(521, 266);
    window.show();
    return application.exec();
}
