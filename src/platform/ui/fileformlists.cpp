/*
 * Fills the drive, directory and file lists from a FolderListing and reports the user's choices as
 * signals. The three lists do not know one another, so a drive or path chosen in one reaches the
 * next only through the code that connects their signals to the setters. Each list raises a flag
 * while it changes its own contents, which keeps Qt's change signals from being passed on as
 * choices. The directory and file lists keep a reference to the FolderListing, which must outlive
 * them.
 */
#include "fileformlists.h"

namespace {
constexpr int PathRole = Qt::UserRole;
const QChar Backslash = QLatin1Char('\\');
constexpr int NoError = 0;

// name in the DOS directory dir, one "\" between them.
QString pathIn(const QString &dir, const QString &name)
{
    // Only a root already ends in a backslash: "C:\" and "TKW" give "C:\TKW", while "C:\TKW" and
    // "SUB" give "C:\TKW\SUB".
    return dir.endsWith(Backslash) ? dir + name : dir + Backslash + name;
}
} // namespace

QString driveListEntry(QChar letter, const QString &label)
{
    QString entry = QString(letter.toLower()) + QLatin1Char(':');
    if (!label.isEmpty())
        entry += QStringLiteral(" [") + label + QLatin1Char(']');
    return entry;
}

DriveList::DriveList(FolderListing &fs, QWidget *parent) : QComboBox(parent)
{
    for (const FolderListing::DriveName &d : fs.driveNames())
        addItem(driveListEntry(d.letter, d.label), QVariant(d.letter));
    showDrive(fs.currentDrive());
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_quiet)
            emit driveChosen(drive());
    });
}

QChar DriveList::drive() const
{
    return currentData().toChar();
}

void DriveList::showDrive(QChar letter)
{
    m_quiet = true;
    // A letter without an entry gives index -1: nothing is chosen then and drive() returns a null
    // character.
    setCurrentIndex(findData(QVariant(letter.toUpper())));
    m_quiet = false;
}

DirList::DirList(FolderListing &fs, QWidget *parent) : QListWidget(parent), m_fs(fs)
{
    connect(this, &QListWidget::itemClicked, this, &DirList::clicked);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_rebuilding)
            emit clicked();
    });
    // The path is copied out of the item first, because setPath() deletes the item when it clears
    // the list.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { setPath(item->data(PathRole).toString()); });
}

int DirList::setPath(const QString &dosPath)
{
    QStringList subdirs;
    // Listed before anything is cleared, so that a failure leaves both the entries and m_path
    // untouched.
    const int error = m_fs.listSubdirectories(dosPath, subdirs);
    if (error != NoError)
        return error;

    m_rebuilding = true;
    clear();
    // For "C:\TKW\SUB" the root "C:\" gets level 0, "TKW" level 1, "SUB" level 2 and the
    // subdirectories level 3. For "C:\" alone there are no parts and the subdirectories get level
    // 1.
    const QString root = dosPath.left(3);
    addEntry(root, root, 0);
    QString path = root;
    const QStringList parts = dosPath.mid(3).split(Backslash, Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        path = pathIn(path, parts.at(i));
        addEntry(parts.at(i), path, i + 1);
    }
    // The last row is the path's own entry only until the subdirectories are added below it.
    item(count() - 1)->setSelected(true);
    setCurrentRow(count() - 1);
    for (const QString &name : subdirs)
        addEntry(name, pathIn(path, name), int(parts.size()) + 1);
    m_rebuilding = false;

    // The signal comes after the list and m_path are complete, so a slot may read path(); listing
    // the same path again refreshes the entries without a signal.
    const bool changed = dosPath != m_path;
    m_path = dosPath;
    if (changed)
        emit pathChanged();
    return NoError;
}

void DirList::addEntry(const QString &name, const QString &dosPath, int level)
{
    // Lower case and indentation are for display only; the path stored with the entry keeps its
    // case.
    auto *entry = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + name.toLower(), this);
    entry->setData(PathRole, dosPath);
}

QString DirList::highlightedPath() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? m_path : selected.first()->data(PathRole).toString();
}

FileList::FileList(FolderListing &fs, QWidget *parent)
    : QListView(parent), m_fs(fs), m_model(new QStringListModel(this))
{
    // Setting a model gives the view a new selection model, so this must come before the
    // connection to selectionModel().
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this, &FileList::fileClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_refreshing)
            emit fileClicked();
    });
    connect(this, &QListView::doubleClicked, this, &FileList::fileDoubleClicked);
}

void FileList::setPath(const QString &dosPath)
{
    if (dosPath == m_path)
        return;
    m_path = dosPath;
    refresh();
    emit pathOrPatternChanged();
}

void FileList::setPattern(const QString &pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    refresh();
    emit pathOrPatternChanged();
}

QString FileList::fileName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data().toString();
}

void FileList::refresh()
{
    m_refreshing = true;
    // The version is read before the files: a change made during the listing then differs from the
    // kept version, and the next refresh lists again. An empty version never counts as unchanged.
    const QByteArray version = m_path.isEmpty() ? QByteArray() : m_fs.directoryVersion(m_path);
    const bool unchanged = !version.isEmpty() && version == m_listedVersion &&
                           m_path == m_listedPath && m_pattern == m_listedPattern;
    if (unchanged) {
        // A kept list must still look newly filled, with nothing selected and the first row in
        // view.
        clearSelection();
        scrollToTop();
    } else {
        QStringList names;
        // A directory that cannot be listed shows no files; the directory list reports why.
        if (!m_path.isEmpty() && m_fs.listFiles(m_path, m_pattern, names) == NoError) {
            for (QString &name : names)
                name = name.toLower();
        }
        m_model->setStringList(names);
        m_listedPath = m_path;
        m_listedPattern = m_pattern;
        m_listedVersion = version;
    }
    m_refreshing = false;
}
