#pragma once

#include <QString>

class FileOperations;

// Where the program keeps its setup file, benchmark files and WINDOWS folder, found and
// made through files.
//
// A portable folder (the executable beside its data, writable) is used as it is.
// An installed program's shipped data (PREFIX/share/tkwbench beside PREFIX/bin) is
// copied once into the user's data directory, which is then the program's directory;
// files already there are never overwritten.
QString chooseProgramDirectory(FileOperations &files, const QString &executableDir,
                               const QString &userDataDir);

// chooseProgramDirectory for this process: the real executable directory and the XDG
// data directory.
QString programDirectory(FileOperations &files, const QString &executableDir);
