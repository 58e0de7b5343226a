// Writes the program's icon at the hicolor theme's sizes: DIR/NxN/apps/tkwbench.png.
#include "app/artwork.h"

#include <QDir>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2)
        return 2;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %2 marks take the same number, so size 48 gives DIR/48x48/apps. The directory is
        // made first because saving an image does not create it.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        QDir().mkpath(dir);
        if (!programIconImage(size).save(dir + QStringLiteral("/tkwbench.png")))
            return 1;
    }
    return 0;
}
