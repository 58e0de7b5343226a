#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

// A portable program folder of its own: the program beside a WINDOWS folder, linked where
// the file system allows, so each folder keeps its own setup and history and the build's
// folder is left as it was.
struct ProgramFolder
{
    ProgramFolder() : folder(QStringLiteral(TKW_BUILD_DIR) + QStringLiteral("/folder-XXXXXX"))
    {
        QDir(folder.path()).mkdir(QStringLiteral("WINDOWS"));
        const QByteArray from = QFile::encodeName(QStringLiteral(TKW_EXECUTABLE));
        const QByteArray to = QFile::encodeName(program());
        if (::link(from.constData(), to.constData()) != 0)
            QFile::copy(QStringLiteral(TKW_EXECUTABLE), program());
    }
    QString program() const { return folder.path() + QStringLiteral("/tkwbench"); }
    // Offscreen unless an environment is given.
    void start(QProcess &process, const QStringList &arguments,
               QProcessEnvironment environment = offscreen()) const
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(program(), arguments);
    }
    // Runs the program to its end: exit status, stdout and stderr.
    int run(const QStringList &arguments, QByteArray &out, QByteArray &err) const
    {
        QProcess process;
        start(process, arguments);
        if (!process.waitForFinished(120000))
            return -1;
        out = process.readAllStandardOutput();
        err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    static QProcessEnvironment offscreen()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    QTemporaryDir folder;
};
