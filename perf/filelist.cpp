/*
 * Times how long a folder's benchmark files take to appear in a FileList, for folders of 1,000,
 * 10,000 and 100,000 files. Each folder is filled first, then read by a plain QListView for the
 * baseline, then by new FileList objects, and last by one FileList that is refreshed in place.
 * Both kinds of list have the same size, so they paint a like area.
 */
#include "perfmeasures.h"
#include "rounds.h"

#include "platform/dos/dosfilesystem.h"
#include "platform/dos/fileoperations.h"
#include "platform/ui/fileformlists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QLocale>
#include <QStringListModel>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

void makeBenchmarkFiles(const QString &dir, int count)
{
    // For a count of 1,000 the names run from BENCH0.TKW to BENCH999.TKW.
    for (int i = 0; i < count; ++i) {
        const QByteArray path = QFile::encodeName(dir + QStringLiteral("/BENCH%1.TKW").arg(i));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::close(fd);
    }
}

// A list view over the folder's names as they come, sorted once: the least any list of
// the folder does.
void bareList(QListView &view, QStringListModel &model, const QByteArray &dir)
{
    QStringList names;
    if (DIR *d = ::opendir(dir.constData())) {
        while (const dirent *entry = ::readdir(d)) {
            if (entry->d_name[0] != '.')
                names.append(QFile::decodeName(entry->d_name));
        }
        ::closedir(d);
    }
    // readdir gives names in no useful order, so the sort belongs to the baseline's work.
    names.sort();
    model.setStringList(names);
    // repaint draws before it returns; update would only queue the paint and leave it outside the
    // clock.
    view.repaint();
}

template <typename Work> double medianMilliseconds(Work work)
{
    // With seven samples the median is the fourth in order of size, so a single slow run cannot
    // set the result.
    std::vector<double> times;
    for (int i = 0; i < 7; ++i)
        times.push_back(1000 * secondsOf(work));
    return median(times);
}

} // namespace

// The file dialog's file list on folders of benchmark files: the first listing, and an
// opening again with the folder unchanged, on the GUI thread, against a bare list view.
std::vector<Measure> measureFileList()
{
    std::vector<Measure> measures;
    for (const int count : {1000, 10000, 100000}) {
        // Declared before the lists, so the folder is removed only after they are gone.
        QTemporaryDir dir;
        makeBenchmarkFiles(dir.path(), count);
        const QByteArray host = QFile::encodeName(dir.path());
        HostFileOperations hostFiles;

        QListView bare;
        QStringListModel model;
        bare.setModel(&model);
        bare.setUniformItemSizes(true);
        bare.resize(164, 119);
        bare.show();
        QCoreApplication::processEvents();
        const double bareTime = medianMilliseconds([&] { bareList(bare, model, host); });

        // File system and list are built anew for each sample, so neither object carries names
        // over from the last one. Their destruction is timed too. The bare list has already read
        // the folder, so this is not a reading from a cold disk.
        const double first = medianMilliseconds([&] {
            DosFileSystem fs({Drive{QLatin1Char('C'), dir.path(), QString()}}, QLatin1Char('C'),
                             hostFiles);
            FileList files(fs, nullptr);
            files.resize(164, 119);
            files.show();
            files.setPath(QStringLiteral("C:\\"));
            files.repaint();
        });
        DosFileSystem fs({Drive{QLatin1Char('C'), dir.path(), QString()}}, QLatin1Char('C'),
                         hostFiles);
        // Loaded once outside the clock; the samples then time only refresh and repaint.
        FileList files(fs, nullptr);
        files.resize(164, 119);
        files.show();
        files.setPath(QStringLiteral("C:\\"));
        const double again = medianMilliseconds([&] {
            files.refresh();
            files.repaint();
        });
        const QString n = QLocale(QLocale::English).toString(count);
        // Folders of 1,000 and 10,000 files share the goal of 100 ms; only the one of 100,000 gets
        // 350.
        const double goal = count > 10000 ? 350 : 100;
        measures.push_back({QStringLiteral("file list, %1 files").arg(n), first, bareTime, "ms",
                            goal, false, 0, false, true});
        measures.push_back({QStringLiteral("file list again, %1 files").arg(n), again, bareTime,
                            "ms", goal, false, 0, false, true});
    }
    return measures;
}
