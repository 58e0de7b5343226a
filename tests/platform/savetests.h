#pragma once

#include <QObject>

// Atomic saves against a hostile or odd host: planted links, file systems that store no
// mode or owner, other saves of the same file, and the order of the calls that make a
// save last.
class TestSaves : public QObject
{
    Q_OBJECT

private slots:
    void linksFollowTheProtectedRule_data();
    void linksFollowTheProtectedRule();
    void attributesWhereTheFileSystemCan_data();
    void attributesWhereTheFileSystemCan();
    void groupOwnedFileKeepsItsGroup();
    void liveTemporariesOfOneProcessStay();
    void folderIsSyncedAfterTheRename_data();
    void folderIsSyncedAfterTheRename();
};
