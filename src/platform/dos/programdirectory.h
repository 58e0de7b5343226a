#pragma once

#include <QString>
#include <functional>

// Where the program keeps its setup file, benchmark files and WINDOWS folder.
//
// A portable folder (the executable beside its data, writable) is used as it is.
// An installed program's shipped data (PREFIX/share/tkwbench beside PREFIX/bin) is
// copied once into the user's data directory, which is then the program's directory;
// files already there are never overwritten.
QString chooseProgramDirectory(const QString &executableDir, const QString &userDataDir,
                               const std::function<bool(const QString &)> &isWritable);

// chooseProgramDirectory for this process: the real executable directory, the XDG
// data directory, and the real writability of the folder.
QString programDirectory(const QString &executableDir);
