#pragma once

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>

#include "platform/folderlisting.h"

// A drive as every drive list shows it: the letter in lower case, a colon and the volume
// label as the volume has it, "c: [HOME]".
QString driveListEntry(QChar letter, const QString &label);

// The drive list: one entry per drive, "c: [label]".
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    DriveList(FolderListing &fs, QWidget *parent);

    QChar drive() const;
    // Shows letter as the chosen drive without reporting a choice.
    void showDrive(QChar letter);

signals:
    void driveChosen(QChar letter);

private:
    bool m_quiet = false;
};

// The directory list: the components of its path from the root, then the path's
// subdirectories, each entry standing for a full DOS path.
class DirList : public QListWidget
{
    Q_OBJECT

public:
    DirList(FolderListing &fs, QWidget *parent);

    QString path() const { return m_path; }
    // dosPath is absolute ("C:\" or "C:\TKW"). Returns the DOS error of listing it;
    // on failure the list stays as it was.
    int setPath(const QString &dosPath);
    // The entry the user highlighted, the path itself when none.
    QString highlightedPath() const;

signals:
    void pathChanged();
    void clicked();

private:
    void addEntry(const QString &name, const QString &dosPath, int level);

    FolderListing &m_fs;
    QString m_path;
    bool m_rebuilding = false;
};

// The file list: the files of a directory that match a pattern, in lower case. A model
// and a view of rows of one size, so that a folder of many files is shown at once; the
// folder is listed again only when it changed since it was shown.
class FileList : public QListView
{
    Q_OBJECT

public:
    FileList(FolderListing &fs, QWidget *parent);

    QString path() const { return m_path; }
    void setPath(const QString &dosPath);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    // The selected file name, empty when none is selected.
    QString fileName() const;
    // The names shown, in order.
    QStringList names() const { return m_model->stringList(); }
    void refresh();

signals:
    void pathOrPatternChanged();
    void fileClicked();
    void fileDoubleClicked();

private:
    FolderListing &m_fs;
    QStringListModel *m_model;
    QString m_path;
    QString m_pattern = QStringLiteral("*.TKW");
    bool m_refreshing = false;
    // What the list shows: the folder, the pattern and the folder's version then.
    QString m_listedPath;
    QString m_listedPattern;
    QByteArray m_listedVersion;
};
